/*
 * The import options dialog: a checkbox for downloading instructions and a read-only grid with one
 * row per entry in options->convert, showing each checkitem's sequence conversion through the
 * loaded sequence catalogue. Every change is written straight into the caller's
 * _importOptionsStruct. The selected rows are edited in a TAutoConvertEditor and then redrawn. The
 * grid's column widths and the dialog's position and size are read from Importbridge.ini at
 * construction and written back on destruction. Column fitting and width fitting happen only when
 * the catalogue loaded, and execute refuses to show the dialog without it.
 */
#include "Plugins/Importbridge/TReroduviOptions.h"

#include "INSTR/RedrawSuspension.h"
#include "Platform/AnsiText.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/TIniFile.h"
#include "Platform/WindowFrame.h"
#include "Plugins/Importbridge/ConvertGridDelegate.h"
#include "Plugins/Importbridge/TAutoConvertEditor.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr char SettingsFile[] = "Importbridge.ini";
constexpr int DesignWidth = 700;
constexpr int DesignHeight = 484;
// This default is used when no height is saved. Like the saved value, it includes the title bar,
// which loadLayout subtracts.
constexpr int DefaultHeight = 480;
constexpr int DesignGridWidth = 692;
constexpr int TopPanelHeight = 97;
constexpr int ButtonPanelHeight = 50;
constexpr int OkRightMargin = 24;
constexpr int EditGap = 8;

// These header texts are also measured by fitColumns.
const char *const Headers[TReroduviOptions::ColumnCount] = {
    "Checkitem", "medTester Autosequence", "KV480 Sequence Title", "Sequence Type", "Sequence No.", "Instruction"};

QString text(const std::string &bytes)
{
    return kv::fromAnsi(bytes);
}

QLabel *boldLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TReroduviOptions::TReroduviOptions(QWidget *owner, _importOptionsStruct *options)
    : QDialog(owner), options(options)
{
    buildForm();
    // This overrides the checkbox's default from buildForm with the caller's option.
    cbDownloadInstr->setChecked(options->downloadInstr != 0);
    catalogueLoaded_ = loadSequenceCatalogue(catalogue) == 0;
    // loadLayout must come first, because fitColumns reads savedWidths_. fitWidth comes last,
    // because it sums the widths that were just fitted.
    loadLayout();
    if (catalogueLoaded_) {
        fillConvertGrid();
        fitColumns();
        fitWidth();
    }
}

// Without a saved width the dialog is as wide as its grid's columns need, and at least its designed
// width, so that every column shows at first without scrolling.
void TReroduviOptions::fitWidth()
{
    if (kv::TIniFile(kv::programPath(SettingsFile)).ValueExists("OPTIONS_FORM", "WIDTH"))
        return;
    int columns = 0;
    for (int column = 0; column < ColumnCount; ++column)
        columns += sgConvert->columnWidth(column);
    // The needed width is the column widths, both grid frames, a vertical scroll bar and 2 pixels.
    // For example, 600 + 2 + 17 + 2 = 621.
    const int needed = columns + 2 * sgConvert->frameWidth() +
                       sgConvert->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgConvert) + 2;
    if (needed > width()) {
        const QPoint centre = geometry().center();
        resize(needed, height());
        // A centred dialog stays centred after growing; a placed one keeps its left edge.
        if (wasCentred_)
            move(centre - QPoint(width() / 2, height() / 2));
    }
}

TReroduviOptions::~TReroduviOptions()
{
    // The layout is written even when execute aborted without showing the dialog.
    saveLayout();
}

int TReroduviOptions::execute(QWidget *owner, _importOptionsStruct *options)
{
    TReroduviOptions dialog(owner, options);
    // Without the catalogue, the grid would have no texts, so mrAbort is returned and the dialog
    // never shows.
    if (!dialog.catalogueLoaded())
        return kv::mrAbort;
    return kv::showModal(dialog);
}

void TReroduviOptions::buildForm()
{
    setObjectName("TReroduviOptions");
    setWindowTitle("Importbridge Options");

    PanelTop = new QWidget(this);
    PanelTop->setObjectName("PanelTop");
    labelGeneral = boldLabel("General Import Options", PanelTop);
    cbDownloadInstr = new QCheckBox("Download instructions from KV480 before import.", PanelTop);
    cbDownloadInstr->setObjectName("cbDownloadInstr");
    // The constructor replaces this with the caller's option.
    cbDownloadInstr->setChecked(true);
    labelConversion = boldLabel("Autosequence Import Conversion Options", PanelTop);
    auto *top = new QVBoxLayout(PanelTop);
    top->addWidget(labelGeneral);
    top->addWidget(cbDownloadInstr);
    top->addStretch();
    top->addWidget(labelConversion);
    PanelTop->setMinimumHeight(std::max(TopPanelHeight, top->sizeHint().height()));

    // Cells are read-only and are selected as whole contiguous rows. Right presses are caught on
    // the viewport by eventFilter.
    sgConvert = new QTableWidget(DataRows, ColumnCount, this);
    sgConvert->setObjectName("sgConvert");
    sgConvert->setItemDelegate(new ConvertGridDelegate(sgConvert));
    sgConvert->setShowGrid(false);
    sgConvert->verticalHeader()->hide();
    sgConvert->verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    sgConvert->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgConvert->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sgConvert->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgConvert->setWordWrap(false);
    sgConvert->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgConvert->horizontalHeader()->setHighlightSections(false);
    sgConvert->viewport()->installEventFilter(this);
    // Every cell gets an item, so fillConvertRow can set text without a null check.
    for (int row = 0; row < DataRows; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            sgConvert->setItem(row, column, new QTableWidgetItem);

    PopupMenuConvertGrid = new QMenu(this);
    PopupMenuConvertGrid->setObjectName("PopupMenuConvertGrid");
    QAction *edit = PopupMenuConvertGrid->addAction("Edit...");
    edit->setObjectName("Edit");

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName("PanelButtons");
    btnEdit = new QPushButton("Edit", PanelButtons);
    btnEdit->setObjectName("btnEdit");
    btnEdit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnOK = new QPushButton("OK", PanelButtons);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(0, 0, OkRightMargin, 0);
    buttons->setSpacing(EditGap);
    buttons->addStretch();
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnOK);
    PanelButtons->setFixedHeight(std::max(ButtonPanelHeight, buttons->sizeHint().height()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTop);
    layout->addWidget(sgConvert, 1);
    layout->addWidget(PanelButtons);

    connect(cbDownloadInstr, &QCheckBox::clicked, this, [this] { cbDownloadInstrClick(); });
    connect(sgConvert, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) { sgConvertDblClick(row, column); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { openConvertEditor(); });
    connect(edit, &QAction::triggered, this, [this] { openConvertEditor(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(kv::mrOk); });
    // DesignHeight counts the title bar, so the client part is sized without it. loadLayout
    // resizes again afterwards.
    resize(DesignWidth, DesignHeight - kv::titleBarHeight(*this));
}

void TReroduviOptions::cbDownloadInstrClick()
{
    // The caller's option changes at once. The dialog has only OK, so there is nothing to undo.
    options->downloadInstr = cbDownloadInstr->isChecked() ? 1 : 0;
}

QString TReroduviOptions::cellText(int dataRow, int column) const
{
    const _seqConvertStruct &entry = options->convert[dataRow];
    switch (column) {
    case 0:
        // For example, checkitem 12 shows as "A12".
        return "A" + QString::number(entry.checkitem);
    case 1:
        return text(checkitemGroupName(entry.checkitem));
    case 2:
        return text(catalogue.sequenceTitle(entry.seqType, entry.seqNum));
    case 3:
        return text(catalogue.sequenceTypeName(entry.seqType));
    case 4:
        // The stored sequence number is shown one-based, so 0 shows as "1". The widening keeps the
        // largest value from overflowing when one is added.
        return QString::number(static_cast<long long>(entry.seqNum) + 1);
    default:
        return text(instructionName(entry));
    }
}

void TReroduviOptions::fillConvertRow(int dataRow)
{
    for (int column = 0; column < ColumnCount; ++column)
        sgConvert->item(dataRow, column)->setText(cellText(dataRow, column));
}

void TReroduviOptions::fillConvertGrid()
{
    const RedrawSuspension suspension(sgConvert);
    QStringList headers;
    for (const char *header : Headers)
        headers << header;
    sgConvert->setHorizontalHeaderLabels(headers);
    for (int row = 0; row < DataRows; ++row)
        fillConvertRow(row);
}

std::pair<int, int> TReroduviOptions::selectedEntries() const
{
    const QList<QTableWidgetSelectionRange> ranges = sgConvert->selectedRanges();
    if (ranges.isEmpty()) {
        // With nothing selected, the current row is used, or row 0 when there is none, since -1
        // becomes 0.
        const int row = std::max(0, sgConvert->currentRow());
        return {row, row};
    }
    // Several ranges are merged into one span, including the rows between them. For example, rows
    // 2–3 and 7–8 give (2, 8).
    int top = DataRows, bottom = -1;
    for (const QTableWidgetSelectionRange &range : ranges) {
        top = std::min(top, range.topRow());
        bottom = std::max(bottom, range.bottomRow());
    }
    return {top, bottom};
}

void TReroduviOptions::openConvertEditor()
{
    const auto [first, last] = selectedEntries();
    {
        // The editor sees the whole conversion array plus the span. The block ends its life before
        // the rows are refilled.
        TAutoConvertEditor editor(this, catalogue, options->convert, first, last);
        kv::showModal(editor);
    }
    const RedrawSuspension suspension(sgConvert);
    // Rows first to last are redrawn whether or not the editor changed them.
    for (int row = first; row <= last; ++row)
        fillConvertRow(row);
}

void TReroduviOptions::sgConvertDblClick(int row, int)
{
    if (row >= 0 && row < DataRows)
        openConvertEditor();
}

bool TReroduviOptions::sgConvertMouseDown(const QPoint &at)
{
    const int row = sgConvert->rowAt(at.y());
    // rowAt and columnAt return -1 outside the cells, so no menu opens there.
    if (row < 0 || sgConvert->columnAt(at.x()) < 0)
        return false;
    const auto [top, bottom] = selectedEntries();
    const bool inside = !sgConvert->selectedRanges().isEmpty() && row >= top && row <= bottom;
    // A right press inside the current selection keeps a multi-row selection for the editor.
    // Elsewhere it selects just that row and keeps the current column.
    if (!inside) {
        sgConvert->clearSelection();
        sgConvert->setCurrentCell(row, sgConvert->currentColumn() < 0 ? 0 : sgConvert->currentColumn());
        sgConvert->selectRow(row);
    }
    return true;
}

bool TReroduviOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sgConvert->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            if (sgConvertMouseDown(mouse->position().toPoint()))
                PopupMenuConvertGrid->popup(QCursor::pos());
            // Every right press on the viewport is consumed, even outside the cells, so the grid's
            // own press handling never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TReroduviOptions::loadLayout()
{
    const kv::TIniFile ini(kv::programPath(SettingsFile));
    // Integer division; for example, with six columns 692 / 7 = 98 pixels.
    const int defaultWidth = DesignGridWidth / (ColumnCount + 1);
    for (int column = 0; column < ColumnCount; ++column) {
        const std::string key = "COL_" + std::to_string(column) + "_WIDTH";
        // fitColumns leaves the columns that have a saved width unchanged.
        savedWidths_[column] = ini.ValueExists("CONVERT_GRID", key);
        sgConvert->setColumnWidth(column, ini.ReadInteger("CONVERT_GRID", key, defaultWidth));
    }
    const int top = ini.ReadInteger("OPTIONS_FORM", "TOP", -1);
    const int left = ini.ReadInteger("OPTIONS_FORM", "LEFT", -1);
    const int height = ini.ReadInteger("OPTIONS_FORM", "HEIGHT", DefaultHeight);
    const int width = ini.ReadInteger("OPTIONS_FORM", "WIDTH", DesignWidth);
    // The saved height includes the title bar, which saveLayout adds, so the round trip keeps the
    // size. Both sides are clamped to the minimum size hint.
    resize(std::max(width, minimumSizeHint().width()), std::max(height - kv::titleBarHeight(*this), minimumSizeHint().height()));
    // If either coordinate is missing, the dialog is centred on the primary screen, and fitWidth
    // keeps it centred.
    wasCentred_ = top == -1 || left == -1;
    if (wasCentred_) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - QPoint(this->width() / 2, this->height() / 2));
    } else {
        move(left, top);
    }
}

// A column without a saved width grows to its header and its longest text, so that nothing the
// dialog shows at first is cut; a width the user saved is kept as it is.
void TReroduviOptions::fitColumns()
{
    QHeaderView *header = sgConvert->horizontalHeader();
    for (int column = 0; column < ColumnCount; ++column) {
        if (savedWidths_[column])
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // The column takes the largest of its current width, the header's size hint, the header
        // text with margins on both sides, and every cell's delegate size hint.
        int needed = std::max({sgConvert->columnWidth(column), header->sectionSizeHint(column),
                               header->fontMetrics().horizontalAdvance(Headers[column]) + 2 * margin});
        QStyleOptionViewItem option;
        option.initFrom(sgConvert);
        option.font = sgConvert->font();
        option.fontMetrics = sgConvert->fontMetrics();
        for (int row = 0; row < DataRows; ++row) {
            const QModelIndex index = sgConvert->model()->index(row, column);
            needed = std::max(needed, sgConvert->itemDelegate()->sizeHint(option, index).width());
        }
        sgConvert->setColumnWidth(column, needed);
    }
}

void TReroduviOptions::saveLayout()
{
    kv::TIniFile ini(kv::programPath(SettingsFile));
    for (int column = 0; column < ColumnCount; ++column)
        ini.WriteInteger("CONVERT_GRID", "COL_" + std::to_string(column) + "_WIDTH", sgConvert->columnWidth(column));
    ini.WriteInteger("OPTIONS_FORM", "TOP", pos().y());
    ini.WriteInteger("OPTIONS_FORM", "LEFT", pos().x());
    // The title bar is added back so that loadLayout's subtraction restores the same client
    // height.
    ini.WriteInteger("OPTIONS_FORM", "HEIGHT", height() + kv::titleBarHeight(*this));
    ini.WriteInteger("OPTIONS_FORM", "WIDTH", width());
}
