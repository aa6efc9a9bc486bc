#include "Plugins/Assetbook/TAssetbookFrame.h"

#include "INSTR/FrameParts.h"
#include "Platform/AnsiText.h"
#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Plugins/Assetbook/GridCellDelegate.h"
#include "Plugins/Assetbook/SortArrowHeader.h"
#include "Plugins/Assetbook/TEquipRecImportOptions.h"
#include "Plugins/Assetbook/TEquipRecPrint.h"
#include "Plugins/Assetbook/TfrmEqRecEditor.h"
#include "Plugins/Assetbook/TfrmOptions.h"

#include <QApplication>
#include <QGroupBox>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <memory>

namespace {

constexpr char TooManyText[] =
    "Cannot add equipment records. Equipment record limit has been reached.\nDelete equipment records and try again.";
constexpr char TooManyCaption[] = "Too Many Equipment Records";

QLabel *makeLabel(QWidget *parent, const char *name, const char *caption, int left, int top, int width)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 21);
    return label;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, width, 23);
    return edit;
}

// A cursor shape for the length of a load.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

TAssetbookFrame::TAssetbookFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner)
    , hostInfo(hostInfo)
    , hostPaths(hostPaths)
    , eqInfoPath(kv::programPath("DATA\\eqinfo.dat"))
    , eqDatPath(kv::programPath("DATA\\eq.dat"))
    , damagedFiles_({eqDatPath, eqInfoPath})
    , unsaved_(hostInfo)
{
    buildForm();
    connectHandlers();
    loadGridLayout();
    refreshFrame();
}

TAssetbookFrame::~TAssetbookFrame()
{
    // Only a list changed since it was last loaded or saved is written here: the data import
    // plug-in may have replaced the files since.
    if (listChanged())
        saveRecords();
    saveGridLayout();
    kv::htmlHelpCloseAll();
}

void TAssetbookFrame::buildForm()
{
    setObjectName("AssetbookFrame");
    resize(792, 536);

    grpSearch = new QGroupBox("Record Search ", this);
    grpSearch->setObjectName("grpSearch");
    QFont bold = grpSearch->font();
    bold.setBold(true);
    grpSearch->setFont(bold);
    grpSearch->setGeometry(8, 2, 776, 80);
    lblDescSearch = makeLabel(grpSearch, "lblDescSearch", "Description:", 10, 20, 96);
    txtDescSearch = makeEdit(grpSearch, "txtDescSearch", 108, 19, 200);
    lblManufacturerSearch = makeLabel(grpSearch, "lblManufacturerSearch", "Manufacturer:", 320, 20, 104);
    txtManufacturerSearch = makeEdit(grpSearch, "txtManufacturerSearch", 426, 19, 160);
    lblModelSearch = makeLabel(grpSearch, "lblModelSearch", "Model:", 10, 48, 96);
    txtModelSearch = makeEdit(grpSearch, "txtModelSearch", 108, 47, 200);
    lblGeneralSearch = makeLabel(grpSearch, "lblGeneralSearch", "General:", 320, 48, 104);
    txtGeneralSearch = makeEdit(grpSearch, "txtGeneralSearch", 426, 47, 160);
    btnSearch = makeFrameButton(grpSearch, "btnSearch", "Search", 600, 32, 80, 27);
    btnClearSearch = makeFrameButton(grpSearch, "btnClearSearch", "Clear", 686, 32, 80, 27);
    // Only the caption is bold. The plain font is set as a change of weight: a font equal to the
    // frame's would count as unset, and the children would inherit the bold caption font.
    QFont plain = grpSearch->font();
    plain.setBold(false);
    for (QWidget *w : grpSearch->findChildren<QWidget *>())
        w->setFont(plain);

    tblEqRec = new QTableView(this);
    tblEqRec->setObjectName("tblEqRec");
    tblEqRec->setGeometry(8, 88, 776, 330);
    sortUpBitmap = sortArrowBitmap(true);
    sortDownBitmap = sortArrowBitmap(false);
    header_ = new SortArrowHeader(tblEqRec);
    header_->setSortBitmaps(sortUpBitmap, sortDownBitmap);
    tblEqRec->setHorizontalHeader(header_);
    // Lines between columns only: the cells draw them, and the line that closes the list.
    tblEqRec->setShowGrid(false);
    tblEqRec->setItemDelegate(new GridCellDelegate(true, tblEqRec));
    model_ = new EquipGridModel(records, rowIndex, testProcTitles, tblEqRec);
    tblEqRec->setModel(model_);
    tblEqRec->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblEqRec->setSelectionMode(QAbstractItemView::ContiguousSelection);
    tblEqRec->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblEqRec->setTextElideMode(Qt::ElideRight);
    tblEqRec->setWordWrap(false);
    tblEqRec->verticalHeader()->hide();
    tblEqRec->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblEqRec->verticalHeader()->setDefaultSectionSize(std::max(18, tblEqRec->fontMetrics().height() + 4));
    tblEqRec->horizontalHeader()->setStretchLastSection(false);
    tblEqRec->installEventFilter(this);

    btnAdd = makeFrameButton(this, "btnAdd", "New", 8, 424, 80, 27);
    btnCopy = makeFrameButton(this, "btnCopy", "Copy", 94, 424, 80, 27);
    btnDelete = makeFrameButton(this, "btnDelete", "Delete", 180, 424, 80, 27);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 460, 776, 62);
    static_cast<QFrame *>(Panel1)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    btnOptions = makeFrameButton(Panel1, "btnOptions", "Options", 14, 10, 105, 41);
    btnPrint = makeFrameButton(Panel1, "btnPrint", "Print", 138, 10, 105, 41);
    BtnUpload = makeFrameButton(Panel1, "BtnUpload", "Upload To\nKV480", 262, 10, 105, 41);
    btnImport = makeFrameButton(Panel1, "btnImport", "Import", 386, 10, 105, 41);
    BtnHelp = makeFrameButton(Panel1, "BtnHelp", "Help", 510, 10, 105, 41);
    BtnExit = makeFrameButton(Panel1, "BtnExit", "Return To\nMain Window", 634, 10, 130, 41);

    // The grid starts with all ten columns, as laid out, so that their saved widths are read.
    display = assetbook::DisplayOptions();
    display.showCustom1 = display.showCustom2 = display.showCustom3 = true;
    buildColumnMaps();
    fillGrid();
}

void TAssetbookFrame::connectHandlers()
{
    connect(btnAdd, &QPushButton::clicked, this, &TAssetbookFrame::btnAddClick);
    connect(btnCopy, &QPushButton::clicked, this, &TAssetbookFrame::btnCopyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TAssetbookFrame::btnDeleteClick);
    connect(btnOptions, &QPushButton::clicked, this, &TAssetbookFrame::btnOptionsClick);
    connect(btnPrint, &QPushButton::clicked, this, &TAssetbookFrame::btnPrintClick);
    connect(BtnUpload, &QPushButton::clicked, this, &TAssetbookFrame::BtnUploadClick);
    connect(btnImport, &QPushButton::clicked, this, &TAssetbookFrame::BtnImportClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TAssetbookFrame::BtnHelpClick);
    connect(BtnExit, &QPushButton::clicked, this, &TAssetbookFrame::BtnExitClick);
    connect(btnSearch, &QPushButton::clicked, this, &TAssetbookFrame::btnSearchClick);
    connect(btnClearSearch, &QPushButton::clicked, this, &TAssetbookFrame::btnClearSearchClick);
    for (QLineEdit *edit : {txtDescSearch, txtManufacturerSearch, txtModelSearch, txtGeneralSearch})
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            btnSearch->setFocus();
            btnSearchClick();
        });
    connect(tblEqRec, &QTableView::doubleClicked, this, &TAssetbookFrame::tblEqRecDblClick);
    connect(tblEqRec->horizontalHeader(), &QHeaderView::sectionPressed, this, &TAssetbookFrame::tblEqRecMouseDown);
}

bool TAssetbookFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tblEqRec && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete)
            tblEqRecKeyUp(46);
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            tblEqRecKeyUp(13);
    }
    return Tkv480Frame::eventFilter(watched, event);
}

void TAssetbookFrame::refreshFrame()
{
    const BusyCursor busy;
    for (QLineEdit *edit : {txtDescSearch, txtManufacturerSearch, txtModelSearch, txtGeneralSearch})
        edit->clear();
    loadGridLayout();
    loadDisplayOptions();
    buildColumnMaps();
    loadRecords();
    loadTestProcTitles();
    btnClearSearchClick();
    resetRowIndex();
    sortRows();
    refreshGrid();
    fitColumnsWithoutSavedWidth();
}

void TAssetbookFrame::resetRowIndex()
{
    rowIndex.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        rowIndex[i] = static_cast<std::uint32_t>(i);
}

int TAssetbookFrame::currentGridRow() const
{
    const QModelIndex current = tblEqRec->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TAssetbookFrame::setCurrentGridRow(int row)
{
    if (row < 1 || row > model_->rowCount())
        return;
    selectRows(row - 1, row - 1);
}

int TAssetbookFrame::gridRowCount() const
{
    return model_->rowCount() + 1;
}

std::vector<int> TAssetbookFrame::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : tblEqRec->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TAssetbookFrame::selectRows(int first, int last)
{
    QItemSelectionModel *selection = tblEqRec->selectionModel();
    const QModelIndex top = model_->index(first, 0);
    const QModelIndex bottom = model_->index(last, std::max(0, model_->columnCount() - 1));
    selection->setCurrentIndex(top, QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
    tblEqRec->scrollTo(model_->index(last, 0));
}

std::string TAssetbookFrame::cellText(int row, int column) const
{
    return model_->cellText(row, column);
}

void TAssetbookFrame::btnAddClick()
{
    if (records.size() >= EquipRecordLimit) {
        kv::messageBox(TooManyText, TooManyCaption, kv::MB_ICONWARNING);
        return;
    }
    records.emplace_back();
    const auto position = static_cast<std::uint32_t>(records.size() - 1);
    rowIndex.push_back(position);
    refreshGrid();
    setCurrentGridRow(gridRowCount() - 1);

    bool cancelled = false;
    {
        TfrmEqRecEditor editor(this, *this, records, testProcTitles, rowIndex);
        recordEditor = &editor;
        editor.gotoRecord(static_cast<int>(position));
        editor.editCancelled = 0;
        kv::showModal(editor);
        cancelled = editor.editCancelled != 0;
        recordEditor = nullptr;
    }
    if (cancelled) {
        records.erase(records.begin() + position);
        resetRowIndex();
        sortRows();
        refreshGrid();
    }
    updateUnsavedFlag();
}

void TAssetbookFrame::btnCopyClick()
{
    if (rowIndex.empty())
        return;
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    const int first = rows.front();
    const int last = rows.back();
    const std::size_t n = static_cast<std::size_t>(last - first + 1);
    if (records.size() + n > EquipRecordLimit) {
        kv::messageBox(TooManyText, TooManyCaption, kv::MB_ICONWARNING);
        return;
    }
    for (int row = first; row <= last; ++row) {
        TequipRec copy = records[rowIndex[static_cast<std::size_t>(row)]];
        copy.setField("", 0);
        records.push_back(copy);
        rowIndex.push_back(static_cast<std::uint32_t>(records.size() - 1));
    }
    const int formerCount = static_cast<int>(rowIndex.size() - n);
    refreshGrid();
    selectRows(formerCount, static_cast<int>(rowIndex.size()) - 1);
    tblEqRec->scrollToBottom();
    updateUnsavedFlag();
}

void TAssetbookFrame::btnDeleteClick()
{
    if (rowIndex.empty())
        return;
    if (kv::messageBox("Do you want to delete the selected equipment records?", "Delete Records?",
                       kv::MB_YESNO | kv::MB_ICONWARNING)
        != kv::IDYES)
        return;
    std::vector<std::uint32_t> positions;
    for (int row : selectedRows())
        positions.push_back(rowIndex[static_cast<std::size_t>(row)]);
    std::sort(positions.begin(), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        records.erase(records.begin() + *it);
    resetRowIndex();
    if (searchActive)
        applySearch();
    sortRows();
    refreshGrid();
    updateUnsavedFlag();
}

void TAssetbookFrame::editRecord(std::uint32_t position)
{
    if (recordEditor)
        return;
    {
        TfrmEqRecEditor editor(this, *this, records, testProcTitles, rowIndex);
        recordEditor = &editor;
        editor.gotoRecord(static_cast<int>(position));
        editor.editCancelled = 0;
        kv::showModal(editor);
        recordEditor = nullptr;
    }
    updateUnsavedFlag();
}

void TAssetbookFrame::tblEqRecDblClick(const QModelIndex &index)
{
    if (rowIndex.empty() || !index.isValid() || static_cast<std::size_t>(index.row()) >= rowIndex.size())
        return;
    editRecord(rowIndex[static_cast<std::size_t>(index.row())]);
}

void TAssetbookFrame::tblEqRecKeyUp(int key)
{
    if (rowIndex.empty())
        return;
    if (key == 46) {
        btnDeleteClick();
    } else if (key == 13) {
        const std::vector<int> rows = selectedRows();
        const int row = currentGridRow() - 1;
        if (rows.size() == 1 && row >= 0 && static_cast<std::size_t>(row) < rowIndex.size())
            editRecord(rowIndex[static_cast<std::size_t>(row)]);
    }
}

void TAssetbookFrame::btnOptionsClick()
{
    const TfieldDesignator sortField = columnField(sortColumn);
    const std::map<int, TfieldDesignator> shownBefore = columnFields;
    {
        TfrmOptions options(this);
        if (kv::showModal(options) != 1)
            return;
    }
    loadDisplayOptions();
    buildColumnMaps();
    const auto found = fieldColumns.find(sortField);
    if (found != fieldColumns.end()) {
        sortColumn = found->second;
    } else {
        sortColumn = 0;
        sortAscending = true;
        sortRows();
    }
    fillGrid();
    refreshGrid();
    // The widths stay with their columns; a column that now shows another field is widened to its
    // title, which would otherwise be cut.
    QHeaderView *header = tblEqRec->horizontalHeader();
    for (const auto &[column, field] : columnFields) {
        const auto before = shownBefore.find(column);
        if (before == shownBefore.end() || before->second != field)
            header->resizeSection(column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
    }
}

void TAssetbookFrame::btnPrintClick()
{
    if (rowIndex.empty()) {
        kv::messageBox("No Equipment Records to print.", "No Equipment Records To Print", kv::MB_ICONWARNING);
        return;
    }
    std::vector<std::uint32_t> selected;
    for (int row : selectedRows())
        if (static_cast<std::size_t>(row) < rowIndex.size())
            selected.push_back(rowIndex[static_cast<std::size_t>(row)]);
    TEquipRecPrint dialog(this, &records, &rowIndex, &selected, &testProcTitles);
    kv::showModal(dialog);
}

void TAssetbookFrame::BtnImportClick()
{
    if (recordEditor)
        recordEditor->hide();
    {
        TEquipRecImportOptions wizard(this, &records);
        if (kv::showModal(wizard) != 1)
            return;
    }
    searchActive = false;
    resetRowIndex();
    sortRows();
    refreshGrid();
    updateUnsavedFlag();
}

void TAssetbookFrame::BtnHelpClick()
{
    kv::htmlHelp(kv::programPath("Assetbook.chm"), "Assetbook.html");
}

void TAssetbookFrame::BtnExitClick()
{
    try {
        if (recordEditor)
            recordEditor->hide();
        // An unchanged list is not written: the files may hold lines it could not take, or what the
        // data import wrote meanwhile. A first start creates both files, as the user expects; a link
        // whose file cannot be reached is no first start.
        if (listChanged() || (kv::nothingUnderName(eqDatPath) && kv::nothingUnderName(eqInfoPath)))
            saveRecords();
        saveGridLayout();
        kv::htmlHelpCloseAll();
    } catch (...) {
        // The user still gets back to the home frame.
    }
    returnToHomeFrame(*this, hostInfo);
}

bool TAssetbookFrame::listChanged() const
{
    return records != savedRecords_;
}

void TAssetbookFrame::rememberSavedList()
{
    savedRecords_ = records;
    updateUnsavedFlag();
}

void TAssetbookFrame::updateUnsavedFlag()
{
    unsaved_.set(listChanged());
}
