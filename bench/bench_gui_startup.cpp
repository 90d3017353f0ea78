// From process start to the main window shown, and the resident memory then: the real program with a
// stopwatch built in (StartupProbe.cpp) started on the offscreen platform, which prints
// "shown rss-kb=N" once the main window is up and the main loop idle, then quits. The clock runs from
// just before the process is spawned to the arrival of that line.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// A settings folder for one kind of start: a first start, or a start that reopens a 4000-line source
// with the three tool windows open.
QString ConfigFolder(bool Busy)
{
    static QTemporaryDir first, busy;
    QTemporaryDir& dir = Busy ? busy : first;
    if (!Busy || QFile::exists(dir.filePath(QStringLiteral("Corvane/Vortik.ini"))))
        return dir.path();
    const QString source = dir.filePath(QStringLiteral("big.mix"));
    QFile src(source);
    if (src.open(QIODevice::WriteOnly)) {
        for (int i = 0; i < 3999; ++i)
            src.write(QByteArray("L") + QByteArray::number(i) + " ENTA " + QByteArray::number(i % 4000) + "\n");
        src.write(" END 0\n");
    }
    QDir().mkpath(dir.filePath(QStringLiteral("Corvane")));
    QFile ini(dir.filePath(QStringLiteral("Corvane/Vortik.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[View]\nCPU=1\nMemory=1\nDevices=1\n[RecentFiles]\nFile0=" + source.toUtf8() + "\n");
    return dir.path();
}

void StartToShown(benchmark::State& state, bool Busy)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder(Busy));
    double rssMb = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        const auto start = std::chrono::steady_clock::now();
        p.start(QStringLiteral(VORTIK_PATH), {});
        QByteArray line;
        while (!line.endsWith('\n') && p.waitForReadyRead(30000))
            line += p.readAllStandardOutput();
        const auto shown = std::chrono::steady_clock::now();
        p.waitForFinished(30000);
        if (!line.startsWith("shown rss-kb=")) {
            state.SkipWithError("vortik did not report its main window shown");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        rssMb = line.mid(13).trimmed().toDouble() / 1024.0;
    }
    state.counters["rss_MB"] = rssMb;
}

} // namespace

BENCHMARK_CAPTURE(StartToShown, first_start, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StartToShown, views_and_4000_lines, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
