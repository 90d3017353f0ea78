// `cmake --install` of this build into a scratch prefix: the programs, a desktop entry that starts the
// installed IDE with the file it is given, a MIME type that claims *.mix files, and the painted icon at
// every size of the hicolor theme, the manual pages and the AppStream entry. A packager's staged install (DESTDIR) lands under its stage and points
// at the final prefix.
#include "art/Icons.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString BuildDir = QStringLiteral(VORTIK_BUILD_DIR);
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Runs the install; on failure the test shows what CMake said.
bool Install(const QString& Prefix, const QString& DestDir, QString& Output)
{
    QProcess cmake;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DESTDIR"));
    if (!DestDir.isEmpty())
        env.insert(QStringLiteral("DESTDIR"), DestDir);
    cmake.setProcessEnvironment(env);
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(
        QStringLiteral(VORTIK_CMAKE), {QStringLiteral("--install"), BuildDir, QStringLiteral("--prefix"), Prefix});
    const bool done = cmake.waitForFinished(120000);
    Output = QString::fromLocal8Bit(cmake.readAll());
    return done && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
}

// The [Desktop Entry] group of a desktop file as key/value pairs.
QMap<QString, QString> DesktopEntry(const QString& Path)
{
    QMap<QString, QString> entry;
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inGroup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return entry;
}

QImage Plain(QImage Image)
{
    Image = Image.convertToFormat(QImage::Format_ARGB32);
    Image.setDevicePixelRatio(1);
    return Image;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir FRoot;
    QString FPrefix;

private slots:
    void initTestCase()
    {
        QVERIFY(FRoot.isValid());
        FPrefix = FRoot.filePath(QStringLiteral("prefix"));
        QString output;
        QVERIFY2(Install(FPrefix, QString(), output), qPrintable(output));
    }

    void programsGoToBin()
    {
        QVERIFY(QFileInfo(FPrefix + QStringLiteral("/bin/vortik-run")).isExecutable());
        QVERIFY(QFileInfo(FPrefix + QStringLiteral("/bin/vortik")).isExecutable());
        // The installed programs run from where they were put, with no build tree behind them.
        for (const char* program : {"vortik", "vortik-run"}) {
            QProcess p;
            p.start(FPrefix + QStringLiteral("/bin/") + QLatin1String(program), {QStringLiteral("--help")});
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(p.readAllStandardOutput().startsWith("Usage: " + QByteArray(program)));
        }
    }

    void desktopEntryStartsTheInstalledProgramWithTheFile()
    {
        const auto entry = DesktopEntry(FPrefix + QStringLiteral("/share/applications/vortik.desktop"));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Vortik"));
        QVERIFY(!entry.value(QStringLiteral("Comment")).isEmpty());
        QCOMPARE(entry.value(QStringLiteral("Exec")), FPrefix + QStringLiteral("/bin/vortik %f"));
        QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("vortik"));
        QCOMPARE(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
        QVERIFY(
            entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(QStringLiteral("text/x-mixal")));
        QVERIFY(
            entry.value(QStringLiteral("Categories")).split(QLatin1Char(';')).contains(QStringLiteral("Development")));
    }

    // The package file declares the type the desktop entry names, and a MIME database reading the
    // prefix tells a *.mix file by it.
    void mimePackageClaimsMixSources()
    {
        QFile f(FPrefix + QStringLiteral("/share/mime/packages/vortik.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QString root, type, parent;
        QStringList globs;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("mime-info"))
                root = xml.namespaceUri().toString();
            else if (xml.name() == QLatin1String("mime-type"))
                type = xml.attributes().value(QLatin1String("type")).toString();
            else if (xml.name() == QLatin1String("glob"))
                globs << xml.attributes().value(QLatin1String("pattern")).toString();
            else if (xml.name() == QLatin1String("sub-class-of"))
                parent = xml.attributes().value(QLatin1String("type")).toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(root, QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
        QCOMPARE(type, QStringLiteral("text/x-mixal"));
        QCOMPARE(globs, (QStringList{QStringLiteral("*.mix"), QStringLiteral("*.mixal")}));
        QCOMPARE(parent, QStringLiteral("text/plain"));

        // Nothing in this process has asked for a MIME type yet: the database reads the prefix first.
        qputenv("XDG_DATA_HOME", FRoot.filePath(QStringLiteral("nothing")).toUtf8());
        qputenv("XDG_DATA_DIRS", (FPrefix + QStringLiteral("/share:/usr/share")).toUtf8());
        for (const QString name : {"squares.mix", "squares.mixal"}) {
            const QMimeType mix = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
            QCOMPARE(mix.name(), QStringLiteral("text/x-mixal"));
            QVERIFY(mix.inherits(QStringLiteral("text/plain")));
        }
    }

    // Each size is the painted icon itself, not a scaled copy of one size.
    void iconAtEverySizeOfTheTheme()
    {
        for (int size : IconSizes) {
            const QString path = QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/vortik.png").arg(FPrefix).arg(size);
            const QImage installed(path);
            QVERIFY2(!installed.isNull(), qPrintable(path));
            QCOMPARE(installed.size(), QSize(size, size));
            QCOMPARE(Plain(installed), Plain(VortikIcons::AppIcon().pixmap(QSize(size, size), 1.0).toImage()));
        }
    }

    void stagedInstallPointsAtTheFinalPrefix()
    {
        const QString stage = FRoot.filePath(QStringLiteral("stage"));
        QString output;
        QVERIFY2(Install(QStringLiteral("/usr"), stage, output), qPrintable(output));
        QVERIFY(QFileInfo(stage + QStringLiteral("/usr/bin/vortik-run")).isExecutable());
        QVERIFY(QFileInfo::exists(stage + QStringLiteral("/usr/share/icons/hicolor/48x48/apps/vortik.png")));
        QVERIFY(QFileInfo::exists(stage + QStringLiteral("/usr/share/mime/packages/vortik.xml")));
        QVERIFY(QFileInfo::exists(stage + QStringLiteral("/usr/share/metainfo/com.corvane.vortik.metainfo.xml")));
        QVERIFY(QFileInfo::exists(stage + QStringLiteral("/usr/share/man/man1/vortik.1.gz")));
        QVERIFY(QFileInfo::exists(stage + QStringLiteral("/usr/share/man/man1/vortik-run.1.gz")));
        const auto entry = DesktopEntry(stage + QStringLiteral("/usr/share/applications/vortik.desktop"));
        QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("/usr/bin/vortik %f"));
        // The caches are the package manager's business there.
        QVERIFY(!QFileInfo::exists(stage + QStringLiteral("/usr/share/mime/mime.cache")));
        QVERIFY(!QFileInfo::exists(stage + QStringLiteral("/usr/share/icons/hicolor/icon-theme.cache")));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
