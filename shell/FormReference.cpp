/*
 * Shows an HTML page from the program's resources in its own window, with a find bar below it and
 * tables of keyboard shortcuts written into the text. SetKeys has PageHtml build the whole page,
 * stores it in the browser and reloads; the browser's loadResource then answers from that stored
 * string instead of the resource. The constructor creates the find actions before calling SetKeys,
 * which lists them, and calls SetKeys before setSource, so that the first load already finds a
 * page.
 */
#include "shell/FormReference.h"
#include "app/FormSave.h"
#include "controls/FindBar.h"
#include <QAction>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString PageUrl = QStringLiteral("qrc:/reference/mixal.html");

QString Escaped(const QString& Text) { return Text.toHtmlEscaped(); }

// Serves the page with its keyboard section filled in.
class TPageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QString Page;

    QVariant loadResource(int Type, const QUrl& Name) override
    {
        // The fragment is dropped before comparing, so a link to an anchor within the page also
        // gets the filled-in text, not the raw resource.
        if (Type == QTextDocument::HtmlResource && Name.adjusted(QUrl::RemoveFragment) == QUrl(PageUrl))
            return Page;
        return QTextBrowser::loadResource(Type, Name);
    }
};

} // namespace

// Q_INIT_RESOURCE declares a function at the scope it is used in, so it must stand outside any
// namespace.
static void InitReferenceResource() { Q_INIT_RESOURCE(reference); }

TfrmReference::TfrmReference(QWidget* Owner) : QWidget(Owner, Qt::Window)
{
    InitReferenceResource();
    setObjectName(QStringLiteral("frmReference"));
    setWindowTitle(QStringLiteral("MIXAL Reference"));

    auto* browser = new TPageBrowser(this);
    Browser = browser;
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenLinks(true);
    Browser->setOpenExternalLinks(false);
    FindBar = new TFindBar(Browser, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Browser, 1);
    layout->addWidget(FindBar);

    const auto action = [this](const QString& Caption, const QKeySequence& Keys, auto Execute) {
        auto* a = new QAction(Caption, this);
        a->setShortcut(Keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, Execute);
        // No menu holds these actions; adding them to the window is what makes their shortcuts
        // work.
        addAction(a);
        return a;
    };
    actFind = action(QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindBar->ShowFind(); });
    actFindNext = action(QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3), [this] { FindBar->FindNext(); });
    actFindPrevious = action(
        QStringLiteral("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindBar->FindPrevious(); });

    SetKeys({});
    Browser->setSource(QUrl(PageUrl));

    FFormSave = new TFormSave(this);
    FFormSave->SetAutoSave(false);
    FFormSave->SetRegKey(QStringLiteral("\\Software\\Corvane\\Vortik"));
    FFormSave->SetRegSection(QStringLiteral("ReferenceForm"));
    FFormSave->SetDefaultLeft(240);
    FFormSave->SetDefaultTop(80);
    FFormSave->SetDefaultWidth(640);
    FFormSave->SetDefaultHeight(600);
    FFormSave->Loaded();
}

QString TfrmReference::CommandName(const QAction* Action)
{
    QString name = Action->text();
    // A doubled ampersand stands for a literal one, so it is parked as \x01 while the mnemonic
    // marks go: "Save && E&xit..." ends as "Save & Exit".
    name.replace(QLatin1String("&&"), QLatin1String("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (name.endsWith(QLatin1String("...")))
        name.chop(3);
    return name;
}

QString TfrmReference::PageHtml(const QList<TKeyGroup>& Groups)
{
    QFile file(QStringLiteral(":/reference/mixal.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString page = QString::fromUtf8(file.readAll());
    QString keys;
    for (const TKeyGroup& group : Groups) {
        // One row with a place gives the whole table a Menu column; rows without one then get an
        // empty cell, which keeps the columns aligned.
        const bool places =
            std::any_of(group.Rows.begin(), group.Rows.end(), [](const TKeyRow& r) { return !r.Place.isEmpty(); });
        keys += QStringLiteral("<h3>%1</h3>\n<table border=\"1\">\n<tr>").arg(Escaped(group.Window));
        if (places)
            keys += QStringLiteral("<th>Menu</th>");
        keys += QStringLiteral("<th>Command</th><th>Keys</th></tr>\n");
        for (const TKeyRow& row : group.Rows) {
            keys += QStringLiteral("<tr>");
            if (places)
                keys += QStringLiteral("<td>%1</td>").arg(Escaped(row.Place));
            // Both values go in through one arg call, so a "%2" inside a command's name is not
            // taken for a placeholder.
            keys += QStringLiteral("<td>%1</td><td>%2</td></tr>\n")
                        .arg(Escaped(CommandName(row.Action)),
                            Escaped(row.Action->shortcut().toString(QKeySequence::NativeText)));
        }
        keys += QStringLiteral("</table>\n");
    }
    page.replace(QLatin1String("<!--KEYS-->"), keys);
    return page;
}

void TfrmReference::SetKeys(const QList<TKeyGroup>& Groups)
{
    QList<TKeyGroup> groups = Groups;
    // The shortcuts are read as text now, so a later change to one shows only after another
    // SetKeys.
    groups.append({QStringLiteral("This window"),
        {{QString(), actFind}, {QString(), actFindNext}, {QString(), actFindPrevious}}});
    static_cast<TPageBrowser*>(Browser)->Page = PageHtml(groups);
    Browser->reload();
}

QString TfrmReference::PageText() const { return Browser->toPlainText(); }
