#include "Platform/DialogFolder.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

bool knownFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && !QDir(info.absoluteFilePath()).isRoot();
}

} // namespace

QString dialogStartFolder(const QString &wanted)
{
    if (knownFolder(wanted))
        return QDir::cleanPath(QFileInfo(wanted).absoluteFilePath());
    if (!wanted.isEmpty()) {
        const QString parent = QFileInfo(wanted).absolutePath();
        if (knownFolder(parent))
            return QDir::cleanPath(parent);
    }
    return QDir::homePath();
}

QString dialogStartPath(const QString &file)
{
    const QString folder = dialogStartFolder(file);
    const QFileInfo info(file);
    if (file.isEmpty() || info.isDir() || QDir::cleanPath(info.absolutePath()) != folder)
        return folder;
    return info.absoluteFilePath();
}

} // namespace kv
