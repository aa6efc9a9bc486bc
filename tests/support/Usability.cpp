#include "tests/support/Usability.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>

namespace kvtest {
namespace {

using Problems = std::vector<std::string>;

std::string name(const QWidget *w)
{
    return QString("%1 '%2'").arg(w->metaObject()->className(), w->objectName()).toStdString();
}

// The width of the widest line of a text.
int textWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QFont fontOf(const QVariant &fontRole, const QFont &base)
{
    return fontRole.canConvert<QFont>() ? qvariant_cast<QFont>(fontRole).resolve(base) : base;
}

void checkCaption(const QWidget *w, Problems &problems)
{
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        const int needed = textWidth(button->fontMetrics(), button->text()) + 6 +
                           (button->icon().isNull() ? 0 : button->iconSize().width());
        if (!button->text().isEmpty() && needed > button->width())
            problems.push_back(name(w) + " clips its caption");
    }
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (!label->wordWrap() && label->sizeHint().width() > label->width() + 1)
            problems.push_back(name(w) + " clips its caption");
    }
}

// A drop-down list shows the chosen item in its closed box, where the style draws it one pixel in
// from each side of the edit field: every item it offers must fit there.
void checkComboBox(const QComboBox *box, Problems &problems)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        const int iconWidth = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
        if (box->fontMetrics().horizontalAdvance(text) + iconWidth + 2 > field.width())
            problems.push_back(name(box) + " clips its item \"" + text.toStdString() + "\"");
    }
}

// --- word-wrapped labels -------------------------------------------------------------------------
// Lines are counted as the label lays them out (its text document breaks a line a little before
// the font's advance says it must).

// The height a word-wrapped label like this one needs for a text at a width.
int wrappedHeight(const QLabel *label, const QString &text, int width)
{
    if (text == label->text())
        return label->heightForWidth(width);
    QLabel probe(text);
    probe.setFont(label->font());
    probe.setTextFormat(label->textFormat());
    probe.setWordWrap(true);
    probe.setMargin(label->margin());
    probe.setIndent(label->indent());
    probe.setContentsMargins(label->contentsMargins());
    return probe.heightForWidth(width);
}

int linesOf(const QLabel *label, int height)
{
    const QFontMetrics metrics = label->fontMetrics();
    const int chrome = wrappedHeight(label, "x", 1 << 16) - metrics.height();
    return std::max(1, qRound(double(height - chrome + metrics.leading()) / metrics.lineSpacing()));
}

// The narrowest a word-wrapped label can be without taking another line.
int narrowestKeepingLines(const QLabel *label)
{
    const int height = label->heightForWidth(label->width());
    int low = 1, high = label->width();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (label->heightForWidth(middle) > height)
            low = middle + 1;
        else
            high = middle;
    }
    return high;
}

// The layout that holds a widget itself, searched from a parent's layout down.
const QLayout *layoutHolding(const QLayout *layout, const QWidget *w)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (const QLayout *found = layoutHolding(layout->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

// The least width a laid-out control needs: a word-wrapped label as many lines as it now takes.
int leastWidth(const QLayoutItem *item)
{
    const auto *label = qobject_cast<const QLabel *>(item->widget());
    if (label && label->wordWrap())
        return narrowestKeepingLines(label);
    return item->minimumSize().width();
}

// What the columns of a grid layout hold beyond the least their controls need, the label's own
// columns left out, plus the width the columns leave unused.
int spareInGrid(const QGridLayout *grid, int labelIndex)
{
    int labelRow = 0, labelColumn = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(labelIndex, &labelRow, &labelColumn, &rowSpan, &columnSpan);
    std::map<int, int> least; // column -> the least width its controls need
    for (int i = 0; i < grid->count(); ++i) {
        const QLayoutItem *item = grid->itemAt(i);
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (!item->isEmpty() && columns == 1)
            least[column] = std::max(least[column], leastWidth(item));
    }
    int spare = 0, left = INT_MAX, right = INT_MIN;
    for (const auto &[column, needed] : least) {
        const QRect cell = grid->cellRect(labelRow, column);
        left = std::min(left, cell.left());
        right = std::max(right, cell.right());
        if (column < labelColumn || column >= labelColumn + columnSpan)
            spare += std::max(0, cell.width() - needed);
    }
    return spare + std::max(0, grid->contentsRect().width() - (right - left + 1));
}

// The same for the controls of a row.
int spareInRow(const QBoxLayout *box, const QWidget *label)
{
    int spare = box->contentsRect().width() - box->spacing() * std::max(0, box->count() - 1);
    for (int i = 0; i < box->count(); ++i) {
        const QLayoutItem *item = box->itemAt(i);
        spare -= item->geometry().width();
        if (item->widget() != label)
            spare += std::max(0, item->geometry().width() - leastWidth(item));
    }
    return std::max(0, spare);
}

// The widest a label could be made without its neighbours taking more lines or less than they
// need; its own width when its parent does not lay it out.
int roomFor(const QLabel *label)
{
    const QLayout *layout = layoutHolding(label->parentWidget()->layout(), label);
    if (const auto *grid = qobject_cast<const QGridLayout *>(layout))
        return label->width() + spareInGrid(grid, grid->indexOf(label));
    if (const auto *box = qobject_cast<const QBoxLayout *>(layout);
        box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft))
        return label->width() + spareInRow(box, label);
    return label->width();
}

// A word-wrapped label shows all its lines, and takes no more lines than it would at the width the
// room beside it could give, nor more than its text flowed as one paragraph: a line break of the
// text that no longer matches the label's width leaves a line of a word or two.
void checkWrappedLabel(const QLabel *label, Problems &problems)
{
    if (!label->wordWrap() || label->text().isEmpty())
        return;
    const int height = label->heightForWidth(label->width());
    if (height > label->height() + 1)
        problems.push_back(name(label) + " cuts its text short at the bottom");
    int fitting = label->heightForWidth(roomFor(label));
    const bool plain = label->textFormat() == Qt::PlainText ||
                       (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
    if (plain && linesOf(label, height) > int(label->text().count('\n')) + 1)
        fitting = std::min(fitting, wrappedHeight(label, QString(label->text()).replace('\n', ' '), label->width()));
    if (fitting < height)
        problems.push_back(name(label) + " takes " + std::to_string(linesOf(label, height)) + " lines where " +
                           std::to_string(linesOf(label, fitting)) + " fit");
}

// The room a line edit gives its text: its contents rectangle less the text margins and the
// one-pixel margin the edit keeps on each side.
void checkLineEdit(const QLineEdit *edit, Problems &problems)
{
    if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    const int room = contents.width() - margins.left() - margins.right() - 2;
    if (edit->fontMetrics().horizontalAdvance(edit->text()) > room)
        problems.push_back(name(edit) + " clips its text \"" + edit->text().toStdString() + "\"");
}

// The columns of a table or tree: the horizontal header, shown or not.
const QHeaderView *columnHeader(const QAbstractItemView *view)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->horizontalHeader();
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->header();
    return nullptr;
}

// The width of a column the user can see: all of it when the view scrolls sideways, else only what
// lies left of the viewport's right edge.
int reachableWidth(const QAbstractItemView *view, int column)
{
    const QHeaderView *header = columnHeader(view);
    const int size = header->sectionSize(column);
    if (view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return size;
    return std::clamp(view->viewport()->width() - header->sectionViewportPosition(column), 0, size);
}

std::string widthText(const QAbstractItemView *view, int column, int has, int needed)
{
    const std::string pixels = "(" + std::to_string(has) + " of " + std::to_string(needed) + " pixels";
    if (reachableWidth(view, column) < columnHeader(view)->sectionSize(column))
        return pixels + ", the rest beyond the right edge with no scroll bar to reach it)";
    return pixels + ")";
}

void checkHeader(const QAbstractItemView *view, const std::string &viewName, Problems &problems)
{
    const QHeaderView *header = columnHeader(view);
    if (!header || header->isHidden() || !header->model())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = header->model()->headerData(section, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        const QFontMetrics metrics(
            fontOf(header->model()->headerData(section, header->orientation(), Qt::FontRole), header->font()));
        const int needed = std::max(header->sectionSizeHint(section), textWidth(metrics, text) + 2 * margin);
        const int has = reachableWidth(view, section);
        if (needed > has)
            problems.push_back(viewName + " clips its header \"" + text.toStdString() + "\" " +
                               widthText(view, section, has, needed));
    }
}

bool columnHidden(const QAbstractItemView *view, int column)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->isColumnHidden(column);
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->isColumnHidden(column);
    return false;
}

bool rowShown(const QAbstractItemView *view, int row, const QModelIndex &parent)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return !table->isRowHidden(row);
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return !tree->isRowHidden(row, parent);
    return true;
}

// How far a cell's picture lies from the top and from the bottom of its row: the pixel rows above
// and below those that differ from the cell's background (its most common colour). The outermost
// pixels of the cell are left out, as grid lines and the focus frame lie there. Nothing when the
// cell draws nothing.
std::optional<std::pair<int, int>> pictureMargins(const QImage &picture, const QRect &cell)
{
    const QRect inner = cell.adjusted(1, 1, -1, -1) & picture.rect();
    if (inner.width() < 3 || inner.height() < 3)
        return std::nullopt;
    std::map<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[picture.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second < b.second; })
            ->first;
    // Faint edge pixels of smoothed text are not counted.
    const auto drawn = [background](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
                   std::abs(qBlue(pixel) - qBlue(background)) >
               96;
    };
    int first = -1, last = -1;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (drawn(picture.pixel(x, y))) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    if (first < 0)
        return std::nullopt;
    return std::pair{first - cell.top(), cell.bottom() - last};
}

// A cell's picture (its text, or the image drawn over it) sits in the middle of its row. A line of
// text may lie a few pixels off, as its capitals rise less high than its descenders fall; an image
// drawn from the top of a taller row lies further.
void checkPicture(const QAbstractItemView *view, const QImage &picture, const QModelIndex &index,
                  const std::string &where, Problems &problems)
{
    const QRect cell = view->visualRect(index);
    if (cell.top() < 0 || cell.bottom() >= view->viewport()->height() || cell.left() >= view->viewport()->width())
        return;
    const auto margins = pictureMargins(picture, cell & view->viewport()->rect());
    if (!margins)
        return;
    const auto [above, below] = *margins;
    const QFontMetrics metrics(fontOf(index.data(Qt::FontRole), view->font()));
    if (std::abs(above - below) > metrics.descent() + 2)
        problems.push_back(where + " lies off the middle of its row (" + std::to_string(above) + " pixels above it, " +
                           std::to_string(below) + " below)");
}

// Every cell the user can reach by scrolling: the rows of the top level and of every expanded
// branch. A cell needs what its delegate asks for, and at least its text and three pixels each side,
// within the part of its column the user can reach; the cells in view are looked at as drawn.
void checkCells(const QAbstractItemView *view, const QImage &picture, const QModelIndex &parent,
                const std::string &viewName, Problems &problems)
{
    const QAbstractItemModel *model = view->model();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (!rowShown(view, row, parent))
            continue;
        for (int column = 0; column < model->columnCount(parent); ++column) {
            if (columnHidden(view, column))
                continue;
            const QModelIndex index = model->index(row, column, parent);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const std::string where = viewName + " row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.widget = view;
            option.font = view->font();
            option.fontMetrics = view->fontMetrics();
            const QFontMetrics metrics(fontOf(index.data(Qt::FontRole), view->font()));
            const int needed =
                std::max(view->itemDelegateForIndex(index)->sizeHint(option, index).width(), textWidth(metrics, text) + 6);
            const int has = std::min(view->visualRect(index).width(), reachableWidth(view, column));
            if (needed > has)
                problems.push_back(viewName + " clips the text \"" + text.toStdString() + "\" of row " +
                                   std::to_string(row + 1) + ", column " + std::to_string(column + 1) + " " +
                                   widthText(view, column, has, needed));
            checkPicture(view, picture, index, where, problems);
        }
        const QModelIndex child = model->index(row, 0, parent);
        if (tree && model->hasChildren(child) && tree->isExpanded(child))
            checkCells(view, picture, child, viewName, problems);
    }
}

void checkGrid(const QAbstractItemView *view, Problems &problems)
{
    if (!view->model() || !columnHeader(view))
        return;
    const std::string viewName = name(view);
    checkHeader(view, viewName, problems);
    const QImage picture = const_cast<QWidget *>(view->viewport())->grab().toImage();
    checkCells(view, picture, view->rootIndex(), viewName, problems);
}

void inspect(const QWidget *parent, Problems &problems)
{
    std::vector<const QWidget *> children;
    for (const QObject *object : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(object);
        if (w && w->isVisibleTo(parent) && !w->isWindow() && w->width() > 0)
            children.push_back(w);
    }
    for (const QWidget *w : children) {
        if (!parent->rect().contains(w->geometry()))
            problems.push_back(name(w) + " lies outside " + name(parent));
        checkCaption(w, problems);
        if (const auto *label = qobject_cast<const QLabel *>(w))
            checkWrappedLabel(label, problems);
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            checkLineEdit(edit, problems);
        if (const auto *box = qobject_cast<const QComboBox *>(w))
            checkComboBox(box, problems);
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w))
            checkGrid(view, problems);
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t k = i + 1; k < children.size(); ++k)
            if (children[i]->geometry().intersects(children[k]->geometry()))
                problems.push_back(name(children[i]) + " overlaps " + name(children[k]));
    // A scroll area's own parts are the style's; what it scrolls is the form's.
    for (const QWidget *w : children)
        if (const auto *scroll = qobject_cast<const QScrollArea *>(w); scroll && scroll->widget())
            inspect(scroll->widget(), problems);
        else if (!qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QComboBox *>(w) &&
                 !qobject_cast<const QLineEdit *>(w))
            inspect(w, problems);
}

// Brings up one page of a stack to lay it out and look at it. A tab widget's own stack is switched
// under its tabs, so that nothing the form does on a change of tab runs: no guard refuses the page
// with a box, and no page is filled or left otherwise than the form had it.
void showPage(QStackedWidget *stack, int index)
{
    stack->setCurrentIndex(index);
    QApplication::processEvents();
}

// A page the user can bring up: every page of a stack, but a tab that is switched off or hidden.
bool reachablePage(const QStackedWidget *stack, int index)
{
    const auto *tabs = qobject_cast<const QTabWidget *>(stack->parentWidget());
    return !tabs || (tabs->isTabEnabled(index) && tabs->isTabVisible(index));
}

// The pages of the stacks below parent (a tab widget's included) that are not on show: each is
// brought up in turn and checked, the stacks within it too, and the page that was on show is
// brought back. The pages on show were checked with the form.
void inspectOtherPages(QWidget *parent, Problems &problems)
{
    for (QObject *object : parent->children()) {
        auto *w = qobject_cast<QWidget *>(object);
        if (!w || w->isWindow() || !w->isVisibleTo(parent))
            continue;
        auto *stack = qobject_cast<QStackedWidget *>(w);
        if (!stack) {
            inspectOtherPages(w, problems);
            continue;
        }
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (!reachablePage(stack, i))
                continue;
            showPage(stack, i);
            if (i != shown)
                inspect(stack, problems);
            inspectOtherPages(stack->widget(i), problems);
        }
        if (shown >= 0)
            showPage(stack, shown);
    }
}

} // namespace

std::vector<std::string> usabilityProblems(const QWidget &root)
{
    // Laying a form out needs it shown; the check leaves it as visible as it found it.
    auto &form = const_cast<QWidget &>(root);
    const bool wasVisible = form.isVisible();
    form.show();
    QApplication::processEvents();
    Problems problems;
    inspect(&form, problems);
    inspectOtherPages(&form, problems);
    if (!wasVisible)
        form.hide();
    return problems;
}

std::vector<std::string> usabilityProblems(const QWidget &root, const ShownTexts &shown)
{
    const QString own = shown.label->text();
    Problems problems;
    for (const QString &text : shown.texts) {
        shown.label->setText(text);
        for (const std::string &problem : usabilityProblems(root))
            problems.push_back(problem + " showing \"" + text.toStdString() + "\"");
    }
    shown.label->setText(own);
    return problems;
}

} // namespace kvtest
