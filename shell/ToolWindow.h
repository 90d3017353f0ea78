#pragma once
// What the CPU, memory and devices windows share: a tool window of the main window that stays on top of
// it unless told otherwise, keeps its place in the settings under a section of its own, asks for every
// view to be refreshed after an edit, and brings itself up to date whenever the program shows it.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class TFormSave;

class TToolWindow : public QWidget {
    Q_OBJECT
public:
    explicit TToolWindow(QWidget* Parent = nullptr);
    ~TToolWindow() override;

    TFormSave* FormSave() const { return FFormSave; }
    bool StayOnTop() const;
    // Switches the stay-on-top style, keeping the window's place and visibility.
    void SetStayOnTop(bool On);

    // What an edit calls to bring every view up to date (the main window's
    // RefreshViews); unset, the window redraws only itself.
    std::function<void()> OnRefreshViews;

    // Redraws what the window shows.
    virtual void UpdateView() { }
    // What the window does each time the program (not the desktop) shows it.
    virtual void FormShow() { }

protected:
    // The placement saver under Section, with the rectangle a first start gets; the window calls
    // FormSave()->Loaded() once it is built.
    void SetUpPlacement(const QString& Section, QSize DefaultSize, std::optional<QPoint> DefaultPlace = {});
    // Asks for every view to be refreshed; the window itself when nobody listens.
    void RefreshViews();
    void showEvent(QShowEvent* Event) override;

private:
    TFormSave* FFormSave = nullptr;
};
