#include "tests/Importbridge/ImportbridgeFixture.h"

#include "Platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <fstream>
#include <sstream>

namespace importbridgetest {

void ImportbridgeTest::SetUp()
{
    TempDirTest::SetUp();
    QDir().mkpath(QString::fromStdString(path("Data")));
}

void ImportbridgeTest::copyFixture(const std::string &relative, const std::string &target) const
{
    const QString from = QString::fromStdString(kvtest::fixturePath("Importbridge/" + relative));
    const QString to = QString::fromStdString(path(target));
    if (QFileInfo(from).isFile()) {
        QDir().mkpath(QFileInfo(to).path());
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to)) << relative;
        return;
    }
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = to + "/" + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).path());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file, copy)) << file.toStdString();
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

void ImportbridgeTest::useFixtureAccount(ReroduviImport &model) const
{
    copyFixture("Reroduvi32", "Reroduvi32");
    model.itmPath = path("Reroduvi32/DN0000/MTEXPORT.ITM");
    model.lstPath = path("Reroduvi32/DN0000/MTEXPORT.LST");
    model.idnPath = path("Reroduvi32/DN0000/MTEXPORT.IDN");
}

void ImportbridgeTest::copyCatalogue() const
{
    copyFixture("Catalogue/Data", "Data");
}

void ImportbridgeTest::writeLines(const std::string &relative, const std::vector<std::string> &lines,
                                  bool finalBreak) const
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        if (finalBreak || i + 1 < lines.size())
            bytes += "\r\n";
    }
    writeFile(relative, bytes);
}

TInstr entry(char category, const char *text)
{
    TInstr instruction;
    instruction.set(category, 'P', text);
    return instruction;
}

std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace importbridgetest
