// TfrmMain: the persisted settings, the layout of the four toolbars, the editor font, the Options dialog
// and the About box.
#include "app/FormSave.h"
#include "app/Options.h"
#include "app/RecentFiles.h"
#include "app/ScreenFit.h"
#include "app/Settings.h"
#include "controls/MEditor.h"
#include "controls/ModalResult.h"
#include "controls/NumEdit.h"
#include "bridge/FilePath.h"
#include "controls/SortGrid.h"
#include "debug/MIXDebugger.h"
#include "devices/MIXDevice.h"
#include "files/TextFile.h"
#include "machine/MIXMachine.h"
#include "shell/FormBreakpoints.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/Fonts.h"
#include "shell/FormOptions.h"
#include "shell/FormSplash.h"
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>
#include <algorithm>
#include <vector>

namespace {

const QString ViewSection = QStringLiteral("View");
const QString TopBar = QStringLiteral("ctrlBarTop");
const QString BottomBar = QStringLiteral("ctrlBarBottom");

// Where the load put each docked toolbar while the four are loaded one by one.
const char* const LoadedPlace = "vortikLoadedPlace";

QString BarName(Qt::ToolBarArea Area) { return Area == Qt::BottomToolBarArea ? BottomBar : TopBar; }

// The toolbar area of a control bar's name; NoToolBarArea when no bar has that name.
Qt::ToolBarArea BarArea(const QString& Name)
{
    if (Name == TopBar)
        return Qt::TopToolBarArea;
    if (Name == BottomBar)
        return Qt::BottomToolBarArea;
    return Qt::NoToolBarArea;
}

// The font the options name, built on Base: the editor's font has no style yet, so the options can only
// add bold and italic.
QFont FontOf(const TOptions& Options, QFont Base)
{
    Base.setFamily(Options.FontName);
    Base.setPointSize(Options.FontSize);
    if (Options.FontBold)
        Base.setBold(true);
    if (Options.FontItalic)
        Base.setItalic(true);
    // A machine without the named font shows another fixed-pitch one.
    Base.setStyleHint(QFont::TypeWriter);
    return Base;
}

// The screens' whole areas, the panels of the desktop included.
QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->geometry());
    return areas;
}

} // namespace

void TfrmMain::LoadSettings()
{
    TSettingsStore store(FormSave->RegKey());
    const struct {
        const char* Name;
        QAction* Toggle;
        QWidget* Window;
    } views[] = {{"CPU", actViewCPU, FCPU}, {"Memory", actViewMemory, FMemory}, {"Devices", actViewDevices, FDevices},
        {"Breakpoints", actViewBreakpoints, FBreakpoints}};
    // The windows are hidden now, so each toggle shows its window.
    for (const auto& v : views)
        if (store.ReadBool(ViewSection, QLatin1String(v.Name), false) && v.Window && v.Window->isHidden())
            ExecuteAction(v.Toggle);
    const TOptions options = TOptions::Read(store);
    ApplyOptions(options, FontOf(options, Editor->font()));

    for (QToolBar* bar : {toolView, toolRun, toolEdit, toolFile})
        LoadToolbar(bar, store);
    for (QToolBar* bar : {toolView, toolRun, toolEdit, toolFile})
        bar->setProperty(LoadedPlace, QVariant());
}

void TfrmMain::SaveSettings()
{
    TSettingsStore store(FormSave->RegKey());
    const std::pair<const char*, QWidget*> views[] = {
        {"CPU", FCPU}, {"Memory", FMemory}, {"Devices", FDevices}, {"Breakpoints", FBreakpoints}};
    for (const auto& [name, window] : views)
        store.WriteBool(ViewSection, QLatin1String(name), window && window->isVisible());
    Options().Write(store);
    SaveStopList(Editor->FileName());
    for (QToolBar* bar : {toolFile, toolEdit, toolRun, toolView})
        SaveToolbar(bar, store);
}

QRect TfrmMain::DockedBounds(QToolBar* Toolbar) const
{
    // A control bar's rectangle starts below the menu bar (top) or below the client area (bottom).
    int origin = 0;
    if (toolBarArea(Toolbar) == Qt::BottomToolBarArea)
        origin = centralWidget()->geometry().bottom() + 1;
    else if (menuWidget() && !menuWidget()->isHidden())
        origin = menuWidget()->geometry().bottom() + 1;
    return Toolbar->geometry().translated(0, -origin);
}

void TfrmMain::SaveToolbar(QToolBar* Toolbar, TSettingsStore& Store)
{
    const QString section = Toolbar->objectName();
    const bool floating = Toolbar->isFloating();
    Store.WriteBool(section, QStringLiteral("Floating"), floating);
    QRect bounds = Toolbar->geometry(); // floating: the frameless window's rectangle on the screen
    if (!floating) {
        Store.WriteString(section, QStringLiteral("DockCtrl"), BarName(toolBarArea(Toolbar)));
        bounds = DockedBounds(Toolbar);
    }
    Store.WriteInteger(section, QStringLiteral("Left"), bounds.left());
    Store.WriteInteger(section, QStringLiteral("Top"), bounds.top());
    Store.WriteInteger(section, QStringLiteral("Width"), bounds.width());
    Store.WriteInteger(section, QStringLiteral("Height"), bounds.height());
    // A toolbar the person hid stays hidden after a restart.
    Store.WriteBool(section, QStringLiteral("Visible"), !Toolbar->isHidden());
}

void TfrmMain::LoadToolbar(QToolBar* Toolbar, TSettingsStore& Store)
{
    const QString section = Toolbar->objectName();
    const QRect present = Toolbar->isFloating() ? Toolbar->geometry() : DockedBounds(Toolbar);
    // Read as plain numbers: a rectangle of hand-edited ones could overflow.
    const qint64 left = Store.ReadInteger(section, QStringLiteral("Left"), present.left());
    const qint64 top = Store.ReadInteger(section, QStringLiteral("Top"), present.top());
    qint64 width = Store.ReadInteger(section, QStringLiteral("Width"), present.width());
    qint64 height = Store.ReadInteger(section, QStringLiteral("Height"), present.height());
    if (width <= 0 || height <= 0) {
        width = Toolbar->sizeHint().width();
        height = Toolbar->sizeHint().height();
    }
    const bool visible = Store.ReadBool(section, QStringLiteral("Visible"), !Toolbar->isHidden());
    if (Store.ReadBool(section, QStringLiteral("Floating"), false)) {
        // A monitor that was unplugged would leave the toolbar out of reach: it docks in the top bar.
        if (OnAnyScreen(left, top, width, height, ScreenAreas()))
            FloatToolbar(Toolbar, FitOnScreens(left, top, width, height, AvailableScreens()));
        else
            DockToolbar(Toolbar, Qt::TopToolBarArea, QPoint(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        const QString dock = Store.ReadString(
            section, QStringLiteral("DockCtrl"), Toolbar->isFloating() ? QString() : BarName(toolBarArea(Toolbar)));
        const Qt::ToolBarArea area = BarArea(dock);
        // A bar of another name leaves the toolbar where it is. Only the order of the places counts,
        // kept within a range whose differences still fit an int.
        const auto place = [](qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 0, QWIDGETSIZE_MAX)); };
        if (area != Qt::NoToolBarArea)
            DockToolbar(Toolbar, area, QPoint(place(left), place(top)));
    }
    Toolbar->setVisible(visible);
}

void TfrmMain::RaiseFloatingToolbars(bool Remap)
{
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (bar->isFloating() && !bar->isHidden()) {
            if (Remap) {
                bar->hide();
                bar->show();
            }
            bar->raise();
        }
}

void TfrmMain::FloatToolbar(QToolBar* Toolbar, const QRect& Rect)
{
    // The very window a drag off the bar makes: the toolbar stays in the window's toolbar layout, which
    // leaves out toolbars that are windows, and can be dragged back onto a bar.
    if (!Toolbar->isFloating())
        Toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Toolbar->setGeometry(Rect);
    Toolbar->show();
}

void TfrmMain::DockToolbar(QToolBar* Toolbar, Qt::ToolBarArea Area, QPoint Place)
{
    // A Qt toolbar area holds rows of toolbars packed from the left: lay the area out again with the
    // toolbars sorted into rows by their tops and along each row by their lefts.
    struct TPlaced {
        QToolBar* Bar;
        QPoint Place;
        bool Hidden;
    };
    std::vector<TPlaced> placed;
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar != Toolbar && (bar->isFloating() || toolBarArea(bar) != Area))
            continue;
        const QVariant loaded = bar->property(LoadedPlace);
        const QPoint place = bar == Toolbar ? Place : loaded.isValid() ? loaded.toPoint() : DockedBounds(bar).topLeft();
        placed.push_back({bar, place, bar->isHidden()});
    }
    Toolbar->setProperty(LoadedPlace, Place);
    std::stable_sort(placed.begin(), placed.end(), [](const TPlaced& a, const TPlaced& b) {
        return a.Place.y() != b.Place.y() ? a.Place.y() < b.Place.y() : a.Place.x() < b.Place.x();
    });
    // Tops that differ by less than half a toolbar's height are one row.
    const int sameRow = std::max(4, Toolbar->sizeHint().height() / 2);
    std::vector<std::vector<TPlaced>> rows;
    for (const TPlaced& p : placed) {
        if (rows.empty() || p.Place.y() - rows.back().front().Place.y() >= sameRow)
            rows.emplace_back();
        rows.back().push_back(p);
    }
    for (const TPlaced& p : placed)
        removeToolBar(p.Bar);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::stable_sort(rows[r].begin(), rows[r].end(),
            [](const TPlaced& a, const TPlaced& b) { return a.Place.x() < b.Place.x(); });
        if (r > 0)
            addToolBarBreak(Area);
        for (const TPlaced& p : rows[r]) {
            addToolBar(Area, p.Bar);
            p.Bar->setVisible(!p.Hidden);
        }
    }
}

TOptions TfrmMain::Options() const
{
    TOptions options;
    options.ReloadLastFile = FReloadLastFile;
    options.HaltCycles = FMachine->HaltCycles();
    options.ViewsStayOnTop = FMemory ? FMemory->StayOnTop() : true;
    options.ConfirmNonASM = FMachine->ConfirmNonASM();
    options.IncludeHLTTime = FMachine->IncludeHLTTime();
    options.AutoResetDevices = FAutoResetDevices;
    options.ShowCycleBars = ShowCycleBars();
    options.ShowDecimalColumn = FMemory && FMemory->ShowDecimal();
    options.ShowFloatValues = FMemory && FMemory->ShowFloat();
    options.DeviceOutputLimit = FMachine->Device(18).LineLimit();
    options.HistoryLimit = HistoryLimit();
    const QFont font = Editor->font();
    options.FontName = font.family();
    // A font given in pixels (the editor's first one) comes to so many points.
    options.FontSize = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    options.FontBold = font.bold();
    options.FontItalic = font.italic();
    return options;
}

void TfrmMain::ApplyOptions(const TOptions& Options, const QFont& Font)
{
    // The font first: whoever watches the editor's font sees the other options as they were.
    ApplyEditorFont(Font);
    FReloadLastFile = Options.ReloadLastFile;
    FMachine->SetHaltCycles(Options.HaltCycles);
    SetViewsStayOnTop(Options.ViewsStayOnTop);
    FMachine->SetConfirmNonASM(Options.ConfirmNonASM);
    FMachine->SetIncludeHLTTime(Options.IncludeHLTTime);
    FAutoResetDevices = Options.AutoResetDevices;
    SetShowCycleBars(Options.ShowCycleBars);
    if (FMemory) {
        FMemory->SetShowDecimal(Options.ShowDecimalColumn);
        FMemory->SetShowFloat(Options.ShowFloatValues);
    }
    if (FCPU)
        FCPU->SetShowFloat(Options.ShowFloatValues);
    for (int unit = TMIXMachine::FirstUnit; unit <= TMIXMachine::LastUnit; ++unit)
        FMachine->Device(unit).SetLineLimit(Options.DeviceOutputLimit);
    SetHistoryLimit(Options.HistoryLimit);
}

void TfrmMain::SetHistoryLimit(int MB)
{
    FHistoryLimit = MB;
    FDebugger->SetHistoryLimit(std::int64_t{MB} << 20);
}

void TfrmMain::ApplyEditorFont(const QFont& Font)
{
    Editor->setFont(Font);
    Grid->setFont(Font);
    // One tab stop every 12 blanks, measured in the font itself.
    Editor->setTabStopDistance(QFontMetricsF(Font).horizontalAdvance(QLatin1Char(' ')) * 12);
    Editor->viewport()->update();
}

void TfrmMain::SetViewsStayOnTop(bool OnTop)
{
    if (!FMemory)
        return;
    FMemory->SetStayOnTop(OnTop);
    const bool style = FMemory->StayOnTop();
    if (FCPU)
        FCPU->SetStayOnTop(style);
    if (FDevices)
        FDevices->SetStayOnTop(style);
    if (FBreakpoints)
        FBreakpoints->SetStayOnTop(style);
}

void TfrmMain::ReopenAtStart()
{
    if (FStartupFile.isEmpty()) {
        if (FReloadLastFile && RecentFiles->Count() > 0 && Editor->OpenFile(RecentFiles->Files(0)))
            SwitchStopList();
        return;
    }
    const QFileInfo file(FStartupFile);
    // The editor opens a missing file silently; asked for by name, it must say why the editor is empty.
    // Anything else (a link loop, a FIFO) gets the editor's own message.
    if (TTextFile::Missing(FilePathBytes(FStartupFile))) {
        QMessageBox::critical(this, QStringLiteral("Error"),
            QStringLiteral("Unable to open %1:\r\n\r\n%2").arg(file.fileName(), QStringLiteral("No such file.")));
        return;
    }
    RecentFilesFileClick(file.absoluteFilePath());
}

void TfrmMain::Options1Click()
{
    TfrmOptions dlg(this);
    TOptions options = Options();
    dlg.SetPanelFont(Editor->font());
    dlg.SetOptions(options);
    if (dlg.exec() != mrOk)
        return;
    dlg.TakeOptions(options);
    ApplyOptions(options, dlg.PanelFont());
}

void TfrmMain::About1Click()
{
    TfrmSplash about(this);
    about.ExecuteAbout();
}
