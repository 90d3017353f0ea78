// The real `vortik` program from the outside: --help and --version on standard output without any
// display, usage errors on standard error with status 64, and a start-up that reaches the shown main
// window, also when the file asked for is not there (the program as the start-up benchmark builds it,
// which reports the shown window and quits).
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct TResult {
    int Status = -1;
    QString Out, Err;
};

TResult RunVortik(const QStringList& Args, const QProcessEnvironment& Env, const char* Program = VORTIK_PATH)
{
    QProcess p;
    p.setProcessEnvironment(Env);
    p.start(QString::fromLocal8Bit(Program), Args);
    TResult r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.Err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TestVortik : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;

    // Offscreen, with settings in a private folder.
    QProcessEnvironment Started() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), FConfig.path());
        return env;
    }

private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: vortik [FILE]\n";
        QTest::newRow("-h after a file") << QStringList{"prog.mix", "-h"} << "Usage: vortik [FILE]\n";
        QTest::newRow("--version") << QStringList{"--version"} << "vortik ";
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, start);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        const TResult r = RunVortik(args, env);
        QCOMPARE(r.Status, 0);
        QVERIFY2(r.Out.startsWith(start), qPrintable(r.Out));
        QVERIFY(r.Out.endsWith(QLatin1Char('\n')));
        QCOMPARE(r.Err, QString());
    }

    void usageErrorsGoToStandardError_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "vortik: unknown option '--bogus' (see --help)\n";
        QTest::newRow("two files") << QStringList{"a.mix", "b.mix"}
                                   << "vortik: only one FILE may be given, found 'a.mix' and 'b.mix' (see --help)\n";
    }
    void usageErrorsGoToStandardError()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const TResult r = RunVortik(args, Started());
        QCOMPARE(r.Status, 64);
        QVERIFY2(r.Err.endsWith(message), qPrintable(r.Err));
        QCOMPARE(r.Out, QString());
    }

    // Qt's own options are taken out before the command line is read.
    void startsToTheShownMainWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("boxes"); // what the start-up's message boxes said, one line each
        QTest::newRow("no file") << QStringList{} << "";
        QTest::newRow("Qt's options") << QStringList{"-style", "fusion"} << "";
        QTest::newRow("a missing file") << QStringList{"--", "-no-such-file.mix"}
                                        << "box Error: Unable to open -no-such-file.mix:\\r\\n\\r\\nNo such file.\n";
    }
    void startsToTheShownMainWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, boxes);
        const TResult r = RunVortik(args, Started(), VORTIK_PROBE_PATH);
        QCOMPARE(r.Status, 0);
        QVERIFY2(r.Out.startsWith(boxes), qPrintable(r.Out + r.Err));
        const QString shown = r.Out.mid(boxes.size());
        QVERIFY2(QRegularExpression(QStringLiteral("^shown rss-kb=[1-9][0-9]*\n$")).match(shown).hasMatch(),
            qPrintable(r.Out + r.Err));
    }
};

QTEST_GUILESS_MAIN(TestVortik)
#include "tst_vortik.moc"
