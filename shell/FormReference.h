#pragma once
// The MIXAL Reference window: the program's own page on how the assembler
// reads a line, the language, the character set, the devices, the timing and
// every key, built into the program. Links between its sections work, Alt+Left
// goes back, and Ctrl+F searches it.
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QTextBrowser;
class TFindBar;
class TFormSave;

// The commands of one window whose keys the page lists; Place names the menu
// a command is in, or is empty.
struct TKeyRow {
    QString Place;
    QAction* Action;
};
struct TKeyGroup {
    QString Window;
    QList<TKeyRow> Rows;
};

class TfrmReference : public QWidget {
    Q_OBJECT
public:
    explicit TfrmReference(QWidget* Owner = nullptr);

    // Fills the page's keyboard section from the commands themselves, so the
    // keys it lists are the keys that work. This window's own come last.
    void SetKeys(const QList<TKeyGroup>& Groups);
    // The page as shown, for a search of its text.
    QString PageText() const;
    // The page's HTML with its keyboard section filled in.
    static QString PageHtml(const QList<TKeyGroup>& Groups);
    // A command's caption as the page names it: no "&", no "...".
    static QString CommandName(const QAction* Action);

    TFormSave* FormSave() const { return FFormSave; }

    QTextBrowser* Browser;
    TFindBar* FindBar;
    QAction* actFind;
    QAction* actFindNext;
    QAction* actFindPrevious;

private:
    TFormSave* FFormSave;
};
