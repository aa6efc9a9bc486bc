/*
 * A tool dialog that edits a Tfilter. The basic tab picks one category letter and one op code from
 * combo boxes, or all of them. The advanced tab ticks any set of each. Every user change rewrites
 * the filter's categories or op codes at once from the controls that changed, and switching tabs
 * rewrites both from the newly shown tab. Op codes are listed in the definitions map's order, and
 * opCodeList_ keeps that order, so each list row maps back to its op code. OK and Cancel only
 * close the dialog with mrOk or mrCancel; neither undoes the filter's changes.
 */
#include "INSTR/asEdFilterPopup.h"

#include "INSTR/InstructionNames.h"
#include "Platform/AnsiText.h"
#include "Platform/Modal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

constexpr int LetterCount = 26;

// Every letter from A to Z in order, used as the filter's value for all categories.
std::vector<char> allLetters()
{
    std::vector<char> letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.push_back(c);
    return letters;
}

QLabel *captionLabel(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Gives the category's name, or the bare letter when its name is empty; a letter C with no name is
// listed as "C".
QString categoryListText(TcategoryMap &categoryMap, char letter)
{
    const std::string name = getCategoryName(categoryMap, letter);
    if (!name.empty())
        return kv::fromAnsi(name);
    return QString(QChar::fromLatin1(letter));
}

TinstructionFilterForm::TinstructionFilterForm(QWidget *owner, Tfilter *filter, TcategoryMap *categoryMap,
                                               const TinstMap *definitions, bool includeOpCodeA)
    : QDialog(owner)
{
    buildForm();
    // A null categoryMap leaves both category lists empty. A null filter turns every handler into
    // a no-op.
    if (!definitions)
        throw std::invalid_argument("Invalid Instruction Name List");
    definitions_ = definitions;
    // The tab signal is connected only at the end, so choosing this tab and filling the lists do
    // not write the filter.
    filterSelect->setCurrentWidget(TabSheet1);
    if (categoryMap)
        fillCategoryLists(*categoryMap);
    fillOpCodeLists();
    filter_ = filter;
    // includeOpCodeA is set only here; no control in the dialog changes it.
    if (filter_)
        filter_->includeOpCodeA = includeOpCodeA;
    connect(filterSelect, &QTabWidget::currentChanged, this, &TinstructionFilterForm::filterSelectChange);
}

void TinstructionFilterForm::buildForm()
{
    setObjectName("instructionFilterForm");
    setWindowTitle("Instruction Filter");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(309, 393);

    filterSelect = new QTabWidget(this);
    filterSelect->setObjectName("filterSelect");

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    lstBasicCat = new QComboBox(TabSheet1);
    lstBasicCat->setObjectName("lstBasicCat");
    lstBasicOp = new QComboBox(TabSheet1);
    lstBasicOp->setObjectName("lstBasicOp");
    auto *basic = new QVBoxLayout(TabSheet1);
    basic->addWidget(captionLabel("Filter By Instruction Category:", TabSheet1));
    basic->addWidget(lstBasicCat);
    basic->addSpacing(12);
    basic->addWidget(captionLabel("Filter By Op Code:", TabSheet1));
    basic->addWidget(lstBasicOp);
    basic->addStretch();
    filterSelect->addTab(TabSheet1, "Basic Filter");

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    lstAdvCat = new QListWidget(TabSheet2);
    lstAdvCat->setObjectName("lstAdvCat");
    btnSelectAllCat = new QPushButton("Select All Categories", TabSheet2);
    btnSelectAllCat->setObjectName("btnSelectAllCat");
    lstAdvOp = new QListWidget(TabSheet2);
    lstAdvOp->setObjectName("lstAdvOp");
    btnSelectAllOp = new QPushButton("Select All Op Codes", TabSheet2);
    btnSelectAllOp->setObjectName("btnSelectAllOp");
    auto *advanced = new QVBoxLayout(TabSheet2);
    advanced->addWidget(captionLabel("Select CategoriesTo Be Included In The Filter", TabSheet2));
    advanced->addWidget(lstAdvCat, 1);
    advanced->addWidget(btnSelectAllCat, 0, Qt::AlignRight);
    advanced->addWidget(captionLabel("Select Op Codes To Be Included In The Filter", TabSheet2));
    advanced->addWidget(lstAdvOp, 1);
    advanced->addWidget(btnSelectAllOp, 0, Qt::AlignRight);
    filterSelect->addTab(TabSheet2, "Advanced Filter");

    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    QFont bold = btnOk->font();
    bold.setBold(true);
    btnOk->setFont(bold);
    btnOk->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filterSelect, 1);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TinstructionFilterForm::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TinstructionFilterForm::btnCancelClick);
    // activated is emitted only on a user's choice, not on setCurrentIndex, so filling the combos
    // does not reach the handlers.
    connect(lstBasicCat, &QComboBox::activated, this, &TinstructionFilterForm::lstBasicCatChange);
    connect(lstBasicOp, &QComboBox::activated, this, &TinstructionFilterForm::lstBasicOpChange);
    // itemChanged is emitted for any change to an item, including its check state.
    connect(lstAdvCat, &QListWidget::itemChanged, this, &TinstructionFilterForm::lstAdvCatClick);
    connect(lstAdvOp, &QListWidget::itemChanged, this, &TinstructionFilterForm::lstAdvOpClick);
    connect(btnSelectAllCat, &QPushButton::clicked, this, &TinstructionFilterForm::btnSelectAllCatClick);
    connect(btnSelectAllOp, &QPushButton::clicked, this, &TinstructionFilterForm::btnSelectAllOpClick);
}

void TinstructionFilterForm::fillCategoryLists(TcategoryMap &categoryMap)
{
    // Signals are blocked while the lists are refilled, so clearing and adding items never calls
    // the handlers.
    const QSignalBlocker blockBasic(lstBasicCat);
    const QSignalBlocker blockAdvanced(lstAdvCat);
    lstBasicCat->clear();
    lstAdvCat->clear();
    // Row 0 is the "all" entry, so combo index n stands for letter 'A' + n - 1. The advanced list
    // has no such row, and its row i is 'A' + i.
    lstBasicCat->addItem("<All Categories>");
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString text = categoryListText(categoryMap, c);
        lstBasicCat->addItem(text);
        auto *item = new QListWidgetItem(text, lstAdvCat);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lstBasicCat->setCurrentIndex(0);
}

void TinstructionFilterForm::fillOpCodeLists()
{
    const QSignalBlocker blockBasic(lstBasicOp);
    const QSignalBlocker blockAdvanced(lstAdvOp);
    lstBasicOp->clear();
    lstAdvOp->clear();
    opCodeList_.clear();
    lstBasicOp->addItem("<All Op Codes>");
    setInstructionNames(definitions_);
    // The map is iterated in its own key order. opCodeList_ stores each op code at the position it
    // is listed, so combo index n maps to opCodeList_[n - 1] and advanced row i to opCodeList_[i].
    for (const auto &[opCode, definition] : *definitions_) {
        const QString name = kv::fromAnsi(getOpCodeName(opCode));
        auto *item = new QListWidgetItem(name, lstAdvOp);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        lstBasicOp->addItem(name);
        opCodeList_.push_back(opCode);
    }
    lstBasicOp->setCurrentIndex(0);
}

void TinstructionFilterForm::lstBasicCatChange()
{
    if (!filter_)
        return;
    const int n = lstBasicCat->currentIndex();
    // Index 0 ("<All Categories>") or -1 (an empty combo) selects all letters. Index 3 gives 'A' +
    // 3 - 1 = 'C'.
    if (n <= 0)
        filter_->categories = allLetters();
    else
        filter_->categories = {static_cast<char>('A' + n - 1)};
}

void TinstructionFilterForm::lstBasicOpChange()
{
    if (!filter_)
        return;
    const int n = lstBasicOp->currentIndex();
    // An index of 0 or less selects every listed op code. An index past opCodeList_ leaves the op
    // codes as they were.
    if (n <= 0)
        filter_->opCodes = opCodeList_;
    else if (static_cast<std::size_t>(n - 1) < opCodeList_.size())
        filter_->opCodes = {opCodeList_[static_cast<std::size_t>(n - 1)]};
}

void TinstructionFilterForm::lstAdvCatClick()
{
    if (!filter_)
        return;
    filter_->categories.clear();
    // Rebuilds the categories from scratch, so with nothing ticked the filter holds no categories.
    // LetterCount keeps each row within A to Z.
    for (int i = 0; i < lstAdvCat->count() && i < LetterCount; ++i)
        if (lstAdvCat->item(i)->checkState() == Qt::Checked)
            filter_->categories.push_back(static_cast<char>('A' + i));
}

void TinstructionFilterForm::lstAdvOpClick()
{
    if (!filter_)
        return;
    filter_->opCodes.clear();
    // The bound on opCodeList_ keeps every row index inside the op code list.
    for (int i = 0; i < lstAdvOp->count() && static_cast<std::size_t>(i) < opCodeList_.size(); ++i)
        if (lstAdvOp->item(i)->checkState() == Qt::Checked)
            filter_->opCodes.push_back(opCodeList_[static_cast<std::size_t>(i)]);
}

void TinstructionFilterForm::tickAll(QListWidget *list)
{
    // Blocks itemChanged so the handler does not rebuild the filter once per row. Each caller sets
    // the filter in one assignment afterwards.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Checked);
}

void TinstructionFilterForm::btnSelectAllCatClick()
{
    tickAll(lstAdvCat);
    if (filter_)
        filter_->categories = allLetters();
}

void TinstructionFilterForm::btnSelectAllOpClick()
{
    tickAll(lstAdvOp);
    if (filter_)
        filter_->opCodes = opCodeList_;
}

void TinstructionFilterForm::filterSelectChange()
{
    // Only the newly shown tab's selections are written. On the advanced tab with nothing ticked,
    // this empties both categories and op codes.
    if (filterSelect->currentWidget() == TabSheet1) {
        lstBasicCatChange();
        lstBasicOpChange();
    } else {
        lstAdvCatClick();
        lstAdvOpClick();
    }
}

void TinstructionFilterForm::btnOkClick()
{
    // The filter already holds the selections, so OK only closes the dialog.
    done(kv::mrOk);
}

void TinstructionFilterForm::btnCancelClick()
{
    // Cancel leaves the filter as the handlers last wrote it.
    done(kv::mrCancel);
}
