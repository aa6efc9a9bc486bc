#include "Plugins/Limitplan/TLimitplanFrame.h"

#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "INSTR/FrameParts.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Plugins/Limitplan/LimitPages.h"
#include "Plugins/Limitplan/LimitsFile.h"
#include "Plugins/Limitplan/RowTitleLabel.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using limitplan::LimitCell;
using limitplan::LimitPage;
using limitplan::LimitRow;

namespace {

constexpr unsigned QuestionBox = kv::MB_YESNO | kv::MB_ICONEXCLAMATION;
constexpr unsigned FileErrorBox = kv::MB_OK | kv::MB_ICONSTOP;

// The grid of a page: row texts, column caption, first box (or one value), its unit, d.c. box,
// "uA DC", the earlier edition's value.
enum Column { TextColumn = 0, CaptionColumn, FirstColumn, UnitColumn, SecondColumn, DcColumn, EditionColumn };

// Named after the start of its text.
template <typename Label = QLabel> Label *label(QWidget *page, const QString &text)
{
    auto *l = new Label(text, page);
    l->setObjectName("lbl" + text.left(12).remove(' '));
    return l;
}

// Row texts, conditions and notes wrap, so that a page fits the frame's width without scrolling
// sideways.
QLabel *wrappedLabel(QWidget *page, const QString &text)
{
    QLabel *l = label(page, text);
    l->setWordWrap(true);
    return l;
}

QLabel *noteLabel(QWidget *page, const char *text)
{
    QLabel *l = wrappedLabel(page, kv::fromAnsi(text));
    QFont font = l->font();
    font.setItalic(true);
    l->setFont(font);
    return l;
}

const char *unitWord(TUnitType unit)
{
    return unit == utMegohm ? "Megohm" : "milliohm";
}

} // namespace

TLimitplanFrame::TLimitplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner), hostInfo_(hostInfo), hostPaths_(hostPaths), unsaved_(hostInfo)
{
    setObjectName("LimitplanFrame");
    // Entries without a box keep sound values until a file or the analyzer gives others.
    defaultTables = limitplan::defaultLimitTables();
    currentTables = defaultTables;
    buildForm();
    initLimitBoxes();
    loadLimits();
}

TLimitplanFrame::~TLimitplanFrame() = default;

void TLimitplanFrame::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    PageControlLimits = new QTabWidget(this);
    PageControlLimits->setObjectName("PageControlLimits");
    layout->addWidget(PageControlLimits, 1);
    for (int page = 0; page < static_cast<int>(LimitTableCount); ++page) {
        auto *scroll = new QScrollArea(PageControlLimits);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        QWidget *sheet = buildPage(page);
        scroll->setWidget(sheet);
        pages.push_back(sheet);
        PageControlLimits->addTab(scroll, limitplan::limitPages()[page].caption);
    }
    buildButtons();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {btnUpload, btnDownload, btnDefaultSettings, btnUndo, btnHelp, btnExit})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    buildPopupMenu();
}

QWidget *TLimitplanFrame::buildPage(int page)
{
    const LimitPage &spec = limitplan::limitPages()[page];
    auto *sheet = new QWidget;
    sheet->setObjectName(spec.sheetName);
    auto *grid = new QGridLayout(sheet);
    grid->setVerticalSpacing(2);
    int row = 0;

    QLabel *title = label(sheet, spec.title);
    title->setObjectName("lblTitle");
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    grid->addWidget(title, row++, TextColumn, 1, EditionColumn + 1);
    if (page == ltIEC60601) {
        // The note reaches over the "uA DC" column, so that the earlier edition's column is only as
        // wide as its values and leaves the row titles the room to keep to two lines.
        grid->addWidget(label(sheet, "DEFAULT: EDITION 3"), row, FirstColumn, 1, 3, Qt::AlignCenter);
        grid->addWidget(wrappedLabel(sheet, "NOTE: EDITION 2 Values"), row++, DcColumn, 1, 2);
    }

    // Wide enough for the longest value a limit can show (6553.5, 65535) with a margin.
    const int boxWidth = QFontMetrics(font()).horizontalAdvance("00000.0") + 14;
    const auto addBox = [&](int index, int gridRow, int column) {
        auto *box = new TSafetyLimitsEdit(sheet);
        box->setObjectName(QString::fromStdString(limitplan::boxName(spec.boxPrefix, index)));
        box->setLimitType(static_cast<TLimitType>(index));
        box->setFixedWidth(boxWidth);
        connectBox(box);
        grid->addWidget(box, gridRow, column);
    };

    for (const LimitRow &limitRow : spec.rows) {
        const int first = row;
        grid->addWidget(label<RowTitleLabel>(sheet, kv::fromAnsi(limitRow.title)), first, TextColumn);
        const bool hasNote = *limitRow.note != '\0';
        if (hasNote)
            grid->addWidget(noteLabel(sheet, limitRow.note), first + 1, TextColumn, Qt::AlignTop);
        for (std::size_t i = 0; i < limitRow.cells.size(); ++i) {
            const LimitCell &cell = limitRow.cells[i];
            const int at = first + static_cast<int>(i);
            if (*cell.caption)
                grid->addWidget(label(sheet, cell.caption), at, CaptionColumn);
            if (cell.first < 0) {
                grid->addWidget(label(sheet, "N/A"), at, SecondColumn, Qt::AlignCenter);
            } else if (limitplan::unitOfEntry(cell.first) != utMicroamp) {
                addBox(cell.first, at, FirstColumn);
                grid->addWidget(label(sheet, unitWord(limitplan::unitOfEntry(cell.first))), at, UnitColumn);
            } else if (cell.second >= 0) {
                addBox(cell.first, at, FirstColumn);
                grid->addWidget(label(sheet, "uA RMS"), at, UnitColumn);
                addBox(cell.second, at, SecondColumn);
                grid->addWidget(label(sheet, "uA DC"), at, DcColumn);
            } else {
                // One value for both: the box stands between the two units.
                grid->addWidget(label(sheet, "uA RMS"), at, UnitColumn);
                addBox(cell.first, at, SecondColumn);
                grid->addWidget(label(sheet, "uA DC"), at, DcColumn);
            }
        }
        if (*limitRow.edition2)
            grid->addWidget(label(sheet, limitRow.edition2), first, EditionColumn);
        row = first + std::max(static_cast<int>(limitRow.cells.size()), hasNote ? 2 : 1);
        grid->setRowMinimumHeight(row++, 6);
    }
    grid->setColumnStretch(TextColumn, 1);
    grid->setRowStretch(row, 1);
    return sheet;
}

void TLimitplanFrame::buildButtons()
{
    const auto button = [this](const char *name, const char *caption, void (TLimitplanFrame::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnUpload = button("btnUpload", "Upload\nTo KV480", &TLimitplanFrame::btnUploadClick);
    btnDownload = button("btnDownload", "Download\nFrom KV480", &TLimitplanFrame::btnDownloadClick);
    btnDefaultSettings = button("btnDefaultSettings", "Set All\nTo Default", &TLimitplanFrame::btnDefaultSettingsClick);
    btnUndo = button("btnUndo", "Revert All", &TLimitplanFrame::btnUndoClick);
    btnHelp = button("btnHelp", "Help", &TLimitplanFrame::btnHelpClick);
    btnExit = button("btnExit", "Return To\nMain Window", &TLimitplanFrame::btnExitClick);
    // All six as tall as the two-line ones.
    const int height = btnUpload->sizeHint().height();
    for (QPushButton *b : {btnUpload, btnDownload, btnDefaultSettings, btnUndo, btnHelp, btnExit})
        b->setMinimumHeight(height);
}

void TLimitplanFrame::buildPopupMenu()
{
    PopupMenuEdit = new QMenu(this);
    PopupMenuEdit->setObjectName("PopupMenuEdit");
    const auto item = [this](const char *name, const char *caption, void (TLimitplanFrame::*handler)()) {
        QAction *action = PopupMenuEdit->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    pmUndo = item("pmUndo", "&Undo", &TLimitplanFrame::pmUndoClick);
    pmSetDefaultLimit = item("pmSetDefaultLimit", "&Set Default Limit", &TLimitplanFrame::pmSetDefaultLimitClick);
    pmRevert = item("pmRevert", "&Revert", &TLimitplanFrame::pmRevertClick);
    PopupMenuEdit->addSeparator();
    pmCut = item("pmCut", "Cu&t", &TLimitplanFrame::pmCutClick);
    pmCopy = item("pmCopy", "&Copy", &TLimitplanFrame::pmCopyClick);
    pmPaste = item("pmPaste", "&Paste", &TLimitplanFrame::pmPasteClick);
    pmDelete = item("pmDelete", "&Delete", &TLimitplanFrame::pmDeleteClick);
    PopupMenuEdit->addSeparator();
    pmSelectAll = item("pmSelectAll", "Select &All", &TLimitplanFrame::pmSelectAllClick);
}

void TLimitplanFrame::connectBox(TSafetyLimitsEdit *box)
{
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint &at) {
        PopupMenuEditPopup(box);
        PopupMenuEdit->popup(box->mapToGlobal(at));
    });
    connect(box, &QLineEdit::textEdited, this, [this] { unsaved_.raise(); });
}

std::vector<TSafetyLimitsEdit *> TLimitplanFrame::pageBoxes(int page) const
{
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return {};
    const QList<TSafetyLimitsEdit *> boxes = pages[page]->findChildren<TSafetyLimitsEdit *>(Qt::FindDirectChildrenOnly);
    return {boxes.begin(), boxes.end()};
}

void TLimitplanFrame::refreshFrame()
{
    initLimitBoxes();
    loadLimits();
}

void TLimitplanFrame::initLimitBoxes()
{
    for (int page = 0; page < static_cast<int>(pages.size()); ++page)
        for (TSafetyLimitsEdit *box : pageBoxes(page))
            box->init(static_cast<TLimitTableType>(page), box->getLimitType(), limitplan::unitOfEntry(box->getLimitType()));
    defaultTables = limitplan::defaultLimitTables();
    for (int page = 0; page < static_cast<int>(pages.size()); ++page)
        for (TSafetyLimitsEdit *box : pageBoxes(page))
            box->setDefault(&defaultTables[box->getTableType()]);
}

void TLimitplanFrame::loadLimits()
{
    // What the boxes show next is what the file holds (or would hold): nothing is unsaved.
    unsaved_.lower();
    const limitplan::LimitsFileRead result = readLimitsFile();
    showTables(result == limitplan::LimitsFileRead::Missing ? defaultTables : currentTables);
    // The shown values become the current tables and what each box's Revert restores; taking a
    // shown table back gives the same numbers.
    saveAllPages();
}

limitplan::LimitsFileRead TLimitplanFrame::readLimitsFile()
{
    const std::string path = limitplan::limitsFilePath();
    const limitplan::LimitsFileRead result = limitplan::readLimitsFile(path, currentTables);
    if (result == limitplan::LimitsFileRead::Unreadable)
        kv::messageBox("The safety limits file could not be read.", "File Error", FileErrorBox);
    // Bytes past the five tables are none of the analyzer's, but they are the user's: such a file is
    // kept like one that could not be read.
    const int code = result == limitplan::LimitsFileRead::Read      ? 0
                   : result == limitplan::LimitsFileRead::Missing ? 2
                                                                  : 1;
    limitsFile_.read(code, path);
    return result;
}

bool TLimitplanFrame::writeLimitsFile()
{
    // A file that could not be read is not replaced by values nobody chose.
    if (!limitsFile_.mayWrite(unsaved_.raised()))
        return true;
    if (!limitsFile_.keepBeforeWrite() || !limitplan::writeLimitsFile(limitplan::limitsFilePath(), currentTables)) {
        limitsFile_.writeFailed();
        kv::messageBox("The safety limits file could not be written.", "File Error", FileErrorBox);
        return false;
    }
    limitsFile_.take();
    unsaved_.lower();
    return true;
}

void TLimitplanFrame::showTablePage(int page, const LimitTables &tables)
{
    if (page < 0 || page >= static_cast<int>(tables.size()))
        return;
    for (TSafetyLimitsEdit *box : pageBoxes(page))
        box->setText(&tables[page]);
}

void TLimitplanFrame::showTables(const LimitTables &tables)
{
    for (int page = 0; page < static_cast<int>(LimitTableCount); ++page)
        showTablePage(page, tables);
}

void TLimitplanFrame::savePage(int page)
{
    if (page < 0 || page >= static_cast<int>(currentTables.size()))
        return;
    for (TSafetyLimitsEdit *box : pageBoxes(page))
        box->save(&currentTables[page]);
}

void TLimitplanFrame::saveAllPages()
{
    for (int page = 0; page < static_cast<int>(LimitTableCount); ++page)
        savePage(page);
}

void TLimitplanFrame::btnDefaultSettingsClick()
{
    if (kv::messageBox("Default safety limits will replace existing values.\nAre you sure you want to set all to "
                       "default?",
                       "Set All To Default?", QuestionBox) != kv::IDYES)
        return;
    showTablePage(PageControlLimits->currentIndex(), defaultTables);
    unsaved_.raise();
}

void TLimitplanFrame::btnUndoClick()
{
    if (kv::messageBox("Last saved safety limits will replace existing values.\nAre you sure you want to revert all?",
                       "Revert All?", QuestionBox) != kv::IDYES)
        return;
    showTablePage(PageControlLimits->currentIndex(), currentTables);
    unsaved_.raise();
}

void TLimitplanFrame::btnHelpClick()
{
    kv::htmlHelp(kv::programPath("LimitplanHelp.chm"), "LimitplanHelp.html");
}

void TLimitplanFrame::btnExitClick()
{
    saveAllPages();
    // A failed write keeps the claim, so closing the program still asks; the frame goes home all the
    // same.
    writeLimitsFile();
    returnToHomeFrame(*this, hostInfo_);
}

void TLimitplanFrame::PopupMenuEditPopup(TSafetyLimitsEdit *box)
{
    popupBox_ = box;
    const bool selection = box && box->hasSelectedText();
    pmCut->setEnabled(selection);
    pmCopy->setEnabled(selection);
    pmDelete->setEnabled(selection);
}

namespace {

// Runs an edit on the box and tells whether its text changed.
template <typename Edit> bool edited(TSafetyLimitsEdit *box, Edit edit)
{
    if (!box)
        return false;
    const QString before = box->text();
    edit(*box);
    return box->text() != before;
}

} // namespace

void TLimitplanFrame::pmUndoClick()
{
    if (edited(popupBox_, [](TSafetyLimitsEdit &box) { box.undo(); }))
        unsaved_.raise();
}

void TLimitplanFrame::pmSetDefaultLimitClick()
{
    if (edited(popupBox_, [](TSafetyLimitsEdit &box) { box.setText(kv::fromAnsi(box.getDefault())); }))
        unsaved_.raise();
}

void TLimitplanFrame::pmRevertClick()
{
    if (edited(popupBox_, [](TSafetyLimitsEdit &box) { box.revert(); }))
        unsaved_.raise();
}

void TLimitplanFrame::pmCutClick()
{
    if (edited(popupBox_, [](TSafetyLimitsEdit &box) { box.cut(); }))
        unsaved_.raise();
}

void TLimitplanFrame::pmCopyClick()
{
    if (popupBox_)
        popupBox_->copy();
}

void TLimitplanFrame::pmPasteClick()
{
    if (edited(popupBox_, [](TSafetyLimitsEdit &box) { box.paste(); }))
        unsaved_.raise();
}

void TLimitplanFrame::pmDeleteClick()
{
    if (edited(popupBox_, [](TSafetyLimitsEdit &box) { box.del(); }))
        unsaved_.raise();
}

void TLimitplanFrame::pmSelectAllClick()
{
    if (popupBox_)
        popupBox_->selectAll();
}
