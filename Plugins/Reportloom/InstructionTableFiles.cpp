/*
 * Gives the paths of the two temporary table files and writes a set of downloaded files together.
 */
#include "Plugins/Reportloom/InstructionTableFiles.h"

#include "Platform/AnsiText.h"
#include "Platform/FileSetWriter.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"

#include <cstdio>

std::string masterTablePath()
{
    return kv::programPath("DATA\\mit.tmp");
}

std::string proprietaryTablePath()
{
    return kv::programPath("DATA\\pit.tmp");
}

bool saveDownloadFiles(const std::vector<DownloadFile> &files)
{
    // Makes sure the DATA folder exists before any file in the set is written.
    kv::ensureDirectory(kv::programPath("DATA"));
    kv::FileSetWriter set;
    for (const DownloadFile &file : files)
        set.add(file.path, file.bytes);
    if (set.commit())
        return true;
    // After a failed commit, deletes each file marked namesSteps that exists, then names the
    // failing target in a box.
    for (const DownloadFile &file : files)
        if (file.namesSteps && kv::fileExists(file.path))
            std::remove(file.path.c_str());
    kv::messageBox("Could not write " + kv::toAnsi(QString::fromStdString(set.failedTarget())) + ".", "File Error",
                   kv::MB_OK | kv::MB_ICONWARNING);
    return false;
}
