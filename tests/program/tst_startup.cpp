// The start-up order: the main window first, then the devices, CPU and memory windows, each at its
// place; the views wired before the settings show them; then the file given on the command line, or the
// most recent one. A file that is not there gets the editor's error box and leaves an empty editor.
#include "app/Application.h"
#include "app/FormSave.h"
#include "app/RecentFiles.h"
#include "app/Settings.h"
#include "controls/MEditor.h"
#include "machine/MIXMachine.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "program/StartUp.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/TempSettings.h"

#include "tests/support/widgets/TestMain.h"
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

QString WriteSource(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Text)
{
    const QString path = Dir.filePath(Name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(Text);
    return path;
}

// Whether the memory window was already wired to the machine each time it was shown.
class TShowSpy : public QObject {
public:
    TShowSpy(TfrmMain* Main, TfrmMemory* Memory) : FMain(Main) { Memory->installEventFilter(this); }
    int Shown = 0;
    int ShownWired = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show) {
            ++Shown;
            if (static_cast<TfrmMemory*>(Watched)->Memory() == &FMain->Machine().Memory())
                ++ShownWired;
        }
        return false;
    }

private:
    TfrmMain* FMain;
};

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FTemp;
    QTemporaryDir FFiles;

private slots:
    void init() { FTemp = std::make_unique<TTempSettings>(); }
    void cleanup() { FTemp.reset(); }

    void windowsAreCreatedInOrderAndNotShown()
    {
        Store("MemoryForm", "Left", "333");
        const std::unique_ptr<TfrmMain> main = CreateIdeWindows();
        QStringList order;
        for (QObject* child : main->children())
            if (qobject_cast<TfrmDevices*>(child) || qobject_cast<TfrmCPU*>(child) || qobject_cast<TfrmMemory*>(child))
                order << QString::fromLatin1(child->metaObject()->className());
        QCOMPARE(order, (QStringList{"TfrmDevices", "TfrmCPU", "TfrmMemory"}));
        QVERIFY(main->Devices() && main->CPUView() && main->MemoryView());
        for (QWidget* w : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(main->Devices()),
                 static_cast<QWidget*>(main->CPUView()), static_cast<QWidget*>(main->MemoryView())})
            QVERIFY2(w->isHidden(), w->metaObject()->className());
        // Each restored its place as it was created.
        QCOMPARE(main->MemoryView()->geometry(), QRect(333, 40, 216, 320));
        QCOMPARE(main->CPUView()->geometry(), QRect(20, 20, 187, 320));
        QCOMPARE(main->Devices()->geometry(), QRect(60, 60, 451, 211));
    }

    // The windows open at the last close come back at their places, already showing the machine.
    void toolWindowsOpenAtLastCloseComeBackWired()
    {
        for (const char* view : {"CPU", "Memory", "Devices"})
            Store("View", view, "1");
        Store("CPUForm", "Left", "500");
        Store("CPUForm", "Top", "60");
        std::unique_ptr<TShowSpy> spy;
        TIde run(QString(), [&](TIde& r) { spy = std::make_unique<TShowSpy>(r.Main.get(), r.Memory); });
        QVERIFY(run.CPU->isVisible() && run.Memory->isVisible() && run.Devices->isVisible());
        QCOMPARE(run.CPU->geometry().topLeft(), QPoint(500, 60));
        QCOMPARE(run.CPU->CPU(), &run.Main->Machine().CPU());
        QCOMPARE(spy->Shown, 1);
        QCOMPARE(spy->ShownWired, 1);
    }

    void lastFileReopened_data()
    {
        QTest::addColumn<QString>("reload"); // the stored option; empty: none stored
        QTest::addColumn<bool>("listHasOne");
        QTest::addColumn<bool>("opened");
        QTest::newRow("first start with a list") << "" << true << true;
        QTest::newRow("option on") << "1" << true << true;
        QTest::newRow("option off") << "0" << true << false;
        QTest::newRow("empty list") << "1" << false << false;
    }
    void lastFileReopened()
    {
        QFETCH(QString, reload);
        QFETCH(bool, listHasOne);
        QFETCH(bool, opened);
        const QString last = WriteSource(FFiles, "last.mix", " HLT\n END 0\n");
        if (!reload.isEmpty())
            Store("", "ReloadLastFile", reload);
        if (listHasOne)
            Store("RecentFiles", "File0", last);
        TIde run;
        QCOMPARE(run.Main->Editor->FileName(), opened ? last : QString());
        QCOMPARE(run.Main->Editor->toPlainText(), opened ? QStringLiteral(" HLT\n END 0\n") : QString());
        QVERIFY(!run.Main->Editor->Modified());
    }

    // `vortik FILE` opens FILE as Reopen does, in place of the most recent file, which stays second.
    void startupFileInsteadOfTheLast()
    {
        const QString last = WriteSource(FFiles, "last.mix", " NOP\n");
        const QString given = WriteSource(FFiles, "given.mix", " HLT\n");
        Store("RecentFiles", "File0", last);
        const QString relative = QDir::current().relativeFilePath(given);
        TIde run(relative);
        QCOMPARE(run.Main->Editor->FileName(), given);
        QCOMPARE(run.Main->Editor->toPlainText(), QStringLiteral(" HLT\n"));
        QCOMPARE(run.Main->RecentFiles->Files(0), given);
        QCOMPARE(run.Main->RecentFiles->Files(1), last);
        QVERIFY(run.Errors.isEmpty());
    }

    void missingStartupFileSaysSoAndLeavesAnEmptyEditor()
    {
        const QString last = WriteSource(FFiles, "last.mix", " NOP\n");
        Store("RecentFiles", "File0", last);
        TModalAnswerer boxes({QMessageBox::Ok});
        TIde run(FFiles.filePath("nosuch.mix"));
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Title, QStringLiteral("Error"));
        QCOMPARE(boxes.Last().Text, QStringLiteral("Unable to open nosuch.mix:\r\n\r\nNo such file."));
        QCOMPARE(boxes.Last().Icon, QMessageBox::Critical);
        QCOMPARE(run.Main->Editor->toPlainText(), QString());
        QCOMPARE(run.Main->Editor->DisplayName(), QStringLiteral("<Untitled>"));
        QCOMPARE(run.Main->RecentFiles->Count(), 1); // the missing name is not remembered
        QVERIFY(run.Main->isVisible());
    }

    // A folder is no source file: the editor's own error box says why.
    void startupFolderGetsTheEditorsError()
    {
        TModalAnswerer boxes({QMessageBox::Ok});
        TIde run(FFiles.path());
        QCOMPARE(boxes.Count(), 1);
        QVERIFY2(boxes.Last().Text.startsWith(QStringLiteral("Unable to open ")), qPrintable(boxes.Last().Text));
        QVERIFY(run.Main->isVisible());
    }

    // A start-up file or a last file that is no source is skipped at once with the editor's message:
    // never a wait in open() for a FIFO's writer, nor "No such file." for a link loop.
    void startupFileThatIsNoSourceIsSkipped_data()
    {
        QTest::addColumn<bool>("given"); // named on the command line; else the most recent file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("given FIFO") << true << "pipe.mix"
                                    << "It is a pipe (FIFO), not a file.";
        QTest::newRow("last FIFO") << false << "pipe.mix"
                                   << "It is a pipe (FIFO), not a file.";
        QTest::newRow("given link loop") << true << "loop.mix"
                                         << "Too many levels of symbolic links";
        QTest::newRow("last device") << false << "/dev/zero"
                                     << "It is a device, not a file.";
    }
    void startupFileThatIsNoSourceIsSkipped()
    {
        QFETCH(bool, given);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QTemporaryDir dir;
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.mix")).constData(), 0600), 0);
        QVERIFY(QFile::link("loop.mix", dir.filePath("loop.mix")));
        const QString path = name.startsWith('/') ? name : dir.filePath(name);
        if (!given)
            Store("RecentFiles", "File0", path);
        TModalAnswerer boxes({QMessageBox::Ok});
        TIde run(given ? path : QString());
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(
            boxes.Last().Text, QStringLiteral("Unable to open %1:\r\n\r\n%2").arg(QFileInfo(path).fileName(), reason));
        QCOMPARE(run.Main->Editor->toPlainText(), QString());
        QVERIFY(run.Main->isVisible());
    }
};

VORTIK_TEST_MAIN(TestStartUp)
#include "tst_startup.moc"
