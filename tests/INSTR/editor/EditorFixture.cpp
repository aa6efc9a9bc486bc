#include "tests/INSTR/editor/EditorFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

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
