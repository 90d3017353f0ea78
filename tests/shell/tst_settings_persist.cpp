// What the IDE keeps between runs: the options, the tool windows' visibility and places, the editor
// font and the four toolbars' layout. Read once when the main window is first shown, written once when it
// closes; every value of a hand-edited or broken file falls back to its default on its own.
#include "app/Application.h"
#include "app/Settings.h"
#include "controls/NumEdit.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "machine/MIXMachine.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormOptions.h"
#include "tests/support/core/FileLimit.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/TempSettings.h"

#include "tests/support/widgets/TestMain.h"
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

const QString Top = QStringLiteral("ctrlBarTop");
const QString Bottom = QStringLiteral("ctrlBarBottom");

// Writes one toolbar's section as an earlier run would have left it. It has to be called before
// the TIde that is to read it is created. An empty Dock leaves the DockCtrl key out, as the tests
// do for a floating toolbar.
void StoreToolbar(const QString& Name, bool Floating, const QString& Dock, QRect Bounds)
{
    Store(Name, QStringLiteral("Floating"), Floating ? QStringLiteral("1") : QStringLiteral("0"));
    if (!Dock.isEmpty())
        Store(Name, QStringLiteral("DockCtrl"), Dock);
    // Position and size, not the right and bottom edges: QRect(200, 0, 80, 26) is stored as Left
    // 200, Top 0, Width 80 and Height 26.
    Store(Name, QStringLiteral("Left"), QString::number(Bounds.left()));
    Store(Name, QStringLiteral("Top"), QString::number(Bounds.top()));
    Store(Name, QStringLiteral("Width"), QString::number(Bounds.width()));
    Store(Name, QStringLiteral("Height"), QString::number(Bounds.height()));
}

// The settings as the running IDE applies them, not as the file holds them. LiveOf() fills the
// fields by position, so their order here and in its return list must agree; two flags swapped in
// one place alone would still compile.
struct TLive {
    bool ReloadLastFile, StayOnTop, ConfirmNonASM, IncludeHLTTime, AutoResetDevices;
    int HaltCycles;
    QString Family;
    int Points;
    bool Bold, Italic;
};

// Takes each value from the object that uses it: the font from the editor, ConfirmNonASM,
// IncludeHLTTime and HaltCycles from the machine, StayOnTop from the memory window, the rest from
// the main window.
TLive LiveOf(const TIde& Run)
{
    const QFont f = Run.Main->Editor->font();
    TMIXMachine& m = Run.Main->Machine();
    return {Run.Main->ReloadLastFile(), Run.Memory->StayOnTop(), m.ConfirmNonASM(), m.IncludeHLTTime(),
        Run.Main->AutoResetDevices(), m.HaltCycles(), f.family(), f.pointSize(), f.bold(), f.italic()};
}

} // namespace

// The tests mostly follow one path: put text into the temporary settings, start a TIde that reads
// them, compare what it shows, close it and look at what was written. A second TIde in the same
// test plays the next run and reads the file left by the first.
class TestSettingsPersist : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FTemp;

private slots:
    // Set up before any TIde of the test, so the IDE reads and writes temporary settings, and new
    // for each data row too.
    void init() { FTemp = std::make_unique<TTempSettings>(); }
    // Runs after the test function has returned, when its local TIde objects are already gone.
    void cleanup() { FTemp.reset(); }

    void firstStartGivesEveryDefault()
    {
        TIde run;
        const TLive live = LiveOf(run);
        QVERIFY(!run.CPU->isVisible() && !run.Memory->isVisible() && !run.Devices->isVisible());
        QCOMPARE(live.Family, QStringLiteral("Courier New"));
        QCOMPARE(live.Points, 10);
        QVERIFY(!live.Bold && !live.Italic);
        QCOMPARE(run.Main->Grid->font(), run.Main->Editor->font());
        QCOMPARE(live.HaltCycles, 1000);
        QVERIFY(live.StayOnTop);
        QVERIFY(run.CPU->StayOnTop() && run.Devices->StayOnTop());
        QVERIFY(live.ConfirmNonASM);
        QVERIFY(!live.IncludeHLTTime);
        QVERIFY(live.AutoResetDevices);
        QVERIFY(live.ReloadLastFile);
        QVERIFY(!run.Main->ShowCycleBars());
        for (QToolBar* bar : {run.Main->toolFile, run.Main->toolEdit, run.Main->toolRun, run.Main->toolView}) {
            QVERIFY(!bar->isFloating());
            QVERIFY(bar->isVisible());
            QCOMPARE(run.Main->toolBarArea(bar), Qt::TopToolBarArea);
        }
        // The four still stand in their first order, in one row.
        QCOMPARE(run.Main->toolFile->y(), run.Main->toolView->y());
        QVERIFY(run.Main->toolFile->x() < run.Main->toolEdit->x());
        QVERIFY(run.Main->toolEdit->x() < run.Main->toolRun->x());
        QVERIFY(run.Main->toolRun->x() < run.Main->toolView->x());
        // A missing file is a normal first start and must raise no error message.
        QVERIFY(run.Errors.isEmpty());
    }

    // Each bad value falls back to its own default; its neighbours keep theirs.
    void forgivingReads_data()
    {
        // An empty section means the keys above the first section. The what column picks the
        // observed value from the map in the test body, and expected is its text, with flags as 0
        // or 1.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("HaltCycles x") << ""
                                      << "HaltCycles"
                                      << "x"
                                      << "halt"
                                      << "1000";
        QTest::newRow("HaltCycles blank") << ""
                                          << "HaltCycles"
                                          << ""
                                          << "halt"
                                          << "1000";
        // Blanks around a number do not spoil it: " 12 " reads as 12, not as the default 1000.
        QTest::newRow("HaltCycles 12 blanks around") << ""
                                                     << "HaltCycles"
                                                     << " 12 "
                                                     << "halt"
                                                     << "12";
        QTest::newRow("HaltCycles negative") << ""
                                             << "HaltCycles"
                                             << "-5"
                                             << "halt"
                                             << "1000";
        // A number out of range gives the default 1000; it is not cut down to the nearest allowed
        // value.
        QTest::newRow("HaltCycles above the dialog's") << ""
                                                       << "HaltCycles"
                                                       << "100001"
                                                       << "halt"
                                                       << "1000";
        // Above 2147483647, the largest 32-bit value, the text must not wrap round to some other
        // number.
        QTest::newRow("HaltCycles beyond 32 bits") << ""
                                                   << "HaltCycles"
                                                   << "99999999999"
                                                   << "halt"
                                                   << "1000";
        // Flags are read as whole numbers, and one other than 0 means on: 2, -1 and, for
        // IncludeHLTTime, 7 all give 1.
        QTest::newRow("Bold 2") << "Font"
                                << "Bold"
                                << "2"
                                << "bold"
                                << "1";
        QTest::newRow("Bold -1") << "Font"
                                 << "Bold"
                                 << "-1"
                                 << "bold"
                                 << "1";
        // Text that is no number gives the key's own default, which is off for Bold. ConfirmNonASM
        // with "on" gives 1 further down because its default is on.
        QTest::newRow("Bold yes") << "Font"
                                  << "Bold"
                                  << "yes"
                                  << "bold"
                                  << "0";
        QTest::newRow("Italic 1") << "Font"
                                  << "Italic"
                                  << "1"
                                  << "italic"
                                  << "1";
        // A size of 0 or one as large as 5000 gives the default 10, while 14 is kept.
        QTest::newRow("Size 0") << "Font"
                                << "Size"
                                << "0"
                                << "size"
                                << "10";
        QTest::newRow("Size 14") << "Font"
                                 << "Size"
                                 << "14"
                                 << "size"
                                 << "14";
        QTest::newRow("Size huge") << "Font"
                                   << "Size"
                                   << "5000"
                                   << "size"
                                   << "10";
        // The text is refused as a whole; reading only up to the point would have given size 1.
        QTest::newRow("Size 1.5") << "Font"
                                  << "Size"
                                  << "1.5"
                                  << "size"
                                  << "10";
        QTest::newRow("Name blank") << "Font"
                                    << "Name"
                                    << "  "
                                    << "family"
                                    << "Courier New";
        QTest::newRow("Name proportional") << "Font"
                                           << "Name"
                                           << "DejaVu Sans"
                                           << "family"
                                           << "DejaVu Sans";
        QTest::newRow("ViewsStayOnTop true") << ""
                                             << "ViewsStayOnTop"
                                             << "true"
                                             << "ontop"
                                             << "1";
        QTest::newRow("ViewsStayOnTop 0") << ""
                                          << "ViewsStayOnTop"
                                          << "0"
                                          << "ontop"
                                          << "0";
        QTest::newRow("ConfirmNonASM 0") << ""
                                         << "ConfirmNonASM"
                                         << "0"
                                         << "confirm"
                                         << "0";
        QTest::newRow("ConfirmNonASM junk") << ""
                                            << "ConfirmNonASM"
                                            << "on"
                                            << "confirm"
                                            << "1";
        QTest::newRow("IncludeHLTTime 7") << ""
                                          << "IncludeHLTTime"
                                          << "7"
                                          << "hlttime"
                                          << "1";
        QTest::newRow("AutoResetDevices 0") << ""
                                            << "AutoResetDevices"
                                            << "0"
                                            << "autoreset"
                                            << "0";
        QTest::newRow("View CPU 1") << "View"
                                    << "CPU"
                                    << "1"
                                    << "cpu"
                                    << "1";
        QTest::newRow("View CPU junk") << "View"
                                       << "CPU"
                                       << "x"
                                       << "cpu"
                                       << "0";
        // The Floating text is no number, so the toolbar stays docked, and with no DockCtrl in the
        // file that means the top bar.
        QTest::newRow("toolRun Floating junk") << "toolRun"
                                               << "Floating"
                                               << "maybe"
                                               << "toolRun"
                                               << "top";
        // A dock name the IDE does not know puts the toolbar back into the top bar.
        QTest::newRow("toolRun DockCtrl unknown") << "toolRun"
                                                  << "DockCtrl"
                                                  << "ctrlBarLeft"
                                                  << "toolRun"
                                                  << "top";
        QTest::newRow("toolRun DockCtrl bottom") << "toolRun"
                                                 << "DockCtrl"
                                                 << "ctrlBarBottom"
                                                 << "toolRun"
                                                 << "bottom";
        QTest::newRow("toolRun Left junk") << "toolRun"
                                           << "Left"
                                           << "far"
                                           << "toolRun"
                                           << "top";
    }
    void forgivingReads()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        // The one key stored; the others are missing and take their defaults. It must be in the
        // file before the TIde starts.
        Store(section, name, text);
        TIde run;
        const TLive live = LiveOf(run);
        // QString::number() turns a bool into "0" or "1", which lets one text column hold numbers,
        // flags and names. A what that is missing from the map gives an empty string and fails,
        // since no row expects one.
        const QMap<QString, QString> seen = {{"halt", QString::number(live.HaltCycles)},
            {"bold", QString::number(live.Bold)}, {"italic", QString::number(live.Italic)},
            {"size", QString::number(live.Points)}, {"family", live.Family}, {"ontop", QString::number(live.StayOnTop)},
            {"confirm", QString::number(live.ConfirmNonASM)}, {"hlttime", QString::number(live.IncludeHLTTime)},
            {"autoreset", QString::number(live.AutoResetDevices)}, {"cpu", QString::number(run.CPU->isVisible())},
            {"toolRun",
                run.Main->toolBarArea(run.Main->toolRun) == Qt::BottomToolBarArea ? "bottom"
                    : run.Main->toolRun->isFloating()                             ? "floating"
                                                                                  : "top"}};
        QCOMPARE(seen.value(what), expected);
        // A proportional font reaches the editor only this way: the Options dialog offers none.
        QCOMPARE(run.Main->Grid->font(), run.Main->Editor->font());
        QVERIFY(run.Errors.isEmpty());
    }

    void brokenFileStartsWithDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The length is given because the data holds zero bytes; without it the array would end at
        // the first one, here before any content.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x00\x00", 10);
        QTest::newRow("unbalanced brackets") << QByteArray("[View\nCPU=1\n[[Font]]]\nName=\n=\n==\n");
        QTest::newRow("lists and quotes")
            << QByteArray("HaltCycles=1, 2, 3\n[Font]\nName=\"unterminated\nSize=@Variant(junk)\n");
        QTest::newRow("keys twice") << QByteArray("HaltCycles=5\nHaltCycles=abc\n[toolFile]\nFloating=1\nLeft=\n");
    }
    void brokenFileStartsWithDefaults()
    {
        QFETCH(QByteArray, bytes);
        FTemp->WriteRaw(bytes);
        TIde run;
        const TLive live = LiveOf(run);
        // Of the two HaltCycles in the last row either may win: the first gives 5, the second,
        // "abc", gives the default 1000.
        QVERIFY(live.HaltCycles == 1000 || live.HaltCycles == 5);
        QVERIFY(!live.Family.isEmpty());
        QVERIFY(live.Points > 0);
        QVERIFY(run.Main->isVisible());
        // Whatever the toolbars read, each is reachable: docked in a bar or floating on a screen.
        for (QToolBar* bar : {run.Main->toolFile, run.Main->toolEdit, run.Main->toolRun, run.Main->toolView})
            QVERIFY(!bar->isFloating() || QGuiApplication::screenAt(bar->geometry().center()));
        // Closing writes the settings again and must get through after a broken read as well.
        run.Close();
    }

    // Closing on a full disk says so, and the settings of the last good close stay whole.
    void aFullDiskAtCloseKeepsTheLastSettings()
    {
        {
            // The first run ends with this block, so the good file is complete before the second
            // run starts from it.
            TIde run;
            run.Main->Machine().SetHaltCycles(555);
            run.Close();
        }
        const QByteArray saved = FTemp->ReadRaw();
        // Makes sure the copy is a real save; two empty files would compare equal as well.
        QVERIFY(saved.contains("HaltCycles=555\n"));
        TIde run;
        run.Main->Machine().SetHaltCycles(777);
        {
            // The limit covers just the close and ends with the block. Writing past 256 bytes then
            // fails with "File too large", which does the work of a full disk.
            const TFileSizeLimit disk(256);
            run.Close();
        }
        QCOMPARE(run.Errors,
            QStringList{QString("Cannot save the settings to \"%1\".\nFile too large")
                            .arg(QDir::toNativeSeparators(FTemp->IniPath()))});
        // Neither the 777 nor a half-written file may have taken the place of the 555 saved
        // before.
        QCOMPARE(FTemp->ReadRaw(), saved);
    }

    // Everything written at the close comes back at the next start.
    void saveThenLoadRoundTrips()
    {
        // A toolbar floating from the last run, and a placement for the CPU window.
        const QRect floatingEdit(150, 320, 140, 34);
        // The Dock argument is empty because this toolbar floats; its rectangle must then be kept
        // through two starts and one close.
        StoreToolbar(QStringLiteral("toolEdit"), true, QString(), floatingEdit);
        {
            TIde run;
            QVERIFY(run.Main->toolEdit->isFloating());
            QCOMPARE(run.Main->toolEdit->geometry(), floatingEdit);
            // Each option is set to the opposite of its default, and 4321 differs from 1000, so a
            // setting lost on the way shows up as the default in the second run.
            run.Options([](TfrmOptions* o) {
                o->chkReloadLastFile->setChecked(false);
                o->chkStayOnTop->setChecked(false);
                o->chkConfirmNonASM->setChecked(false);
                o->chkIncludeHLTTime->setChecked(true);
                o->chkAutoResetDevices->setChecked(false);
                o->edtHaltCycles->SetIntValue(4321);
                // The click on OK applies the options and closes the dialog, so it comes last.
                QTest::mouseClick(o->btnOK, Qt::LeftButton);
            });
            QFont font(QStringLiteral("DejaVu Sans Mono"), 13);
            font.setBold(true);
            font.setItalic(true);
            run.Main->ApplyEditorFont(font);
            run.Main->SetShowCycleBars(true);
            // Both windows start hidden, and their View commands bring them up. The memory window
            // is left alone, to have one that must come back hidden.
            run.Main->ExecuteAction(run.Main->actViewCPU);
            run.Main->ExecuteAction(run.Main->actViewDevices);
            run.CPU->setGeometry(300, 200, 190, 330);
            // toolRun dropped on the bottom bar, toolView hidden from the View menu.
            run.Main->addToolBar(Qt::BottomToolBarArea, run.Main->toolRun);
            // Hidden, but not floating or moved: the second run checks that the two states are
            // kept apart.
            run.Main->ExecuteAction(run.Main->actViewView);
            QVERIFY(run.Main->toolView->isHidden());
            run.Close();
        }
        // The file is looked at before the second start, so a failure tells a fault in writing
        // from one in reading.
        QCOMPARE(Stored("", "HaltCycles"), QStringLiteral("4321"));
        QCOMPARE(Stored("", "ShowCycleBars"), QStringLiteral("1"));
        QCOMPARE(Stored("View", "CPU"), QStringLiteral("1"));
        QCOMPARE(Stored("View", "Memory"), QStringLiteral("0"));
        QCOMPARE(Stored("toolRun", "DockCtrl"), Bottom);
        QCOMPARE(Stored("toolEdit", "Floating"), QStringLiteral("1"));
        QCOMPARE(Stored("Font", "Name"), QStringLiteral("DejaVu Sans Mono"));

        // The next run: it gets its values from the file alone, as the first TIde went with its
        // block.
        TIde again;
        const TLive live = LiveOf(again);
        QVERIFY(!live.ReloadLastFile);
        QVERIFY(!live.StayOnTop);
        QVERIFY(!again.CPU->StayOnTop() && !again.Devices->StayOnTop());
        QVERIFY(!live.ConfirmNonASM);
        QVERIFY(live.IncludeHLTTime);
        QVERIFY(!live.AutoResetDevices);
        QVERIFY(again.Main->ShowCycleBars());
        QCOMPARE(live.HaltCycles, 4321);
        QCOMPARE(live.Family, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(live.Points, 13);
        QVERIFY(live.Bold && live.Italic);
        QCOMPARE(again.Main->Grid->font(), again.Main->Editor->font());
        QVERIFY(again.CPU->isVisible());
        QVERIFY(again.Devices->isVisible());
        QVERIFY(!again.Memory->isVisible());
        QCOMPARE(again.CPU->geometry(), QRect(300, 200, 190, 330));
        QCOMPARE(again.Main->toolBarArea(again.Main->toolRun), Qt::BottomToolBarArea);
        QVERIFY(again.Main->toolRun->isVisible());
        QVERIFY(again.Main->toolEdit->isFloating());
        QCOMPARE(again.Main->toolEdit->geometry(), floatingEdit);
        QVERIFY(again.Main->toolView->isHidden());
        QVERIFY(!again.Main->toolView->isFloating());
        QCOMPARE(again.Main->toolBarArea(again.Main->toolFile), Qt::TopToolBarArea);
        QVERIFY(again.Errors.isEmpty());
    }

    // The bars keep their rows and the order along each row; a toolbar that floated on a monitor that
    // has gone comes back docked in the top bar.
    void toolbarsComeBackWhereTheyStood()
    {
        // toolFile is stored first but with Left 200, toolRun after it with Left 0; the order
        // along the bar must come from Left, not from the order of the sections.
        StoreToolbar(QStringLiteral("toolFile"), false, Bottom, QRect(200, 0, 80, 26));
        StoreToolbar(QStringLiteral("toolRun"), false, Bottom, QRect(0, 0, 120, 26));
        StoreToolbar(QStringLiteral("toolEdit"), false, Top, QRect(0, 0, 100, 26));
        StoreToolbar(QStringLiteral("toolView"), true, QString(), QRect(-6000, 4000, 120, 30));
        TIde run;
        TfrmMain& m = *run.Main;
        QCOMPARE(m.toolBarArea(m.toolFile), Qt::BottomToolBarArea);
        QCOMPARE(m.toolBarArea(m.toolRun), Qt::BottomToolBarArea);
        QCOMPARE(m.toolRun->y(), m.toolFile->y());
        QVERIFY(m.toolRun->x() < m.toolFile->x());
        QVERIFY(m.toolRun->y() > m.centralWidget()->geometry().bottom());
        QVERIFY(!m.toolView->isFloating());
        QVERIFY(m.toolView->isVisible());
        QCOMPARE(m.toolBarArea(m.toolView), Qt::TopToolBarArea);
        QCOMPARE(m.toolBarArea(m.toolEdit), Qt::TopToolBarArea);
        QVERIFY(m.toolView->y() < m.centralWidget()->y());
        // The close must write the new docked state over the old floating one, or the lost place
        // would be tried again at the next start.
        run.Close();
        // What is written is where they are now.
        QCOMPARE(Stored("toolView", "Floating"), QStringLiteral("0"));
        QCOMPARE(Stored("toolView", "DockCtrl"), Top);
        QCOMPARE(Stored("toolFile", "DockCtrl"), Bottom);
    }

    // Hand-edited or stale places bring every window and a floating toolbar onto the screen, no larger
    // than it; what is written back at the close is where they stood.
    void hostilePlacesComeOnScreen_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // 2147483647 is the largest 32-bit value: adding the left edge 20 to this width overflows
        // an int, so the right and bottom edges cannot be worked out in plain int arithmetic.
        QTest::newRow("widest") << "20"
                                << "20"
                                << "2147483647"
                                << "2147483647";
        QTest::newRow("far off") << "-100000"
                                 << "-100000"
                                 << "200"
                                 << "150";
        QTest::newRow("far beyond") << "100000"
                                    << "100000"
                                    << "200"
                                    << "150";
        QTest::newRow("largest") << "2147483647"
                                 << "2147483647"
                                 << "2147483647"
                                 << "2147483647";
        // The far corner lands at -2147483648 + 2147483647 = -1, just off the screen, though the
        // size is huge.
        QTest::newRow("smallest") << "-2147483648"
                                  << "-2147483648"
                                  << "2147483647"
                                  << "2147483647";
        // On a screen of 800 by 600 just 10 pixels each way would show, as the window would reach
        // from 790 to 990 and from 590 to 740.
        QTest::newRow("on the edge") << "790"
                                     << "590"
                                     << "200"
                                     << "150";
    }
    void hostilePlacesComeOnScreen()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QString, width);
        QFETCH(QString, height);
        // The four windows come first and the toolbar last, because the loop over the written
        // places counts to four and indexes this list.
        const QStringList sections = {"MainForm", "CPUForm", "MemoryForm", "DevicesForm", "toolEdit"};
        for (const QString& section : sections) {
            Store(section, "Left", left);
            Store(section, "Top", top);
            Store(section, "Width", width);
            Store(section, "Height", height);
        }
        Store("toolEdit", "Floating", "1");
        // The tool windows are hidden by default and have to be up for their places to be tested.
        Store("View", "CPU", "1");
        Store("View", "Memory", "1");
        Store("View", "Devices", "1");
        TIde run;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QList<QWidget*> windows = {run.Main.get(), run.CPU, run.Memory, run.Devices, run.Main->toolEdit};
        for (QWidget* w : windows) {
            // A toolbar is a window of its own only while it floats; docked, its geometry is
            // relative to the main window and means nothing against the screen.
            if (w == run.Main->toolEdit && !w->isWindow())
                continue; // off every screen: docked in the top bar
            // The frame is measured, so the title bar must be on the screen too and the window can
            // be dragged.
            QVERIFY2(screen.contains(w->frameGeometry()), qPrintable(w->objectName()));
        }
        run.Close();
        for (int i = 0; i < 4; ++i) {
            const QRect written(Stored(sections[i], "Left").toInt(), Stored(sections[i], "Top").toInt(),
                Stored(sections[i], "Width").toInt(), Stored(sections[i], "Height").toInt());
            QVERIFY2(screen.contains(written), qPrintable(sections[i]));
        }
    }

    void secondRowStaysASecondRow()
    {
        // Top tells the rows apart: 0 for the first, 30 for the second, which leaves 4 pixels
        // below a bar 26 high. Left gives the order within a row.
        StoreToolbar(QStringLiteral("toolFile"), false, Top, QRect(0, 0, 80, 26));
        StoreToolbar(QStringLiteral("toolEdit"), false, Top, QRect(90, 0, 100, 26));
        StoreToolbar(QStringLiteral("toolRun"), false, Top, QRect(0, 30, 120, 26));
        StoreToolbar(QStringLiteral("toolView"), false, Top, QRect(130, 30, 120, 26));
        {
            TIde run;
            TfrmMain& m = *run.Main;
            QCOMPARE(m.toolEdit->y(), m.toolFile->y());
            QCOMPARE(m.toolView->y(), m.toolRun->y());
            // QRect::bottom() is the last pixel row inside, top + height - 1, so a row that
            // follows directly is already beyond it.
            QVERIFY(m.toolRun->y() >= m.toolFile->geometry().bottom());
            QVERIFY(m.toolRun->x() < m.toolView->x());
            run.Close();
        }
        TIde again; // what the first run wrote reads back into the same rows
        QVERIFY(again.Main->toolRun->y() >= again.Main->toolFile->geometry().bottom());
        QCOMPARE(again.Main->toolView->y(), again.Main->toolRun->y());
    }

    // The memory window holds the choice: the CPU window's own style is not what is saved.
    void viewsStayOnTopLivesInTheMemoryWindow()
    {
        TIde run;
        run.Options([](TfrmOptions* o) {
            QVERIFY(o->chkStayOnTop->isChecked());
            o->chkStayOnTop->setChecked(false);
            // Return on the dialog itself accepts it, as a click on OK would.
            QTest::keyClick(o, Qt::Key_Return);
        });
        QVERIFY(!run.Memory->StayOnTop());
        QVERIFY(!run.CPU->StayOnTop());
        QVERIFY(!run.Devices->StayOnTop());
        // Sets the CPU window apart from the memory window on purpose. Were its style the one
        // saved, the file would hold 1 and not the expected 0.
        run.CPU->SetStayOnTop(true);
        run.Close();
        QCOMPARE(Stored("", "ViewsStayOnTop"), QStringLiteral("0"));
    }

    // Tabs stand every 12 blanks of whatever font the editor has.
    void editorFontSetsTheTabStops()
    {
        TIde run;
        // Two sizes, so a tab distance fixed once for the first font would fail with the second.
        for (int points : {10, 17}) {
            QFont font(QStringLiteral("DejaVu Sans Mono"), points);
            run.Main->ApplyEditorFont(font);
            QCOMPARE(run.Main->Editor->font(), font);
            QCOMPARE(run.Main->Grid->font(), font);
            // The distance is in pixels and keeps its fraction: a blank 8.5 wide gives 8.5 * 12 =
            // 102.
            QCOMPARE(run.Main->Editor->tabStopDistance(), QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 12);
        }
    }
};

VORTIK_TEST_MAIN(TestSettingsPersist)
#include "tst_settings_persist.moc"
