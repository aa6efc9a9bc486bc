/*
 * Puts one WriteFault in place for a scope's lifetime; the destructor lifts the size limit first,
 * then deletes the folder together with its blocker file.
 */
#include "tests/support/WriteFault.h"

#include <QDir>
#include <QFile>

namespace kvtest {

WriteFaultScope::WriteFaultScope(const WriteFault &fault, const std::string &testDirectory)
{
    if (fault.folderInPlace) {
        folder_ = testDirectory + fault.folderInPlace;
        const QString folder = QString::fromStdString(folder_);
        QFile::remove(folder);
        QFile blocker(folder + "/blocker");
        // The blocker file keeps the folder from being empty; active_ stays true only if the
        // folder, the file and its single byte were all made.
        active_ = QDir().mkpath(folder) && blocker.open(QIODevice::WriteOnly) && blocker.write("x") == 1;
    }
    if (fault.sizeLimit) {
        limit_.emplace(fault.sizeLimit);
        active_ = active_ && limit_->active();
    }
}

WriteFaultScope::~WriteFaultScope()
{
    limit_.reset();
    if (!folder_.empty())
        QDir(QString::fromStdString(folder_)).removeRecursively();
}

} // namespace kvtest
