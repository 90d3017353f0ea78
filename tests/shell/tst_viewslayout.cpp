// The four views at their default sizes: every caption, label and tab has the room its text
// needs at the platform's font. Run with "--show SECONDS" on a real display, the program
// instead shows the four windows over a machine that ran a small program, for a person to
// look at (and screenshot), and then quits.
#include "app/Application.h"
#include "bridge/TextLineList.h"
#include "controls/SortGrid.h"
#include "devices/MIXDevice.h"
#include "session/MIXChangeJournal.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMemory.h"
#include "shell/FormValueEdit.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/Views.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// Prints two lines, reads a card (left locked), sets registers, and stops at an HLT.
const std::vector<std::string> Demo = {
    "         ORIG 100",
    "START    OUT  TITLE(18)",
    "         IN   500(16)",
    "         LDA  BIG",
    "         ADD  BIG",
    "         ENTX -77",
    "         ENT1 1",
    "         ENT2 2",
    "         ENT3 -300",
    "         CMPA BIG",
    "         OUT  TITLE(18)",
    "         HLT",
    "BIG      CON  1000000000",
    "         ORIG 1000",
    "TITLE    ALF  VORTI",
    "         ALF K DEM",
    "         ALF O    ",
    "         END  START",
};

// The views over one machine, wired as the main window wires them.
struct TViews {
    TTestMachine Mix;
    TMIXChangeJournal Journal{Mix.Machine};
    TfrmCPU CPU;
    TfrmMemory Memory;
    TfrmDevices Devices;

    TViews()
    {
        Memory.AttachMemory(&Mix.Machine.Memory());
        Memory.AttachLocationCounter(&Mix.Machine.CPU().LC());
        CPU.SetCPU(&Mix.Machine.CPU());
        for (int unit = 16; unit <= 20; ++unit) {
            Mix.Machine.Device(unit).SetData(&Devices.LinesForUnit(unit));
            Devices.SetDevice(unit, &Mix.Machine.Device(unit));
        }
        Devices.LinesForUnit(16).Assign({"FIRST CARD", "SECOND CARD", "THIRD CARD"});
        if (!Mix.Load(Demo))
            qFatal("the demonstration program does not assemble");
        Mix.Run();
        Mix.Machine.Memory().Cell(102).SetBreakpoint(true);
        Refresh();
    }
    ~TViews()
    {
        Memory.AttachMemory(nullptr);
        Memory.AttachLocationCounter(nullptr);
    }
    void Refresh()
    {
        Memory.TakeChanges(Journal);
        Journal.Clear();
        TTextLineList::FlushAll();
        CPU.UpdateView();
        Memory.UpdateView();
        Devices.UpdateTabImages();
    }
};

// Every text of the window that does not fit the room it was given.
QStringList Clipped(QWidget* Window)
{
    QStringList clipped;
    for (QLabel* label : Window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (needed > label->contentsRect().width() || label->sizeHint().height() > label->height())
            clipped << "label " + label->text();
    }
    for (QAbstractButton* button : Window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        // A push button may be narrower than the style's favourite width, never than its caption.
        const int needed = qobject_cast<QPushButton*>(button)
            ? button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&')) + 8
            : button->sizeHint().width();
        if (needed > button->width())
            clipped << "button " + button->text();
    }
    for (QTabBar* bar : Window->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabRect(i).width() <
                bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + bar->iconSize().width())
                clipped << "tab " + bar->tabText(i);
    for (TSortGrid* grid : Window->findChildren<TSortGrid*>())
        for (int c = 0; c < grid->ColCount(); ++c)
            for (int r = 0; r < std::min(grid->RowCount(), 12); ++r)
                if (grid->fontMetrics().horizontalAdvance(grid->Cells(c, r)) > grid->ColWidths(c))
                    clipped << "cell " + grid->Cells(c, r);
    return clipped;
}

} // namespace

class TestViewsLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<TTempSettings> settings;

private slots:
    void init() { settings = std::make_unique<TTempSettings>(); }
    void cleanup() { settings.reset(); }

    void nothingIsClippedAtTheDefaultSizes()
    {
        TViews views;
        TfrmValueEdit editor;
        editor.LoadWord(views.Mix.Machine.CPU().X());
        for (QWidget* w : std::initializer_list<QWidget*>{&views.CPU, &views.Memory, &views.Devices, &editor}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QStringList clipped = Clipped(w);
            QVERIFY2(clipped.isEmpty(), qPrintable(w->objectName() + ": " + clipped.join(", ")));
        }
        // Each type of the value editor shows its whole value.
        for (TValueType type : {vtWord, vtIndex, vtFloat}) {
            editor.SetValueType(type);
            QVERIFY2(Clipped(&editor).isEmpty(), qPrintable(Clipped(&editor).join(", ")));
        }
    }
};

// Shows the four windows side by side for Seconds, then quits.
static int Show(int Seconds)
{
    TTempSettings settings;
    TViews views;
    views.CPU.move(10, 10);
    views.Memory.move(220, 10);
    views.Devices.move(460, 10);
    views.CPU.show();
    views.Memory.show();
    views.Devices.show();
    TfrmValueEdit editor;
    editor.LoadWord(views.Mix.Machine.CPU().A());
    editor.SetValueType(vtWord);
    editor.show();
    editor.move(460, 300);
    QTimer::singleShot(Seconds * 1000, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SetTitle("Vortik");
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0)
        return Show(std::atoi(argv[2]));
    TestViewsLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewslayout.moc"
