/*
 * Prints equipment records after the user picks which records to print (all, the selection or the
 * filtered rows) and which optional fields. The constructor restores the optional field ticks from
 * the PRINT settings section, and done writes them back on every close. OK prints and then closes.
 * printRecords sets lineHeight, linesPerPage and blocksPerPage, which printListHeader,
 * printRecordBlock and printField rely on. It then lays records out as blocks of lines under a
 * header on each page, with a page count at the foot.
 */
#include "Plugins/Assetbook/TEquipRecPrint.h"

#include "Platform/AnsiText.h"
#include "Platform/Clock.h"
#include "Platform/DateText.h"
#include "Platform/MessageBox.h"
#include "Platform/Printer.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/AssetbookSettings.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// Blank border on every side of the page, in printer units.
constexpr int Margin = 200;
// List items 0 and 1 are fixed; items from here on can be ticked by the user and are saved.
constexpr int FirstOptionalItem = 2;
constexpr int ItemCount = 8;
// Settings keys of items 2 to 7.
constexpr const char *PrintKeys[6] = {"PRINT_DESC", "PRINT_MAKE", "PRINT_MODEL", "PRINT_CUSTOM1", "PRINT_CUSTOM2",
                                      "PRINT_CUSTOM3"};

} // namespace

TEquipRecPrint::TEquipRecPrint(QWidget *owner, const std::vector<TequipRec> *records,
                               const std::vector<std::uint32_t> *rowIndex, const std::vector<std::uint32_t> *selected,
                               const TestProcTitles *testProcTitles)
    : QDialog(owner), records_(*records), rowIndex_(*rowIndex), selected_(*selected), titles_(*testProcTitles)
{
    buildForm();
    const kv::TIniFile ini(assetbook::settingsPath());
    // Each optional item is ticked only when its stored value is "1", and a missing key reads as
    // "1".
    for (int item = FirstOptionalItem; item < ItemCount; ++item)
        cbLstFields->item(item)->setCheckState(
            ini.ReadString("PRINT", PrintKeys[item - FirstOptionalItem], "1") == "1" ? Qt::Checked : Qt::Unchecked);
}

void TEquipRecPrint::buildForm()
{
    setObjectName("TEquipRecPrint");
    setWindowTitle("Print");
    auto *outer = new QVBoxLayout(this);
    radGroupPrint = new QGroupBox("Print Equipment Records", this);
    radGroupPrint->setObjectName("radGroupPrint");
    auto *choice = new QVBoxLayout(radGroupPrint);
    radPrintAll = new QRadioButton("Print All", radGroupPrint);
    radPrintAll->setObjectName("radPrintAll");
    radPrintSelected = new QRadioButton("Print Selected", radGroupPrint);
    radPrintSelected->setObjectName("radPrintSelected");
    radPrintFiltered = new QRadioButton("Print Filtered Results", radGroupPrint);
    radPrintFiltered->setObjectName("radPrintFiltered");
    for (QRadioButton *b : {radPrintAll, radPrintSelected, radPrintFiltered})
        choice->addWidget(b);
    radPrintAll->setChecked(true);
    outer->addWidget(radGroupPrint);

    grpColumns = new QGroupBox("Print Columns", this);
    grpColumns->setObjectName("grpColumns");
    auto *columns = new QVBoxLayout(grpColumns);
    cbLstFields = new QListWidget(grpColumns);
    cbLstFields->setObjectName("cbLstFields");
    cbLstFields->setFlow(QListView::TopToBottom);
    const std::array<std::string, 3> custom = assetbook::loadCustomFieldNames();
    const QString items[ItemCount] = {"Device ID",  "Test Procedure Title",   "Description",
                                      "Manufacturer", "Model",                kv::fromAnsi(custom[0]),
                                      kv::fromAnsi(custom[1]), kv::fromAnsi(custom[2])};
    for (int item = 0; item < ItemCount; ++item) {
        auto *entry = new QListWidgetItem(items[item], cbLstFields);
        // Items 0 and 1 lack ItemIsEnabled, so they stay ticked and the user cannot change them.
        entry->setFlags(item < FirstOptionalItem ? Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        entry->setCheckState(Qt::Checked);
    }
    // Tall enough to show all eight items without scrolling, plus a small border.
    cbLstFields->setMinimumHeight(cbLstFields->sizeHintForRow(0) * ItemCount + 8);
    columns->addWidget(cbLstFields);
    outer->addWidget(grpColumns);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TEquipRecPrint::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TEquipRecPrint::btnCancelClick);
}

bool TEquipRecPrint::ticked(int item) const
{
    return cbLstFields->item(item)->checkState() == Qt::Checked;
}

void TEquipRecPrint::saveFieldChoice()
{
    kv::TIniFile ini(assetbook::settingsPath());
    // Only items 2 to 7 are stored; items 0 and 1 are always ticked.
    for (int item = FirstOptionalItem; item < ItemCount; ++item)
        ini.WriteString("PRINT", PrintKeys[item - FirstOptionalItem], ticked(item) ? "1" : "0");
}

void TEquipRecPrint::done(int result)
{
    saveFieldChoice();
    QDialog::done(result);
}

void TEquipRecPrint::btnOKClick()
{
    // Printing runs while the dialog is up; both OK and Cancel then end with result 1.
    printRecords();
    btnCancelClick();
}

void TEquipRecPrint::btnCancelClick()
{
    done(1);
}

std::vector<std::uint32_t> TEquipRecPrint::positionsToPrint() const
{
    std::vector<std::uint32_t> positions;
    if (radPrintSelected->isChecked()) {
        // Positions are indexes into records_: the caller's selection, the filtered row list, or
        // every index.
        positions = selected_;
    } else if (radPrintFiltered->isChecked()) {
        positions = rowIndex_;
    } else {
        for (std::uint32_t i = 0; i < records_.size(); ++i)
            positions.push_back(i);
    }
    // Positions beyond the record list are dropped. For example, with 10 records a selection of
    // {3, 12} prints only record 3.
    std::erase_if(positions, [this](std::uint32_t p) { return p >= records_.size(); });
    return positions;
}

void TEquipRecPrint::printRecords()
{
    const std::vector<std::uint32_t> positions = positionsToPrint();
    int lines = 3; // record number, device ID, test procedure
    // Each ticked optional field adds one line, so a block is 3 to 9 lines.
    for (int item = FirstOptionalItem; item < ItemCount; ++item)
        lines += ticked(item) ? 1 : 0;

    kv::Printer &printer = kv::currentPrinter();
    try {
        printer.Title = "Equipment Records";
        printer.BeginDoc();
        kv::PrinterCanvas &canvas = printer.Canvas();
        canvas.Font = kv::PrintFont{"Arial", 10, 0};
        // Line spacing is the text height plus 10. Every later method places line l at Margin + l
        // * lineHeight.
        lineHeight = canvas.TextHeight("Wg") + 10;
        const int width = printer.PageWidth();
        const int height = printer.PageHeight();
        // For example, a page height of 6600 and a lineHeight of 50 give (6600 - 400) / 50 = 124
        // lines.
        linesPerPage = (height - 2 * Margin) / lineHeight;
        // A page too short for even one block still prints one block a page.
        blocksPerPage = std::max(1, (linesPerPage - 6) / (lines + 2));
        // Rounds up. Continuing the example, 9-line blocks give (124 - 6) / 11 = 10 blocks a page,
        // so 25 records take 3 pages. With no positions, pages is 0, the loop never runs, and the
        // document is begun and ended with nothing printed.
        const std::size_t pages = (positions.size() + blocksPerPage - 1) / blocksPerPage;

        std::size_t i = 0;
        for (std::size_t page = 1; i < positions.size(); ++page) {
            if (page > 1)
                printer.NewPage();
            int line = 0;
            printListHeader(printer, line);
            for (int block = 0; block < blocksPerPage && i < positions.size(); ++block, ++i) {
                printRecordBlock(printer, line, positions[i]);
                // A rule follows a block only when another block follows on the same page, and it
                // takes one line.
                if (block + 1 < blocksPerPage && i + 1 < positions.size()) {
                    const int y = Margin + line * lineHeight;
                    canvas.MoveTo(Margin, y);
                    canvas.LineTo(width - Margin, y);
                    ++line;
                }
            }
            // The font is set again so that the footer does not depend on the font the last field
            // left.
            canvas.Font = kv::PrintFont{"Arial", 10, 0};
            // The page count sits in the last line above the bottom margin.
            canvas.TextRect(Margin, height - Margin - lineHeight, width - Margin, height - Margin, Margin,
                            height - Margin - lineHeight,
                            "Page " + std::to_string(page) + " of " + std::to_string(pages));
        }
        printer.EndDoc();
    } catch (const std::exception &) {
        // Any std::exception ends the job: the job is aborted if printing had begun, and the user
        // sees one error box.
        if (printer.Printing())
            printer.Abort();
        kv::messageBox("The equipment records could not be printed.", "Print Error", kv::MB_OK | kv::MB_ICONERROR);
    }
}

void TEquipRecPrint::printListHeader(kv::Printer &printer, int &line)
{
    kv::PrinterCanvas &canvas = printer.Canvas();
    const int width = printer.PageWidth();
    // Text line l starts Margin + l * lineHeight from the top of the page.
    const auto top = [this](int l) { return Margin + l * lineHeight; };
    // The product line: three pieces in two styles, centred as one.
    const kv::PrintFont bold{"Arial", 10, kv::fsBold};
    const kv::PrintFont boldItalic{"Arial", 10, kv::fsBold | kv::fsItalic};
    const std::pair<std::string, kv::PrintFont> pieces[3] = {{"KV480 ", bold}, {"Vero ", boldItalic},
                                                              {"Safety Analyzer", bold}};
    int total = 0;
    int widths[3];
    // Each piece is measured in its own font, so the total is the width of the whole line.
    for (int k = 0; k < 3; ++k) {
        canvas.Font = pieces[k].second;
        widths[k] = canvas.TextWidth(pieces[k].first);
        total += widths[k];
    }
    // Left edge that centres the three pieces together.
    int x = (width - total) / 2;
    for (int k = 0; k < 3; ++k) {
        canvas.Font = pieces[k].second;
        // The last piece's box reaches the right margin; the others end at their own width.
        const int right = k < 2 ? x + widths[k] : width - Margin;
        canvas.TextRect(x, top(line), right, top(line) + lineHeight, x, top(line), pieces[k].first);
        x += widths[k];
    }
    canvas.Font = bold;
    // The title and the current date and time, the latter cut to 127 characters, each centred on
    // its own line.
    const std::string texts[2] = {"Equipment Records", kv::longDateTimeText(kv::now()).substr(0, 127)};
    for (int k = 0; k < 2; ++k) {
        const int left = (width - canvas.TextWidth(texts[k])) / 2;
        canvas.TextRect(left, top(line + 1 + k), width - Margin, top(line + 2 + k), left, top(line + 1 + k), texts[k]);
    }
    // Three header lines plus one blank line below them.
    line += 4;
}

void TEquipRecPrint::printRecordBlock(kv::Printer &printer, int &line, std::uint32_t position)
{
    const TequipRec &record = records_[position];
    // Record numbers count from 1, so position 0 prints as 1.
    printField(printer, line++, "Equipment Record No.: ", std::to_string(position + 1));
    // The device ID is always chosen in the field list, so the block names the device.
    printField(printer, line++, "Device ID: ", record.field(0));
    printField(printer, line++, "Test Procedure: ",
               "#" + std::to_string(record.testProcedure()) + " " + testProcTitle(titles_, record.testProcedure()));
    // The captions of the three custom fields come from list items 5 to 7, which hold the user's
    // names.
    const std::string labels[6] = {"Description", "Manufacturer", "Model", kv::toAnsi(cbLstFields->item(5)->text()),
                                   kv::toAnsi(cbLstFields->item(6)->text()), kv::toAnsi(cbLstFields->item(7)->text())};
    // Label k prints record field k + 1; field 0 is the device ID printed above.
    const int fields[6] = {1, 2, 3, 4, 5, 6};
    // Only ticked fields print, each on the next line, which keeps the block at the size
    // printRecords counted.
    for (int k = 0; k < 6; ++k)
        if (ticked(FirstOptionalItem + k))
            printField(printer, line++, labels[k] + ": ", record.field(fields[k]));
}

void TEquipRecPrint::printField(kv::Printer &printer, int line, const std::string &label, const std::string &value)
{
    kv::PrinterCanvas &canvas = printer.Canvas();
    const int top = Margin + line * lineHeight;
    canvas.Font = kv::PrintFont{"Arial", 10, kv::fsBold};
    const int labelWidth = canvas.TextWidth(label);
    // The label is bold and boxed to its own width. The value follows it in regular weight,
    // clipped at the right margin.
    canvas.TextRect(Margin, top, Margin + labelWidth, top + lineHeight, Margin, top, label);
    canvas.Font = kv::PrintFont{"Arial", 10, 0};
    canvas.TextRect(Margin + labelWidth, top, printer.PageWidth() - Margin, top + lineHeight, Margin + labelWidth, top,
                    value);
}
