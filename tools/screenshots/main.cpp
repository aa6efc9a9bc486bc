// kvscreenshots: draws every form, frame and dialog of the system offscreen on fixture data and writes
// one PNG per view, then one of every loaded plug-in's frame as its home-screen button shows it.
//
//     kvscreenshots <output dir> <fixtures dir> <program dir>
//     kvscreenshots --list
//
// The views are those the folders register (ViewRegistry.h), drawn set by set in the order the build
// lists them, each set starting from the home screen on the program directory as laid
// (ProgramDirectory.h): first those of the clean start, then, after the sample loader error, all
// others. --list names every view without drawing any.

#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/ProgramDirectory.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <vector>
#include <unistd.h>

namespace {

// The sets the build links in, in the order their folders are built (kv_add_screenshot_views).
std::vector<const kvshots::ViewSet *> viewSets()
{
    std::vector<std::string> listed;
    for (const QString &name : QString(KV_SCREENSHOT_VIEW_SETS).split(',', Qt::SkipEmptyParts))
        listed.push_back(name.toStdString());
    std::vector<std::string> problems;
    auto sets = kvshots::viewSetsInOrder(kvshots::registeredViewSets(), listed, problems);
    for (const std::string &problem : problems)
        std::fprintf(stderr, "kvscreenshots: %s\n", problem.c_str());
    return problems.empty() ? sets : std::vector<const kvshots::ViewSet *>{};
}

// Writes one picture; false with a message when the view drew nothing or the file could not be written.
bool save(const QPixmap &picture, const QString &file)
{
    if (picture.isNull()) {
        std::fprintf(stderr, "kvscreenshots: nothing drawn for %s\n", qPrintable(file));
        return false;
    }
    if (!picture.save(file)) {
        std::fprintf(stderr, "kvscreenshots: could not write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// Each set, and the plug-in frames after them, start from the home screen on the program directory as
// laid; false when it could not be laid again.
bool startAfresh(kvshots::Stage &stage, kvshots::ProgramDirectory &programDir,
                 const std::vector<const kvshots::ViewSet *> &sets)
{
    stage.goHome();
    return programDir.lay(sets);
}

// The views drawn at the clean start, or all others.
int drawViews(kvshots::Stage &stage, kvshots::ProgramDirectory &programDir,
              const std::vector<const kvshots::ViewSet *> &sets, bool atCleanStart, const QString &out)
{
    int failures = 0;
    for (const kvshots::ViewSet *set : sets) {
        std::vector<kvshots::View> views = set->views();
        std::erase_if(views, [atCleanStart](const kvshots::View &view) { return view.atCleanStart != atCleanStart; });
        if (views.empty())
            continue;
        if (!startAfresh(stage, programDir, sets))
            return failures + 1;
        for (const kvshots::View &view : views)
            if (!save(view.draw(stage), out + "/" + QString::fromStdString(view.name) + ".png"))
                ++failures;
    }
    return failures;
}

// Every loaded plug-in's working frame, shown through its home-screen button.
int drawPluginFrames(kvshots::Stage &stage, kvshots::ProgramDirectory &programDir,
                     const std::vector<const kvshots::ViewSet *> &sets, const QString &out)
{
    if (!startAfresh(stage, programDir, sets))
        return 1;
    int failures = 0;
    for (QPushButton *button : stage.pluginButtons()) {
        button->click();
        const QString file = out + "/Plugin-" + button->text().replace('\n', ' ').remove(' ') + ".png";
        if (!save(kvshots::framed(stage.window()), file))
            ++failures;
        stage.goHome();
    }
    return failures;
}

int listViews(const std::vector<const kvshots::ViewSet *> &sets)
{
    for (const kvshots::ViewSet *set : sets)
        for (const kvshots::View &view : set->views())
            std::printf("%s\n", view.name.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("KV480pc");
    const bool list = argc == 2 && std::strcmp(argv[1], "--list") == 0;
    if (!list && argc != 4) {
        std::fprintf(stderr, "usage: kvscreenshots <output dir> <fixtures dir> <program dir>\n"
                             "       kvscreenshots --list\n");
        return 2;
    }
    const std::vector<const kvshots::ViewSet *> sets = viewSets();
    if (sets.empty())
        return 1;
    if (list)
        return listViews(sets);

    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString fixtures = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString builtProgram = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    QDir().mkpath(out);

    kv::setMessageBoxHandler([](const kv::MessageBoxCall &) { return static_cast<int>(kv::IDOK); });
    kvshots::cancelEveryDialog();

    kvshots::ProgramDirectory programDir(fixtures, builtProgram);
    if (!programDir.lay(sets)) {
        std::fprintf(stderr, "kvscreenshots: could not lay out the program directory\n");
        return 1;
    }
    if (::chdir(programDir.path().toLocal8Bit().constData()) != 0)
        return 1;
    kv::setProgramDir(programDir.path().toStdString());

    kvshots::Stage stage;
    int failures = drawViews(stage, programDir, sets, true, out);
    stage.reportLoaderError();
    failures += drawViews(stage, programDir, sets, false, out) + drawPluginFrames(stage, programDir, sets, out);
    return failures == 0 ? 0 : 1;
}
