// `cpack -G DEB` of this build into a scratch folder, the package read back with dpkg-deb, installed
// into a scratch root with dpkg --root and removed again, its desktop entry, AppStream entry and manual
// pages checked by the tools that read them, and lintian's verdict.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds one Debian package and then questions it through command-line tools started by Execute().
// Qt Test calls initTestCase() first and skips the other slots if it fails, so they can count on
// FDeb naming a package. A QVERIFY or QCOMPARE that fails returns from its slot at once, so later
// steps can build on earlier ones. The slots share only FDeb and the scratch folder, which holds
// the package and the folders they unpack and install into.
const QString BuildDir = QStringLiteral(VORTIK_BUILD_DIR);

// The defaults describe a run that never ended. ExitCode counts only together with Finished, and
// is -1 for a program that crashed.
struct TProcessResult {
    bool Finished = false;
    int ExitCode = -1;
    QString Out, Err;
};

// Keeps the two output streams apart, since standard error is judged on its own for the manual
// pages. After a timeout or a failed start Finished is false; a process still running is killed as
// p is destroyed.
TProcessResult Execute(const QString& Program, const QStringList& Args, int TimeoutMs = 120000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Fixes language and encoding: tests compare English text, and the output is decoded as UTF-8
    // below.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(Program, Args);
    TProcessResult r;
    r.Finished = p.waitForFinished(TimeoutMs);
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A failed command shows what it said.
#define EXPECT_RAN(result)                                                                                             \
    QVERIFY2((result).Finished && (result).ExitCode == 0, qPrintable((result).Out + (result).Err))

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
    QTemporaryDir FScratch;
    QString FDeb;

    // With a single field name dpkg-deb prints the bare value; an absent field gives an empty
    // string. Trimming touches only the two ends, so continuation lines keep their leading space.
    QString Field(const QString& Name)
    {
        const TProcessResult r = Execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), FDeb, Name});
        return r.Out.trimmed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FScratch.isValid());
        // -B puts the packaging directory into the new scratch folder, so the package found below
        // can only come from this run.
        const TProcessResult r = Execute(QStringLiteral(VORTIK_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                BuildDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), FScratch.path()},
            300000);
        EXPECT_RAN(r);
        const QStringList debs = QDir(FScratch.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        FDeb = FScratch.filePath(debs.first());
    }

    void controlFields()
    {
        QCOMPARE(Field(QStringLiteral("Package")), QStringLiteral("vortik"));
        // The part after the hyphen is the Debian revision: a version 1.2.0 must give 1.2.0-1.
        QCOMPARE(Field(QStringLiteral("Version")), QStringLiteral(VORTIK_VERSION "-1"));
        const TProcessResult arch = Execute(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QCOMPARE(Field(QStringLiteral("Architecture")), arch.Out.trimmed());
        QCOMPARE(Field(QStringLiteral("Section")), QStringLiteral("devel"));
        QCOMPARE(Field(QStringLiteral("Priority")), QStringLiteral("optional"));
        QVERIFY(Field(QStringLiteral("Maintainer")).contains(QRegularExpression(QStringLiteral("^.+ <.+@.+>$"))));
        // The summary must be followed by a newline and a space, the mark of a continuation line,
        // so a summary alone fails.
        QVERIFY(Field(QStringLiteral("Description"))
                    .startsWith(QStringLiteral("development environment for the MIX computer\n ")));
        // toInt() gives 0 for missing or unreadable text, so this also catches an absent field.
        QVERIFY(Field(QStringLiteral("Installed-Size")).toInt() > 0);
    }

    // Computed from the binaries: every library the programs link, each with the version it needs.
    void dependenciesAreTheSharedLibraries()
    {
        const QStringList depends = Field(QStringLiteral("Depends")).split(QStringLiteral(", "));
        QStringList names;
        for (const QString& d : depends) {
            // libc6 (>= 2.34) passes and leaves the name libc6; a bare libc6 or a choice between
            // two packages fails.
            QVERIFY2(d.contains(QRegularExpression(QStringLiteral("^[a-z0-9.+-]+ \\(>= [^)]+\\)$"))), qPrintable(d));
            names << d.section(QLatin1Char(' '), 0, 0);
        }
        for (const char* library : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"})
            QVERIFY2(names.contains(QLatin1String(library)), qPrintable(names.join(QLatin1Char(' '))));
    }

    void contentsUnderUsr()
    {
        const TProcessResult r = Execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), FDeb});
        EXPECT_RAN(r);
        QStringList paths;
        // A line holds mode, owner/group, size, date, time and path. simplified() folds the
        // padding so that field 1 is the owner; on a short line value(1) is empty and fails. The
        // path is the last field only while it contains no space.
        for (const QString& line : r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            QCOMPARE(fields.value(1), QStringLiteral("root/root"));
            paths << fields.last();
        }
        for (const char* path : {"./usr/bin/vortik", "./usr/bin/vortik-run", "./usr/share/applications/vortik.desktop",
                 "./usr/share/mime/packages/vortik.xml", "./usr/share/metainfo/com.corvane.vortik.metainfo.xml",
                 "./usr/share/man/man1/vortik.1.gz", "./usr/share/man/man1/vortik-run.1.gz",
                 "./usr/share/icons/hicolor/48x48/apps/vortik.png", "./usr/share/doc/vortik/copyright",
                 "./usr/share/doc/vortik/changelog.Debian.gz"})
            QVERIFY2(paths.contains(QLatin1String(path)), path);
        for (const QString& path : paths)
            QVERIFY2(path.startsWith(QLatin1String("./usr/")) && !path.startsWith(QLatin1String("./usr/local")),
                qPrintable(path));
    }

    // The desktop's caches follow through triggers: no maintainer script of its own.
    void cachesThroughTriggers()
    {
        const QString control = FScratch.filePath(QStringLiteral("control"));
        EXPECT_RAN(Execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), FDeb, control}));
        QFile triggers(control + QStringLiteral("/triggers"));
        QVERIFY(triggers.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(triggers.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The comparison is exact: order counts, and an additional trigger fails. With
        // activate-noawait the package does not wait for the trigger's work to count as installed.
        QCOMPARE(lines,
            (QStringList{QStringLiteral("activate-noawait /usr/share/applications"),
                QStringLiteral("activate-noawait /usr/share/mime/packages"),
                QStringLiteral("activate-noawait /usr/share/icons/hicolor")}));
        for (const char* script : {"preinst", "postinst", "prerm", "postrm"})
            QVERIFY2(!QFileInfo::exists(control + QLatin1Char('/') + QLatin1String(script)), script);
    }

    // dpkg takes the package into an empty root (the libraries it depends on are not there) and
    // removes it again without a trace; what it installed runs and validates.
    void installsIntoAScratchRoot()
    {
        const QString root = FScratch.filePath(QStringLiteral("root"));
        // dpkg needs its database in the root it works on; the empty status file stands for a
        // system with no package installed.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/var/lib/dpkg/info")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/var/lib/dpkg/updates")));
        QFile status(root + QStringLiteral("/var/lib/dpkg/status"));
        QVERIFY(status.open(QIODevice::WriteOnly));
        status.close();
        // Shared by install and removal, so both work on the same root. Missing dependencies
        // become warnings, and dpkg goes on without superuser rights.
        const QStringList dpkg = {QStringLiteral("--root=") + root, QStringLiteral("--force-depends"),
            QStringLiteral("--force-not-root"), QStringLiteral("--log=/dev/null"),
            // A system that leaves manual pages out (path-exclude) still puts them in here.
            QStringLiteral("--path-include=/usr/*")};
        EXPECT_RAN(Execute(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("-i"), FDeb}));

        // Only dpkg was told of the other root: the program itself runs on the host and loads the
        // host's libraries.
        const TProcessResult help = Execute(root + QStringLiteral("/usr/bin/vortik-run"), {QStringLiteral("--help")});
        EXPECT_RAN(help);
        QVERIFY(help.Out.startsWith(QStringLiteral("Usage: vortik-run")));
        EXPECT_RAN(Execute(QStringLiteral("desktop-file-validate"),
            {root + QStringLiteral("/usr/share/applications/vortik.desktop")}));
        EXPECT_RAN(Execute(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
                root + QStringLiteral("/usr/share/metainfo/com.corvane.vortik.metainfo.xml")}));
        for (const char* page : {"vortik.1.gz", "vortik-run.1.gz"}) {
            // man's own check of the page: groff's warnings on standard error.
            const TProcessResult man = Execute(QStringLiteral("man"),
                {QStringLiteral("--warnings"), QStringLiteral("-l"),
                    root + QStringLiteral("/usr/share/man/man1/") + QLatin1String(page)});
            EXPECT_RAN(man);
            // Warnings need not change the exit code, so standard error is checked separately. The
            // SYNOPSIS heading then shows that a page was really formatted.
            QVERIFY2(man.Err.isEmpty(), qPrintable(man.Err));
            QVERIFY(man.Out.contains(QStringLiteral("SYNOPSIS")));
        }

        EXPECT_RAN(Execute(QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("-P"), QStringLiteral("vortik")}));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/usr/bin/vortik")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/usr/share/man/man1/vortik-run.1.gz")));
    }

    void lintianFindsNoError()
    {
        // With --fail-on error, warnings alone do not make the exit code non-zero.
        const TProcessResult r =
            Execute(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), FDeb}, 300000);
        QVERIFY2(r.Finished && r.ExitCode == 0, qPrintable(r.Out + r.Err));
        QVERIFY2(!r.Out.contains(QStringLiteral("E: ")), qPrintable(r.Out));
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
