/*
 * Builds five tabs for units 16 to 20 and ties each to a line store that serves both as the text
 * control's content and as the device's medium. Unit number minus FirstUnit is the index into the
 * stores, the memos, the devices and the tab images, and it is also the tab's position, so the
 * active tab alone tells which medium a command works on. Loading replaces the lines of that
 * medium and saving writes them out, while changes by the person are passed on through
 * OnMediumEdited. The edit commands act on the active memo, and UpdateActions keeps their enabled
 * state in step with tab, selection and clipboard. Tab images change when UpdateTabImages is
 * called, not by themselves.
 */
#include "shell/FormDevices.h"
#include "shell/Fonts.h"

#include "app/FormSave.h"
#include "art/Icons.h"
#include "bridge/FilePath.h"
#include "bridge/LineStore.h"
#include "controls/FileDialog.h"
#include "controls/LinesEdit.h"
#include "controls/LongWork.h"
#include "devices/MIXDevice.h"
#include "files/FileError.h"
#include "files/FileWriter.h"
#include "files/TextFile.h"
#include "model/MIXExceptions.h"
#include "model/MIXText.h"
#include "shell/FormMemory.h"
#include "shell/FormValueEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The three tables run in unit order: index 0 is unit 16 and index 4 is unit 20. Reordering one
// without the others would put a wrong name or caption on a tab.
const char* const PageNames[TfrmDevices::UnitCount] = {
    "tabCardReader", "tabCardPunch", "tabLinePrinter", "tabTypewriter", "tabPaperTape"};
const char* const MemoNames[TfrmDevices::UnitCount] = {
    "edtCardReader", "edtCardPunch", "edtLineprinter", "edtTypewriter", "edtPaperTape"};
const char* const Captions[TfrmDevices::UnitCount] = {
    "Card Reader (16)", "Card Punch (17)", "Line Printer (18)", "Typewriter (19)", "Paper Tape (20)"};
const QString FileFilter = QStringLiteral("Text Files (*.txt)|*.txt|MIX Files (*.mix)|*.mix|All Files (*.*)|*.*");

// For messages only: the file functions get the name as the dialog returned it.
QString Shown(const QString& FileName) { return QDir::toNativeSeparators(FileName); }

} // namespace

TfrmDevices::TfrmDevices(QWidget* Parent) : TToolWindow(Parent)
{
    setObjectName("frmDevices");
    setWindowTitle("Devices");

    PageCtrl = new QTabWidget(this);
    PageCtrl->setObjectName("PageCtrl");
    // The tab bar cannot wrap onto several rows: keep every caption whole and scroll instead.
    PageCtrl->setUsesScrollButtons(true);
    PageCtrl->setElideMode(Qt::ElideNone);
    PageCtrl->tabBar()->setAttribute(Qt::WA_Hover);
    const QFont courier = DefaultFixedFont();
    for (int i = 0; i < UnitCount; ++i) {
        auto* page = new QWidget;
        page->setObjectName(PageNames[i]);
        // The store must exist before its memo, which is built on a reference to it.
        FLines[i] = std::make_unique<TLineStore>();
        auto* memo = new TLinesEdit(*FLines[i], page);
        memo->setObjectName(MemoNames[i]);
        memo->setFont(courier);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives a position inside the memo, but the menu opens at a screen position,
        // hence the mapping.
        connect(memo, &QWidget::customContextMenuRequested, this,
            [this, memo](const QPoint& at) { ShowPopup(memo, memo->mapToGlobal(at)); });
        connect(memo, &TLinesEdit::copyAvailable, this, &TfrmDevices::UpdateActions);
        connect(memo, &TLinesEdit::undoAvailable, this, &TfrmDevices::UpdateActions);
        connect(memo, &TLinesEdit::selectionChanged, this, &TfrmDevices::UpdateActions);
        // Changes made in the memo reach OnMediumEdited by this signal; a load from a file calls
        // MediumEdited itself.
        connect(memo, &TLinesEdit::edited, this, &TfrmDevices::MediumEdited);
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(memo);
        FMemos[i] = memo;
        // Records the icon the tab gets on the next line. UpdateTabImages compares against this
        // entry, and the array has no initial values of its own.
        FTabImage[i] = i;
        PageCtrl->addTab(page, VortikIcons::DeviceGlyph(i), Captions[i]);
    }
    PageCtrl->setCurrentIndex(0);
    PageCtrl->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageCtrl->tabBar(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { ShowPopup(PageCtrl->tabBar(), PageCtrl->tabBar()->mapToGlobal(at)); });
    // Connected only after the tabs are added and the first one is chosen: adding the first tab
    // already emits currentChanged, and UpdateActions would then use action pointers that are not
    // set yet.
    connect(PageCtrl, &QTabWidget::currentChanged, this, &TfrmDevices::UpdateActions);
    // The clipboard can change in another program too, and Paste has to follow it.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmDevices::UpdateActions);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageCtrl);

    actLoad = MakeAction(
        "&Load From File...", QString(), QKeySequence("Ctrl+O"), VortikIcons::dgOpen, &TfrmDevices::actLoadExecute);
    actSave = MakeAction(
        "&Save To File...", QString(), QKeySequence("Ctrl+S"), VortikIcons::dgSave, &TfrmDevices::actSaveExecute);
    actUndo = MakeAction("&Undo", QString(), QKeySequence("Ctrl+Z"), VortikIcons::dgUndo, &TfrmDevices::actUndoExecute);
    actCut = MakeAction("Cu&t", "Cut", QKeySequence("Ctrl+X"), VortikIcons::dgCut, &TfrmDevices::actCutExecute);
    actCopy = MakeAction("&Copy", "Copy", QKeySequence("Ctrl+C"), VortikIcons::dgCopy, &TfrmDevices::actCopyExecute);
    actPaste =
        MakeAction("&Paste", "Paste", QKeySequence("Ctrl+V"), VortikIcons::dgPaste, &TfrmDevices::actPasteExecute);
    // An image of -1 means no icon.
    actSelectAll = MakeAction("Select &All", QString(), QKeySequence("Ctrl+A"), -1, &TfrmDevices::actSelectAllExecute);
    actLoad->setObjectName("actLoad");
    actSave->setObjectName("actSave");
    actUndo->setObjectName("actUndo");
    actCut->setObjectName("actCut");
    actCopy->setObjectName("actCopy");
    actPaste->setObjectName("actPaste");
    actSelectAll->setObjectName("actSelectAll");

    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName("PopupMenu");
    FPopupMenu->addAction(actLoad);
    FPopupMenu->addAction(actSave);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(actUndo);
    FPopupMenu->addAction(actCut);
    FPopupMenu->addAction(actCopy);
    FPopupMenu->addAction(actPaste);
    FPopupMenu->addSeparator();
    FPopupMenu->addAction(actSelectAll);

    FOpenDlg = new TFileDialog(fdOpen, this);
    FOpenDlg->setObjectName("OpenDlg");
    FOpenDlg->SetTitle("Load From File");
    FOpenDlg->SetFilter(FileFilter);
    FOpenDlg->SetDefaultExt("txt");
    FSaveDlg = new TFileDialog(fdSave, this);
    FSaveDlg->setObjectName("SaveDlg");
    FSaveDlg->SetTitle("Save To File");
    FSaveDlg->SetFilter(FileFilter);
    FSaveDlg->SetDefaultExt("txt");

    SetUpPlacement(QStringLiteral("DevicesForm"), QSize(451, 211), QPoint(60, 60));
    FormSave()->Loaded();
    // Sets the first enabled states, now that the actions and the memos all exist.
    UpdateActions();
}

// The views go before the stores they show, which are members and would otherwise die first.
TfrmDevices::~TfrmDevices()
{
    // Deleting a child widget takes it out of its page, so the page does not delete it a second
    // time. The loop variable is a reference to the array entry, so setting it to null clears
    // FMemos itself.
    for (TLinesEdit*& memo : FMemos) {
        delete memo;
        memo = nullptr;
    }
}

// Creates a command that runs the given member function on this window. The window owns the
// action. An empty hint leaves the tooltip that Qt derives from the caption, and a negative image
// leaves the action without an icon.
QAction* TfrmDevices::MakeAction(const QString& Caption, const QString& Hint, const QKeySequence& Shortcut, int Image,
    void (TfrmDevices::*Execute)())
{
    auto* action = new QAction(Caption, this);
    if (!Hint.isEmpty())
        action->setToolTip(Hint);
    action->setShortcut(Shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    if (Image >= 0)
        action->setIcon(VortikIcons::DeviceGlyph(Image));
    connect(action, &QAction::triggered, this, Execute);
    // A shortcut takes effect through the widgets its action is added to; this ties it to the
    // window itself, whether or not the pop-up menu is open.
    addAction(action);
    return action;
}

TLinesEdit* TfrmDevices::MemoForUnit(int Unit) const
{
    // Unit 18 gives index 2, the line printer; 15 and 21 fall outside and give nullptr.
    return Unit >= FirstUnit && Unit < FirstUnit + UnitCount ? FMemos[Unit - FirstUnit] : nullptr;
}

TMIXLineList& TfrmDevices::LinesForUnit(int Unit) const
{
    // The range is tested before the subtraction is used as an index. A reference cannot stand for
    // "none", so a wrong unit has to raise an error here, where MemoForUnit returns nullptr.
    if (Unit < FirstUnit || Unit >= FirstUnit + UnitCount)
        throw EMIXRTError(std::to_string(Unit) + " is not an implemented device");
    return *FLines[Unit - FirstUnit];
}

void TfrmDevices::SetDevice(int Unit, TMIXDevice* Device)
{
    if (Unit < FirstUnit || Unit >= FirstUnit + UnitCount)
        throw EMIXRTError(std::to_string(Unit) + " is not an implemented device");
    // Stores the pointer and leaves the tab's icon alone; the image follows at the next
    // UpdateTabImages. Whoever destroys the device must clear it here first, because that call
    // uses the pointer.
    FDevices[Unit - FirstUnit] = Device;
}

TMIXDevice* TfrmDevices::Device(int Unit) const
{
    // nullptr can mean two things: a unit out of range, or a valid unit that has no device set.
    return Unit >= FirstUnit && Unit < FirstUnit + UnitCount ? FDevices[Unit - FirstUnit] : nullptr;
}

TLinesEdit* TfrmDevices::ActiveMemo() const
{
    // The current index is -1 when a tab widget has no current page, so callers must expect
    // nullptr.
    const int page = PageCtrl->currentIndex();
    return page >= 0 && page < UnitCount ? FMemos[page] : nullptr;
}

void TfrmDevices::UpdateTabImages()
{
    for (int i = 0; i < UnitCount; ++i) {
        const TMIXDevice* device = FDevices[i];
        // A device without its medium cannot say it is ready: it shows as busy.
        const bool ready = device && device->Data() && device->IsReady();
        const int image = ready ? i : VortikIcons::dgBusy;
        // The tab is touched only when its image really changes, so repeated calls while a device
        // stays ready or busy do not redraw the icon.
        if (image != FTabImage[i]) {
            FTabImage[i] = image;
            PageCtrl->setTabIcon(i, VortikIcons::DeviceGlyph(image));
        }
    }
}

void TfrmDevices::FormShow() { UpdateTabImages(); }

QAction* TfrmDevices::OwnAction(const QKeyEvent& Key) const
{
    // Key and modifiers must match as a whole: Ctrl+S finds actSave, Ctrl+Shift+S finds nothing. A
    // disabled action is found too; its state is left to keyPressEvent.
    const QKeySequence pressed(Key.keyCombination());
    for (QAction* action : {actLoad, actSave, actUndo, actCut, actCopy, actPaste, actSelectAll})
        if (action->shortcut() == pressed)
            return action;
    return nullptr;
}

bool TfrmDevices::event(QEvent* Event)
{
    // Accepting the override sends the key to the focus as a key press, which
    // a text control leaves to this window unless it has a use for it.
    if (Event->type() == QEvent::ShortcutOverride && OwnAction(*static_cast<QKeyEvent*>(Event))) {
        // Left unaccepted, the key would go on to the shortcut handling, where a main window
        // command with the same keys could take it or clash with this window's.
        Event->accept();
        return true;
    }
    return TToolWindow::event(Event);
}

void TfrmDevices::keyPressEvent(QKeyEvent* Event)
{
    if (QAction* action = OwnAction(*Event)) {
        // Takes the enabled state afresh before it is used, since not every change that matters,
        // such as a memo turned read-only, is connected to UpdateActions.
        UpdateActions();
        if (action->isEnabled())
            action->trigger();
        // A disabled command still uses up its key: Ctrl+X without a selection does nothing and is
        // not passed to the base class.
        return;
    }
    TToolWindow::keyPressEvent(Event);
}

// Works in two steps, first the whole file into memory, then the split into lines. Lines is
// assigned at the very end, so each early return leaves the caller's list alone.
bool TfrmDevices::ReadTextLines(const QString& FileName, std::vector<std::string>& Lines, QString& Error)
{
    std::string bytes;
    try {
        bytes = TTextFile::Read(FilePathBytes(FileName), DeviceText, QFileInfo(FileName).fileName().toStdString());
    } catch (const EFileError& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
    // A large file shows its progress and can be stopped; stopped, the tab
    // keeps what it had.
    TLongWork work(
        this, QStringLiteral("Loading %1...").arg(QFileInfo(FileName).fileName()), static_cast<qint64>(bytes.size()));
    // The callback reports the bytes done so far and hands back the answer of Progress, through
    // which the split can be stopped; a stopped split yields no value.
    std::optional<std::vector<std::string>> lines =
        SplitTextLines(bytes, [&work](size_t done) { return work.Progress(static_cast<qint64>(done)); });
    // Error is not touched on this path. The caller must pass it in empty to tell a stopped load
    // from a failed one.
    if (!lines)
        return false;
    Lines = std::move(*lines);
    return true;
}

bool TfrmDevices::WriteTextLines(const QString& FileName, const TMIXLineList& Lines, QString& Error)
{
    try {
        TFileWriter file(FilePathBytes(FileName));
        const int count = Lines.Count();
        for (int i = 0; i < count; ++i) {
            file.Write(Lines.Line(i));
            // The last line gets its end as well: the lines "A" and "B" become six bytes. An empty
            // list gives an empty file.
            file.Write("\r\n");
        }
        // Until this call the old file is still in place; an error raised by an earlier write
        // skips it and lands in the handler below.
        file.Commit();
        return true;
    } catch (const EFileError& e) {
        Error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

void TfrmDevices::actLoadExecute()
{
    TLinesEdit* memo = ActiveMemo();
    if (!memo || !FOpenDlg->Execute(this))
        return;
    std::vector<std::string> lines;
    QString error;
    if (!ReadTextLines(FOpenDlg->FileName(), lines, error)) {
        // An empty error means that the person stopped the load, which needs no message.
        if (!error.isEmpty())
            ShowErrorBox(QString("Cannot load \"%1\".\n%2").arg(Shown(FOpenDlg->FileName()), error));
        return;
    }
    // Replaces the whole medium of the active tab, not just the selection. The memo shows the new
    // lines because it is built on the same store.
    LinesForUnit(FirstUnit + PageCtrl->currentIndex()).Assign(lines);
    UpdateActions();
    MediumEdited();
}

void TfrmDevices::MediumEdited()
{
    // The callback may be unset, and calling an empty std::function throws. The main window clears
    // it when it is destroyed.
    if (OnMediumEdited)
        OnMediumEdited();
}

void TfrmDevices::actSaveExecute()
{
    if (!ActiveMemo() || !FSaveDlg->Execute(this))
        return;
    QString error;
    // Saving reads the medium and leaves it unchanged, so MediumEdited is not called here.
    if (!WriteTextLines(FSaveDlg->FileName(), LinesForUnit(FirstUnit + PageCtrl->currentIndex()), error))
        ShowErrorBox(QString("Cannot save \"%1\".\n%2").arg(Shown(FSaveDlg->FileName()), error));
}

void TfrmDevices::actUndoExecute()
{
    // Like the four handlers below, it acts on the active tab and does nothing without one. None
    // of them tests the enabled state; the triggered action and keyPressEvent have done so by
    // then.
    if (TLinesEdit* memo = ActiveMemo())
        memo->undo();
}

void TfrmDevices::actCutExecute()
{
    if (TLinesEdit* memo = ActiveMemo())
        memo->cut();
}

void TfrmDevices::actCopyExecute()
{
    if (TLinesEdit* memo = ActiveMemo())
        memo->copy();
}

void TfrmDevices::actPasteExecute()
{
    if (TLinesEdit* memo = ActiveMemo())
        memo->paste();
}

void TfrmDevices::actSelectAllExecute()
{
    if (TLinesEdit* memo = ActiveMemo())
        memo->selectAll();
}

// Load, Save and Select All are left out: they stay enabled whatever the tab holds.
void TfrmDevices::UpdateActions()
{
    const TLinesEdit* memo = ActiveMemo();
    const bool selection = memo && memo->hasSelection();
    // selection is true only when there is a memo, so the short circuit keeps a null memo from
    // being used.
    actCut->setEnabled(selection && !memo->isReadOnly());
    actCopy->setEnabled(selection);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, or one whose text is empty; Paste is disabled
    // in both cases, and also for a read-only memo.
    actPaste->setEnabled(memo && !memo->isReadOnly() && clip && clip->hasText() && !clip->text().isEmpty());
    actUndo->setEnabled(memo && memo->isUndoAvailable());
}

void TfrmDevices::ShowPopup(QWidget*, const QPoint& At)
{
    // The states are refreshed before the menu opens. At is already a screen position, and popup
    // returns at once without waiting for a choice.
    UpdateActions();
    FPopupMenu->popup(At);
}
