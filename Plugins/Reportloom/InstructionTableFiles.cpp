#include "Plugins/Reportloom/InstructionTableFiles.h"

#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

#include <cstdio>
#include <string_view>

std::string masterTablePath()
{
    return kv::programPath("DATA\\mit.tmp");
}

std::string proprietaryTablePath()
{
    return kv::programPath("DATA\\pit.tmp");
}

bool writeInstructionTableFile(const std::string &path, const std::vector<std::uint8_t> &table)
{
    kv::ensureDirectory(kv::programPath("DATA"));
    const std::string_view bytes(reinterpret_cast<const char *>(table.data()), table.size());
    if (kv::writeFileAtomically(path, bytes))
        return true;
    if (kv::fileExists(path))
        std::remove(path.c_str());
    kv::messageBox("Could not write " + kv::toAnsi(QString::fromStdString(path)) + ".", "File Error",
                   kv::MB_OK | kv::MB_ICONWARNING);
    return false;
}
