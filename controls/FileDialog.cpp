/*
 * Runs Qt's file dialog from the stored settings and writes the answer back into them. Execute
 * turns the filter into Qt's form with QtFilter, presets the type and the name, and stores the
 * result after an accepted run, so a cancelled dialog leaves name and filter index as they were.
 */
#include "controls/FileDialog.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

TFileDialog::TFileDialog(TFileDialogKind kind, QObject* owner) : QObject(owner), FKind(kind) { }

QString TFileDialog::QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // A description at the end with no patterns after it is dropped; the bound on i + 1 keeps
    // parts[i + 1] in range.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) // every file, with or without a dot
                p = QStringLiteral("*");
        }
        // Qt reads the patterns from the parentheses at the end of the text.
        QString description = parts[i].trimmed();
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)$")));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

bool TFileDialog::Execute(QWidget* parent)
{
    if (OnExecute)
        return OnExecute(*this);
    QFileDialog dialog(parent, FTitle);
    dialog.setAcceptMode(FKind == fdSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(FKind == fdSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(FDefaultExt);
    const QStringList filters = QtFilter(FFilter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    dialog.setNameFilters(filters);
    if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FFilterIndex - 1]);
    if (!FFileName.isEmpty()) {
        const QFileInfo info(FFileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FFileName = dialog.selectedFiles().constFirst();
    // Back to counting from 1: the first filter, index 0, gives 1, and a filter not in the list,
    // -1, gives 0, which is raised to 1.
    FFilterIndex = std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}
