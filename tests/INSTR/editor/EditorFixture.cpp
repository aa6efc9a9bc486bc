#include "tests/INSTR/editor/EditorFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace editortest {

void copyDataFiles(const std::string &fromDirectory, const std::string &toDataDirectory)
{
    QDir().mkpath(QString::fromStdString(toDataDirectory));
    const QDir from(QString::fromStdString(fromDirectory));
    for (const QString &name : from.entryList(QDir::Files)) {
        const QString target = QString::fromStdString(toDataDirectory) + "/" + name;
        QFile::remove(target);
        QFile::copy(from.filePath(name), target);
    }
}

void type(QLineEdit *edit, const QString &keys)
{
    for (const QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

std::string entryText(const TInstr &entry)
{
    return std::string(entry.text, strnlen(entry.text, sizeof entry.text));
}

namespace {

QString name(const QWidget *w)
{
    return QString("%1 '%2'").arg(w->metaObject()->className(), w->objectName());
}

void inspect(QWidget *parent, std::vector<std::string> &problems)
{
    std::vector<QWidget *> children;
    for (QObject *object : parent->children()) {
        auto *w = qobject_cast<QWidget *>(object);
        if (w && w->isVisibleTo(parent) && !w->isWindow() && w->width() > 0)
            children.push_back(w);
    }
    for (QWidget *w : children) {
        if (!parent->rect().contains(w->geometry()))
            problems.push_back(name(w).toStdString() + " lies outside " + name(parent).toStdString());
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            const int needed = button->fontMetrics().horizontalAdvance(button->text().section('\n', 0, 0)) + 6 +
                               (button->icon().isNull() ? 0 : button->iconSize().width());
            if (!button->text().isEmpty() && needed > button->width())
                problems.push_back(name(w).toStdString() + " clips its caption");
        }
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->wordWrap() && label->sizeHint().width() > label->width() + 1)
                problems.push_back(name(w).toStdString() + " clips its caption");
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t k = i + 1; k < children.size(); ++k)
            if (children[i]->geometry().intersects(children[k]->geometry()))
                problems.push_back(name(children[i]).toStdString() + " overlaps " + name(children[k]).toStdString());
    for (QWidget *w : children)
        if (!qobject_cast<QAbstractScrollArea *>(w) && !qobject_cast<QComboBox *>(w))
            inspect(w, problems);
}

} // namespace

std::vector<std::string> usabilityProblems(QWidget &dialog)
{
    dialog.show();
    QApplication::processEvents();
    std::vector<std::string> problems;
    inspect(&dialog, problems);
    dialog.hide();
    return problems;
}

void EditorTest::SetUp()
{
    TempDirTest::SetUp();
    copyDataFiles(kvtest::programDirPath("Data"), path("Data"));
    copyDataFiles(kvtest::fixturePath("editor/Data"), path("Data"));
    loadTable();
    host.defaultPort = kvDefaultPort;
}

void EditorTest::loadTable()
{
    table.clear();
    ASSERT_EQ(0, readInstructionFile(table, path("Data/mit.dat")));
    fitToMasterTableSize(table);
}

} // namespace editortest
