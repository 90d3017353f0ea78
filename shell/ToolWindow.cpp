/*
 * Gives a window its placement saver, its stay-on-top switch and its refresh path. SetUpPlacement
 * only configures the saver; a derived window supplies UpdateView and FormShow, which are called
 * from here.
 */
#include "shell/ToolWindow.h"
#include "app/FormSave.h"
#include <QShowEvent>

TToolWindow::TToolWindow(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint) { }

TToolWindow::~TToolWindow() = default;

void TToolWindow::SetUpPlacement(const QString& Section, QSize DefaultSize, std::optional<QPoint> DefaultPlace)
{
    FFormSave = new TFormSave(this);
    // The main window writes the placements when it closes, with the other settings.
    FFormSave->SetAutoSave(false);
    FFormSave->SetRegKey(TSettingsStore::ProgramKey);
    FFormSave->SetRegSection(Section);
    if (DefaultPlace) {
        FFormSave->SetDefaultLeft(DefaultPlace->x());
        FFormSave->SetDefaultTop(DefaultPlace->y());
    }
    FFormSave->SetDefaultWidth(DefaultSize.width());
    FFormSave->SetDefaultHeight(DefaultSize.height());
}

bool TToolWindow::StayOnTop() const { return windowFlags() & Qt::WindowStaysOnTopHint; }

void TToolWindow::SetStayOnTop(bool On)
{
    // Leaving early when nothing changes spares the window the hiding and showing below.
    if (StayOnTop() == On)
        return;
    // Changing a window flag hides the window and may lose its place.
    const bool shown = isVisible();
    const QRect place = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, On);
    setGeometry(place);
    if (shown)
        show();
}

void TToolWindow::RefreshViews()
{
    // The hook runs instead of UpdateView, so it has to bring this window up to date as well.
    if (OnRefreshViews)
        OnRefreshViews();
    else
        UpdateView();
}

void TToolWindow::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored.
    if (!Event->spontaneous())
        FormShow();
}
