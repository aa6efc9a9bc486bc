#include "tests/support/Usability.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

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

void checkHeader(const QHeaderView *header, const std::string &view, Problems &problems)
{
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
        if (needed > header->sectionSize(section))
            problems.push_back(view + " clips its header \"" + text.toStdString() + "\" (" +
                               std::to_string(header->sectionSize(section)) + " of " + std::to_string(needed) +
                               " pixels)");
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

// Every cell the user can reach by scrolling: the rows of the top level and of every expanded
// branch. A cell needs what its delegate asks for, and at least its text and two pixels each side.
void checkCells(const QAbstractItemView *view, const QModelIndex &parent, const std::string &viewName,
                Problems &problems)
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
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.widget = view;
            option.font = view->font();
            option.fontMetrics = view->fontMetrics();
            const QFontMetrics metrics(fontOf(index.data(Qt::FontRole), view->font()));
            const int needed =
                std::max(view->itemDelegateForIndex(index)->sizeHint(option, index).width(), textWidth(metrics, text) + 4);
            const int has = view->visualRect(index).width();
            if (needed > has)
                problems.push_back(viewName + " clips the text \"" + text.toStdString() + "\" of row " +
                                   std::to_string(row + 1) + ", column " + std::to_string(column + 1) + " (" +
                                   std::to_string(has) + " of " + std::to_string(needed) + " pixels)");
        }
        const QModelIndex child = model->index(row, 0, parent);
        if (tree && model->hasChildren(child) && tree->isExpanded(child))
            checkCells(view, child, viewName, problems);
    }
}

void checkGrid(const QAbstractItemView *view, Problems &problems)
{
    if (!view->model() || (!qobject_cast<const QTableView *>(view) && !qobject_cast<const QTreeView *>(view)))
        return;
    const std::string viewName = name(view);
    if (const auto *table = qobject_cast<const QTableView *>(view))
        checkHeader(table->horizontalHeader(), viewName, problems);
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        checkHeader(tree->header(), viewName, problems);
    checkCells(view, view->rootIndex(), viewName, problems);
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
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            checkLineEdit(edit, problems);
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w))
            checkGrid(view, problems);
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t k = i + 1; k < children.size(); ++k)
            if (children[i]->geometry().intersects(children[k]->geometry()))
                problems.push_back(name(children[i]) + " overlaps " + name(children[k]));
    for (const QWidget *w : children)
        if (!qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QComboBox *>(w) &&
            !qobject_cast<const QLineEdit *>(w))
            inspect(w, problems);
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
    if (!wasVisible)
        form.hide();
    return problems;
}

} // namespace kvtest
