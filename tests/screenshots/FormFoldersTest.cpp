// Every folder of the program whose sources define a form (a dialog, a window, a plug-in's frame)
// declares the views the screenshot program draws of it (kv_add_screenshot_views). A folder that drops
// that line would otherwise leave its forms out of every picture, and out of the checks on them,
// without a word: the program still draws every view that is left.

#include "tests/support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// What a form derives from, directly or through other forms.
const std::set<std::string> FormRoots = {"QDialog", "QMainWindow", "QWidget", "Tkv480Frame"};

// Class -> its bases, and each class with the folder that defines it (two plug-ins may each define a
// class of the same name).
struct Classes {
    std::map<std::string, std::set<std::string>> bases;
    std::set<std::pair<std::string, std::string>> definitions;
};

// A base as written ("public kv::Base<T>") to its class name ("Base").
std::string baseName(QString written)
{
    static const QRegularExpression access(QStringLiteral("\\b(public|protected|private|virtual)\\b"));
    written.remove(access);
    written = written.left(written.indexOf('<')).trimmed();
    return written.mid(written.lastIndexOf(':') + 1).toStdString();
}

void readClasses(const QString &file, const std::string &folder, Classes &classes)
{
    static const QRegularExpression definition(
        QStringLiteral("\\bclass\\s+(?:KV_EXPORT\\s+)?(\\w+)\\s*(?:final\\s*)?:([^{;]*)\\{"));
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(source.readAll());
    for (auto match = definition.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const std::string name = m.captured(1).toStdString();
        for (const QString &base : m.captured(2).split(','))
            classes.bases[name].insert(baseName(base));
        classes.definitions.insert({name, folder});
    }
}

// The sources below dir, each counted to the nearest folder above it with a CMakeLists.txt. The tests,
// the tools and build trees are not the program's.
void readFolder(const QDir &root, const QDir &dir, std::string folder, Classes &classes)
{
    if (dir.exists(QStringLiteral("CMakeCache.txt")))
        return;
    if (dir != root && dir.exists(QStringLiteral("CMakeLists.txt")))
        folder = root.relativeFilePath(dir.path()).toStdString();
    if (!folder.empty())
        for (const QString &file : dir.entryList({"*.h", "*.cpp"}, QDir::Files))
            readClasses(dir.filePath(file), folder, classes);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (dir == root && (sub == "tests" || sub == "tools"))
            continue;
        readFolder(root, QDir(dir.filePath(sub)), folder, classes);
    }
}

// Names repeat across plug-ins, so the bases of one name may come from two classes: depth bounds a
// loop that two such classes could close.
bool isForm(const Classes &classes, const std::string &name, int depth = 0)
{
    const auto found = classes.bases.find(name);
    if (found == classes.bases.end() || depth > 20)
        return false;
    for (const std::string &base : found->second)
        if (FormRoots.count(base) || isForm(classes, base, depth + 1))
            return true;
    return false;
}

TEST(FormFoldersTest, EveryFolderWithFormsDeclaresItsViews)
{
    const QDir root(QString::fromStdString(kvtest::sourcePath("")));
    Classes classes;
    readFolder(root, root, "", classes);
    // folder -> the forms it defines
    std::map<std::string, std::set<std::string>> forms;
    for (const auto &[name, folder] : classes.definitions)
        if (isForm(classes, name))
            forms[folder].insert(name);
    ASSERT_TRUE(forms["Host"].count("TMainWindow")) << "the sources were not read";

    std::set<std::string> declared;
    for (const QString &folder : QString(KV_SCREENSHOT_VIEW_FOLDERS).split(',', Qt::SkipEmptyParts))
        declared.insert(folder.toStdString());
    std::map<std::string, std::set<std::string>> undeclared;
    for (const auto &[folder, names] : forms)
        if (!declared.count(folder))
            undeclared[folder] = names;
    EXPECT_EQ((std::map<std::string, std::set<std::string>>{}), undeclared)
        << "folders whose forms no kv_add_screenshot_views line declares";
}

} // namespace
