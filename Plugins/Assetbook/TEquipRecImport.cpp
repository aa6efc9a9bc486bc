/*
 * Maps the columns of a delimited file onto equipment record fields and runs the import. The
 * constructor reads the file up to the start row and splits that row into previewFields. It then
 * fills one combo per field with <None> plus one choice per column, restoring the last saved
 * choices. Each combo change updates that field's preview and the Import button. Import hands the
 * chosen column numbers to CsvImportRun, answers its duplicate, step and cancel callbacks with a
 * duplicate dialog and a progress window, and then replaces the caller's record list. Every close
 * goes through done, and the outcome reaches the caller through the result pointer.
 */
#include "Plugins/Assetbook/TEquipRecImport.h"

#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/AssetbookSettings.h"
#include "Plugins/Assetbook/TEquipRecImportDup.h"
#include "Plugins/Assetbook/TImportProgress.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Settings keys of the mapped fields, in CsvField order.
constexpr const char *ColumnKeys[CsvFieldCount] = {"DeviceID", "Desc", "Make", "Model", "Custom1", "Custom2", "Custom3",
                                                   "TestProc"};
// Object names of the combos and of the preview labels, indexed by CsvField in the same order as
// ColumnKeys.
constexpr const char *ComboNames[CsvFieldCount] = {"cbDeviceID", "cbDesc",    "cbMake",    "cbModel",
                                                   "cbCustom1",  "cbCustom2", "cbCustom3", "cbTestProc"};
constexpr const char *PreviewNames[CsvFieldCount] = {"EditDeviceID", "EditDesc",    "EditMake",    "EditModel",
                                                     "EditCustom1",  "EditCustom2", "EditCustom3", "EditTestProc"};
// fillColumnChoices shows at most this many characters of the Device ID preview.
constexpr std::size_t DeviceIdPreviewLength = 17;
// Style of the warning boxes that finishRun shows after a run.
constexpr unsigned WarningBox = kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL;

} // namespace

TEquipRecImport::TEquipRecImport(QWidget *owner, const CsvImportOptions &options, std::vector<TequipRec> *records,
                                 int *result)
    : QDialog(owner), options(options), records_(records), result_(result)
{
    *result_ = 1; // closed by its close box: as Cancel
    buildForm();
    // Entry 0 is the empty preview of the <None> choice, so combo index i reads previewFields[i]
    // for column i.
    previewFields.assign(1, std::string());
    CsvLineReader reader(options.fileName);
    bool cut = false;
    std::string line;
    int reads = 0;
    // Reads rows until it reaches the start row. With startRow 3 the loop reads three lines and
    // line holds row 3. A file with fewer rows stops at its end with reads below startRow.
    while (reader.isOpen() && !reader.atEnd() && reads < options.startRow) {
        line = reader.next(cut);
        ++reads;
    }
    fileStatus = reader.status();
    // A start row is split only if it was actually reached on an open file. Otherwise columnCount
    // stays 0 and every combo offers only <None>.
    if (reads == options.startRow && fileStatus == kv::DataFileReader::Status::Open)
        columnCount = splitLine(line, options.delimiter, options.quotes, previewFields);
    // A count of 1 gives "Found 1 column" and a count of 3 gives "Found 3 columns".
    LabelNumOfColumns->setText(QString("Found %1 column%2").arg(columnCount).arg(columnCount == 1 ? "" : "s"));
    loadColumnMap();
    fillColumnChoices();
    // The combos are connected only after fillColumnChoices. Setting the restored indices
    // therefore fires no cbChange, and the Device ID preview keeps its cut.
    for (int field = 0; field < CsvFieldCount; ++field)
        connect(combos[static_cast<std::size_t>(field)], &QComboBox::currentIndexChanged, this, [this, field] { cbChange(field); });
    // Sets the Import button from the restored Device ID choice.
    enableImport();
}

TEquipRecImport::~TEquipRecImport() = default;

bool TEquipRecImport::fileRead() const
{
    return fileStatus == kv::DataFileReader::Status::Open;
}

void TEquipRecImport::showUnreadFile() const
{
    const std::string &name = options.fileName;
    std::string text;
    // Missing and NotAFile get their own wording; every other status falls through to the general
    // read failure.
    switch (fileStatus) {
    case kv::DataFileReader::Status::Missing:
        text = "The file\n" + name + "\nwas not found.";
        break;
    case kv::DataFileReader::Status::NotAFile:
        text = name + "\nis not a file: it is a folder, a pipe or a device.";
        break;
    default:
        text = "The file\n" + name + "\ncould not be read. You may not have the right to read it,\nor the disk could "
               "not be read.";
        break;
    }
    // The closing line sends the user back to the options dialog, which stays up when this one is
    // not shown.
    kv::messageBox(text + "\n\nChoose the file to import.", "Import Equipment Records",
                   kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
}

void TEquipRecImport::buildForm()
{
    setObjectName("TEquipRecImport");
    setWindowTitle("Import Equipment Records");
    auto *outer = new QVBoxLayout(this);
    LabelInstruction = new QLabel("Select a Column Number to associate it with a Field Name. A Column Number must be "
                                  "chosen for Device ID before importing can begin.",
                                  this);
    LabelInstruction->setObjectName("LabelInstruction");
    LabelInstruction->setWordWrap(true);
    outer->addWidget(LabelInstruction);
    LabelNumOfColumns = new QLabel(this);
    LabelNumOfColumns->setObjectName("LabelNumOfColumns");
    outer->addWidget(LabelNumOfColumns);

    // Row 0 holds the three headings. Field f takes row f + 1, with its label, combo and preview
    // in columns 0 to 2.
    auto *grid = new QGridLayout;
    const char *headings[3] = {"Field Name", "Column Number", "Field Preview"};
    for (int c = 0; c < 3; ++c) {
        auto *heading = new QLabel(headings[c], this);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, c);
    }
    // The three custom field captions come from the settings, so the labels carry the user's names
    // for Custom1 to Custom3.
    const std::array<std::string, 3> custom = assetbook::loadCustomFieldNames();
    const QString names[CsvFieldCount] = {"Device ID", "Device Description", "Manufacturer",    "Model",
                                          kv::fromAnsi(custom[0]), kv::fromAnsi(custom[1]), kv::fromAnsi(custom[2]),
                                          "Test Procedure Number"};
    for (int field = 0; field < CsvFieldCount; ++field) {
        const auto f = static_cast<std::size_t>(field);
        labels[f] = new QLabel(names[field], this);
        combos[f] = new QComboBox(this);
        combos[f]->setObjectName(ComboNames[field]);
        previews[f] = new QLabel(this);
        previews[f]->setObjectName(PreviewNames[field]);
        // Plain text, so file content that looks like markup is shown as it is.
        previews[f]->setTextFormat(Qt::PlainText);
        previews[f]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Wide enough for about 24 characters, whatever the file holds.
        previews[f]->setMinimumWidth(previews[f]->fontMetrics().horizontalAdvance(QString(24, 'x')));
        grid->addWidget(labels[f], field + 1, 0);
        grid->addWidget(combos[f], field + 1, 1);
        grid->addWidget(previews[f], field + 1, 2);
    }
    labels[CsvCustom1]->setObjectName("LabelCustom1");
    labels[CsvCustom2]->setObjectName("LabelCustom2");
    labels[CsvCustom3]->setObjectName("LabelCustom3");
    outer->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnBack = new QPushButton("Back", this);
    BtnBack->setObjectName("BtnBack");
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnImport = new QPushButton("Import", this);
    BtnImport->setObjectName("BtnImport");
    // Starts disabled; enableImport turns it on once a Device ID column with a value is chosen.
    BtnImport->setEnabled(false);
    for (QPushButton *b : {BtnBack, BtnCancel, BtnImport}) {
        // Keeps these buttons from becoming the default button that Enter would press.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(BtnBack, &QPushButton::clicked, this, &TEquipRecImport::BtnBackClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TEquipRecImport::BtnCancelClick);
    connect(BtnImport, &QPushButton::clicked, this, &TEquipRecImport::BtnImportClick);
}

void TEquipRecImport::loadColumnMap()
{
    // The 0 passed to readImportNumber is its fallback, which selects <None>.
    const kv::TIniFile ini(assetbook::settingsPath());
    for (int field = 0; field < CsvFieldCount; ++field)
        columnMap[static_cast<std::size_t>(field)] = assetbook::readImportNumber(ini, ColumnKeys[field], 0);
}

void TEquipRecImport::fillColumnChoices()
{
    for (int field = 0; field < CsvFieldCount; ++field) {
        const auto f = static_cast<std::size_t>(field);
        QComboBox *combo = combos[f];
        // Clearing and refilling makes the choices match the current columnCount.
        combo->clear();
        combo->addItem("<None>");
        for (int i = 1; i <= columnCount; ++i)
            combo->addItem(QString("Column %1").arg(i));
        // A saved column that is negative or past this file's columns falls back to <None>. For
        // example, a saved 5 with 3 columns shows <None>.
        const int chosen = columnMap[f] >= 0 && columnMap[f] <= columnCount ? columnMap[f] : 0;
        combo->setCurrentIndex(chosen);
        std::string preview = previewFields[static_cast<std::size_t>(chosen)];
        // Only the Device ID preview is cut, to its first DeviceIdPreviewLength characters.
        if (field == CsvDeviceId)
            preview = preview.substr(0, DeviceIdPreviewLength);
        previews[f]->setText(kv::fromAnsi(preview));
    }
}

void TEquipRecImport::saveColumnMap()
{
    kv::TIniFile ini(assetbook::settingsPath());
    // Writes each combo's current index, the same numbering that loadColumnMap reads back next
    // time.
    for (int field = 0; field < CsvFieldCount; ++field)
        ini.WriteString("Import", ColumnKeys[field], std::to_string(combos[static_cast<std::size_t>(field)]->currentIndex()));
}

void TEquipRecImport::done(int result)
{
    saveColumnMap();
    QDialog::done(result);
}

void TEquipRecImport::cbChange(int field)
{
    const auto f = static_cast<std::size_t>(field);
    const int index = combos[f]->currentIndex();
    // An index of -1 (an emptied combo) or one past previewFields leaves the preview as it was.
    // Here the full column text is shown, Device ID included.
    if (index >= 0 && static_cast<std::size_t>(index) < previewFields.size())
        previews[f]->setText(kv::fromAnsi(previewFields[static_cast<std::size_t>(index)]));
    enableImport();
}

void TEquipRecImport::enableImport()
{
    // Import needs a Device ID column and a non-empty value for it in the start row, as its
    // preview shows it.
    BtnImport->setEnabled(combos[CsvDeviceId]->currentIndex() > 0 && !previews[CsvDeviceId]->text().isEmpty());
}

void TEquipRecImport::BtnBackClick()
{
    *result_ = 2;
    // The options dialog reads the outcome from result_, not from this modal result.
    done(1);
}

void TEquipRecImport::BtnCancelClick()
{
    *result_ = 1;
    done(2);
}

void TEquipRecImport::BtnImportClick()
{
    // The dialog stays up but takes no input while the run goes on (hiding it would end its loop).
    setEnabled(false);
    // One entry per field, holding the combo index: 0 for <None> and i for column i.
    std::array<int, CsvFieldCount> columns{};
    for (int field = 0; field < CsvFieldCount; ++field)
        columns[static_cast<std::size_t>(field)] = combos[static_cast<std::size_t>(field)]->currentIndex();

    // A window of this (modal) dialog's own: any other window would be blocked by it, and its Cancel
    // could not be clicked.
    auto progress = std::make_unique<TImportProgress>(this, static_cast<int>(EquipRecordLimit));
    progress->show();
    CsvImportRun run;
    // Called for a device ID the run has already taken. The dialog may rewrite deviceId in place
    // on Rename, and the lambda returns true unless Skip was pressed.
    run.duplicate = [this](std::string &deviceId) {
        int skip = 0;
        TEquipRecImportDup dialog(this, deviceId, skip);
        kv::showModal(dialog); // closed any other way: the same ID is asked again
        return skip == 0;
    };
    // Advances the progress bar once for each step the run reports.
    run.step = [&progress] { progress->stepIt(); };
    // Pending events are processed between steps so that a Cancel click on the progress window is
    // seen, then that state is reported.
    run.cancelled = [&progress] {
        QApplication::processEvents();
        return progress->isCancelled();
    };
    // The run uses the options this dialog was opened with, the chosen columns and the column
    // count found in the start row.
    const CsvImportOutcome outcome = run.run(options, columns, columnCount);
    // Lets the progress window repaint and handle events left over from the run before the outcome
    // is shown.
    QApplication::processEvents();

    // There are four endings: file not opened, cancelled, no records, or records taken. Only the
    // last changes the caller's list.
    if (!outcome.opened) {
        progress->hide();
        kv::messageBox("The import file could not be opened.\nThe equipment list was not changed.", "Import Canceled",
                       kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
    } else if (outcome.cancelled) {
        kv::messageBox("Import not finished. Operation canceled.", "Import Canceled",
                       kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
    } else if (outcome.records.empty()) {
        // Nothing was taken: the list stays as it was.
        progress->showFinished("No equipment records were found in the file.\nThe equipment list was not changed.");
        waitForOk(*progress);
    } else {
        finishRun(outcome);
        progress->showFinished();
        waitForOk(*progress);
    }
    // Destroys the progress window before this dialog, its parent, closes.
    progress.reset();
    *result_ = 0;
    // result_ is 0 on every path here, cancelled and failed runs included, so the options dialog
    // then closes with result 1.
    done(1);
}

void TEquipRecImport::waitForOk(TImportProgress &progress)
{
    // Shown again, so that it becomes modal: a window already shown keeps the modality it had.
    progress.hide();
    kv::showModal(progress);
}

void TEquipRecImport::finishRun(const CsvImportOutcome &outcome)
{
    // Each condition shows its own box, one after another. The caller's list is then replaced by a
    // copy of outcome.records.
    if (outcome.moreThanLimit)
        kv::messageBox("More than 18432 equipment records were found.\nOnly the first 18432 records were imported.",
                       "Equipment records exceeded", WarningBox);
    if (outcome.malformed)
        kv::messageBox("Some data did not have the correct number of fields\nas specified. Some equipment record data "
                       "may be malformed.",
                       "Malformed Equipment Records", WarningBox);
    if (outcome.truncated)
        kv::messageBox("One or more Device IDs were truncated\nbecause they exceeded 17 characters in length.",
                       "Device IDs Truncated", WarningBox);
    *records_ = outcome.records;
}
