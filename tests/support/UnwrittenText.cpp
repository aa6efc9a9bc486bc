/*
 * Walks a widget and every descendant and gathers each text it shows, from captions and edits to
 * combo items, tab titles and item-model cells. It records one line for each text that contains
 * U+00FF, naming the widget's class and object name. A single Collector accumulates the lines for
 * root first, then for its descendants in findChildren order.
 */
#include "tests/support/UnwrittenText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace kvtest {

namespace {

// The byte 0xFF shown through Windows-1252 is U+00FF, the character every gathered text is
// searched for.
constexpr QChar Unwritten(0xFF);

class Collector {
public:
    void widget(const QWidget &w)
    {
        if (auto *label = qobject_cast<const QLabel *>(&w))
            text(w, label->text());
        if (auto *button = qobject_cast<const QAbstractButton *>(&w))
            text(w, button->text());
        if (auto *edit = qobject_cast<const QLineEdit *>(&w))
            text(w, edit->text());
        if (auto *plain = qobject_cast<const QPlainTextEdit *>(&w))
            text(w, plain->toPlainText());
        if (auto *rich = qobject_cast<const QTextEdit *>(&w))
            text(w, rich->toPlainText());
        if (auto *group = qobject_cast<const QGroupBox *>(&w))
            text(w, group->title());
        if (auto *combo = qobject_cast<const QComboBox *>(&w))
            for (int i = 0; i < combo->count(); ++i)
                text(w, combo->itemText(i));
        if (auto *tabs = qobject_cast<const QTabWidget *>(&w))
            for (int i = 0; i < tabs->count(); ++i)
                text(w, tabs->tabText(i));
        if (auto *view = qobject_cast<const QAbstractItemView *>(&w); view && view->model())
            model(w, *view->model(), QModelIndex());
    }

    std::vector<std::string> lines;

private:
    void text(const QWidget &w, const QString &shown)
    {
        if (shown.contains(Unwritten))
            lines.push_back(std::string(w.metaObject()->className()) + " " + w.objectName().toStdString() + ": "
                            + shown.toStdString());
    }

    void model(const QWidget &w, const QAbstractItemModel &items, const QModelIndex &parent)
    {
        if (!parent.isValid()) {
            // Header texts are read only at the top level, so they are not collected again for
            // each child branch.
            for (int c = 0; c < items.columnCount(); ++c)
                text(w, items.headerData(c, Qt::Horizontal).toString());
        }
        for (int r = 0; r < items.rowCount(parent); ++r) {
            for (int c = 0; c < items.columnCount(parent); ++c) {
                const QModelIndex index = items.index(r, c, parent);
                text(w, items.data(index).toString());
                // Children may hang under any column's index, not only the first, so each cell is
                // checked for a subtree.
                if (items.hasChildren(index))
                    model(w, items, index);
            }
        }
    }
};

} // namespace

std::vector<std::string> unwrittenBytesShown(const QWidget &root)
{
    Collector collector;
    collector.widget(root);
    // findChildren searches recursively, so every descendant is visited, but root itself is not
    // among them, hence the separate call above.
    for (const QWidget *w : root.findChildren<QWidget *>())
        collector.widget(*w);
    return collector.lines;
}

} // namespace kvtest
