/*
 * Lays out a temporary program directory. lay first empties it, keeping only the Plugins entry. It
 * then copies the built program's Data folder, then each set's fixture folders in set order, and
 * finally links the built Plugins folder. copyNewFiles copies only files the target does not hold
 * yet, so the first file laid at a path wins, and it stops at the first copy that fails.
 */
#include "tools/screenshots/ProgramDirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace kvshots {

namespace {

// Copies the files below from that to does not hold yet.
bool copyNewFiles(const QString &from, const QString &to)
{
    if (!QFileInfo(from).isDir()) {
        std::fprintf(stderr, "kvscreenshots: no fixture folder %s\n", qPrintable(from));
        return false;
    }
    // Creates the target even when the source holds no files, so the folder exists afterwards.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Keeps the subfolder layout: from /f/A, the file /f/A/x/y.ini lands at <to>/x/y.ini.
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        // Skipping existing files is what keeps a Data file or an earlier set's file from being
        // replaced.
        if (QFile::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target)) {
            std::fprintf(stderr, "kvscreenshots: could not copy %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

ProgramDirectory::ProgramDirectory(const QString &fixtures, const QString &builtProgram)
    : fixtures_(fixtures)
    , builtProgram_(builtProgram)
{
}

// Everything but the link to the built plug-ins, which the loaded plug-ins came from.
void ProgramDirectory::clear() const
{
    for (const QFileInfo &entry : QDir(path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Kept so the plug-in link survives between lays.
        if (entry.fileName() == "Plugins")
            continue;
        // A linked folder is removed as a link, so its target's contents are left alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

bool ProgramDirectory::lay(const std::vector<const ViewSet *> &sets)
{
    // Returns false without a message of its own when the temporary folder could not be made.
    if (!dir_.isValid())
        return false;
    clear();
    if (!copyNewFiles(builtProgram_ + "/Data", path() + "/Data"))
        return false;
    for (const ViewSet *set : sets)
        for (const Fixture &fixture : set->fixtures)
            if (!copyNewFiles(fixtures_ + "/" + QString::fromStdString(fixture.from),
                              path() + "/" + QString::fromStdString(fixture.to)))
                return false;
    // After the first lay the link already exists (clear skips it) and is kept; QFile::link does
    // not overwrite an existing name.
    return QFileInfo(path() + "/Plugins").isSymLink() || QFile::link(builtProgram_ + "/Plugins", path() + "/Plugins");
}

} // namespace kvshots
