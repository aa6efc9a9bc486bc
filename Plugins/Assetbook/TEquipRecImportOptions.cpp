/*
 * Collects the import file, delimiter, start row and quotes flag, restoring them from the Import
 * section of the settings and writing them back on every close. Continue stays disabled until the
 * file exists and, for the Other delimiter, until a character is typed. Continue then builds
 * CsvImportOptions and opens the column mapping dialog over this one. That dialog's result decides
 * whether this one closes or stays up for Back or an unreadable file.
 */
#include "Plugins/Assetbook/TEquipRecImportOptions.h"

#include "Platform/AnsiText.h"
#include "Platform/DialogFolder.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/AssetbookSettings.h"
#include "Plugins/Assetbook/TEquipRecImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Index of "Other" in the delimiter combo, the one choice that takes its character from
// EditDelimiter.
constexpr int OtherDelimiter = 5;

} // namespace

TEquipRecImportOptions::TEquipRecImportOptions(QWidget *owner, std::vector<TequipRec> *records)
    : QDialog(owner), records_(records)
{
    buildForm();
    const kv::TIniFile ini(assetbook::settingsPath());
    EditFilename->setText(kv::fromAnsi(ini.ReadString("Import", "Filename", "")));
    const int delimiter = assetbook::readImportNumber(ini, "Delimiter", 0);
    // A stored index outside 0 to 5 leaves no choice selected (-1), which delimiterChar turns into
    // a comma.
    ComboBoxDelimiter->setCurrentIndex(delimiter >= 0 && delimiter <= OtherDelimiter ? delimiter : -1);
    EditDelimiter->setText(kv::fromAnsi(ini.ReadString("Import", "UserDelimiter", "")));
    // The spin box keeps the value within its range of 1 to 100.
    SpinEditStartRow->setValue(assetbook::readImportNumber(ini, "StartRow", 1));
    // Only a stored 1 ticks the box.
    CheckBoxQuotes->setChecked(assetbook::readImportNumber(ini, "Quotes", 0) == 1);
    connect(EditFilename, &QLineEdit::textChanged, this, &TEquipRecImportOptions::EnableBtnContinue);
    connect(ComboBoxDelimiter, &QComboBox::currentIndexChanged, this, &TEquipRecImportOptions::EnableBtnContinue);
    connect(EditDelimiter, &QLineEdit::textChanged, this, &TEquipRecImportOptions::EnableBtnContinue);
    connect(BtnBrowse, &QPushButton::clicked, this, &TEquipRecImportOptions::BtnBrowseClick);
    connect(BtnContinue, &QPushButton::clicked, this, &TEquipRecImportOptions::BtnContinueClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TEquipRecImportOptions::BtnCancelClick);
    // Sets the Continue button and shows or hides EditDelimiter for the restored choice.
    EnableBtnContinue();
}

void TEquipRecImportOptions::buildForm()
{
    setObjectName("TEquipRecImportOptions");
    setWindowTitle("Import Equipment Records");
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel("Filename:", this), 0, 0);
    EditFilename = new QLineEdit(this);
    EditFilename->setObjectName("EditFilename");
    EditFilename->setMinimumWidth(EditFilename->fontMetrics().horizontalAdvance(QString(40, 'x')));
    grid->addWidget(EditFilename, 0, 1);
    BtnBrowse = new QPushButton("Browse...", this);
    BtnBrowse->setObjectName("BtnBrowse");
    grid->addWidget(BtnBrowse, 0, 2);
    grid->addWidget(new QLabel("Delimiter:", this), 1, 0);
    auto *delimiterRow = new QHBoxLayout;
    ComboBoxDelimiter = new QComboBox(this);
    ComboBoxDelimiter->setObjectName("ComboBoxDelimiter");
    ComboBoxDelimiter->addItems({"Comma", "Space", "Tab", "Vertical Pipe", "Semi-Colon", "Other"});
    delimiterRow->addWidget(ComboBoxDelimiter);
    EditDelimiter = new QLineEdit(this);
    EditDelimiter->setObjectName("EditDelimiter");
    // A single character, the one that delimiterChar takes for Other.
    EditDelimiter->setMaxLength(1);
    EditDelimiter->setFixedWidth(EditDelimiter->fontMetrics().horizontalAdvance("WW") + 16);
    delimiterRow->addWidget(EditDelimiter);
    delimiterRow->addStretch();
    grid->addLayout(delimiterRow, 1, 1);
    grid->addWidget(new QLabel("Start import at row:", this), 2, 0);
    SpinEditStartRow = new QSpinBox(this);
    SpinEditStartRow->setObjectName("SpinEditStartRow");
    SpinEditStartRow->setRange(1, 100);
    SpinEditStartRow->setValue(1);
    grid->addWidget(SpinEditStartRow, 2, 1, Qt::AlignLeft);
    outer->addLayout(grid);
    CheckBoxQuotes = new QCheckBox("Fields are surrounded by quotes (\"...\").", this);
    CheckBoxQuotes->setObjectName("CheckBoxQuotes");
    outer->addWidget(CheckBoxQuotes);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    BtnContinue = new QPushButton("Continue", this);
    BtnContinue->setObjectName("BtnContinue");
    BtnContinue->setEnabled(false);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnContinue);
    outer->addLayout(buttons);
}

char TEquipRecImportOptions::delimiterChar(int index) const
{
    switch (index) {
    case 1: return ' ';
    case 2: return '\t';
    case 3: return '|';
    case 4: return ';';
    case OtherDelimiter: {
        const std::string text = kv::toAnsi(EditDelimiter->text());
        // Only the first character of the converted text counts; empty text gives a comma.
        return text.empty() ? ',' : text[0];
    }
    default: return ',';
    }
}

void TEquipRecImportOptions::BtnBrowseClick()
{
    // Starts in the place that kv::dialogStartPath derives from the current file name, and lets
    // only existing files be chosen.
    QFileDialog dialog(this, QString(), kv::dialogStartPath(EditFilename->text()),
                       "Comma Separated Value files (*.csv *.CSV);;All files (*)");
    dialog.setObjectName("OpenDialog");
    dialog.setDefaultSuffix("csv");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The edit changes only when the dialog was accepted with a file.
    if (kv::showModal(dialog) == kv::mrOk && !dialog.selectedFiles().isEmpty())
        EditFilename->setText(dialog.selectedFiles().first());
}

void TEquipRecImportOptions::EnableBtnContinue()
{
    const bool other = ComboBoxDelimiter->currentIndex() == OtherDelimiter;
    // The character edit is visible only while Other is chosen.
    EditDelimiter->setVisible(other);
    const std::string file = kv::toAnsi(EditFilename->text());
    // An existing file with Comma chosen enables Continue, while Other with an empty edit disables
    // it.
    BtnContinue->setEnabled(!file.empty() && kv::fileExists(file) && !(other && EditDelimiter->text().isEmpty()));
}

void TEquipRecImportOptions::BtnContinueClick()
{
    // The mapping dialog stands over this one; hiding this one would end its modal loop.
    int result = 0;
    // Built fresh from the controls each time; for example, choosing Tab gives a delimiter of
    // '\t'.
    CsvImportOptions options;
    options.fileName = kv::toAnsi(EditFilename->text());
    options.delimiter = delimiterChar(ComboBoxDelimiter->currentIndex());
    options.startRow = SpinEditStartRow->value();
    options.quotes = CheckBoxQuotes->isChecked();
    {
        // The mapping dialog lives in this block, so it is destroyed before this dialog's done
        // runs.
        TEquipRecImport mapping(this, options, records_, &result);
        // An unreadable file shows its message and leaves this dialog open. The mapping dialog
        // then goes away without done, so no column choices are written.
        if (!mapping.fileRead()) {
            mapping.showUnreadFile();
            return; // this dialog again, for another file
        }
        // Its modal result is not used; result, written through the pointer, carries the outcome.
        kv::showModal(mapping);
    }
    if (result == 2)
        return; // Back: this dialog again, as it was
    // A result of 0 (an import ran) closes with 1, and 1 (Cancel or the close box) closes with 2.
    done(result == 0 ? 1 : 2);
}

void TEquipRecImportOptions::BtnCancelClick()
{
    // Cancel ends with 2, the same result as a cancelled mapping.
    done(2);
}

void TEquipRecImportOptions::done(int result)
{
    kv::TIniFile ini(assetbook::settingsPath());
    ini.WriteString("Import", "Filename", kv::toAnsi(EditFilename->text()));
    // The combo index is written as it is, -1 included, and the constructor reads it back.
    ini.WriteString("Import", "Delimiter", std::to_string(ComboBoxDelimiter->currentIndex()));
    ini.WriteString("Import", "UserDelimiter", kv::toAnsi(EditDelimiter->text()));
    ini.WriteString("Import", "StartRow", std::to_string(SpinEditStartRow->value()));
    ini.WriteString("Import", "Quotes", CheckBoxQuotes->isChecked() ? "1" : "0");
    QDialog::done(result);
}
