// TfrmMain: File > Export Listing... and the listing's Show Cycle Bars. The
// export writes through the core's profile (report/MIXProfile.h), the same
// text, CSV and JSON that vortik-run --profile writes.
#include "assembler/MIXAssembler.h"
#include "bridge/FilePath.h"
#include "controls/FileDialog.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "files/FileError.h"
#include "files/FileWriter.h"
#include "machine/MIXMachine.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormValueEdit.h"
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

namespace {

const QString ExportFilter =
    QStringLiteral("Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json");
// By filter index: 1 text, 2 CSV, 3 JSON.
const TMIXProfileFormat FilterFormats[] = {pfText, pfCSV, pfJSON};
const char* const FormatExtensions[] = {"txt", "csv", "json"};

} // namespace

void TfrmMain::CreateExportActions()
{
    // The listing holds a program from a successful assembly until the next
    // reset; an empty listing is one blank row.
    const auto listed = [this] { return FListing->Model().Listed(); };
    actFileExportListing = MakeAction(
        "actFileExportListing", "&Export Listing...", {}, -1, "Export Listing", QStringLiteral("File"),
        [this] { actFileExportListingExecute(); }, [this, listed] { actFileExportListing->setEnabled(listed()); });
    actGridShowCycleBars = MakeAction(
        "actGridShowCycleBars", "Show Cycle Bars", {}, -1, {}, QStringLiteral("Grid"),
        [this] { SetShowCycleBars(!ShowCycleBars()); }, [this] { actGridShowCycleBars->setChecked(ShowCycleBars()); });
    actGridShowCycleBars->setCheckable(true);

    ExportDlg = new TFileDialog(fdSave, this);
    ExportDlg->SetTitle(QStringLiteral("Export Listing"));
    ExportDlg->SetFilter(ExportFilter);
}

bool TfrmMain::ShowCycleBars() const { return FListing->ShowCycleBars(); }

void TfrmMain::SetShowCycleBars(bool On)
{
    FListing->SetShowCycleBars(On);
    actGridShowCycleBars->setChecked(On);
}

TMIXProfileFormat TfrmMain::ExportFormat(const QString& FileName, int FilterIndex)
{
    const QString extension = QFileInfo(FileName).suffix().toLower();
    for (int i = 0; i < 3; ++i)
        if (extension == QLatin1String(FormatExtensions[i]))
            return FilterFormats[i];
    return FilterIndex >= 1 && FilterIndex <= 3 ? FilterFormats[FilterIndex - 1] : pfText;
}

void TfrmMain::actFileExportListingExecute()
{
    // The dialog offers the source's name and folder, in the type last chosen.
    const int chosen = std::clamp(ExportDlg->FilterIndex(), 1, 3);
    if (const QFileInfo source(Editor->FileName()); !Editor->FileName().isEmpty())
        ExportDlg->SetFileName(source.dir().filePath(
            source.completeBaseName() + QLatin1Char('.') + QLatin1String(FormatExtensions[chosen - 1])));
    if (!ExportDlg->Execute(this))
        return;
    // A name without an extension takes the one of the file type chosen in
    // the dialog, which asked about replacing only the name as typed.
    QString name = ExportDlg->FileName();
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.'))) {
        const int index = std::clamp(ExportDlg->FilterIndex(), 1, 3);
        name += QLatin1Char('.') + QLatin1String(FormatExtensions[index - 1]);
        if (QFileInfo::exists(name) &&
            QMessageBox::warning(this, ExportDlg->Title(),
                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(name)),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    ExportListing(name, ExportFormat(name, ExportDlg->FilterIndex()));
}

bool TfrmMain::ExportListing(const QString& FileName, TMIXProfileFormat Format)
{
    const TMIXProfile profile =
        TMIXProfile::Build(FAssembler->Program(), FMachine->Memory(), FMachine->Instructions(), FMachine->Cycles());
    const std::string text = profile.Write(Format);
    try {
        // Written whole or not at all: a failed export never leaves a
        // truncated file in place of an earlier one.
        TFileWriter::WriteFile(FilePathBytes(FileName), text);
        return true;
    } catch (const EFileError& e) {
        ShowErrorBox(QStringLiteral("Cannot export the listing to \"%1\".\n%2")
                         .arg(QDir::toNativeSeparators(FileName), QString::fromLocal8Bit(e.what())));
        return false;
    }
}
