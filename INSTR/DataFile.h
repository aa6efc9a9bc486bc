#pragma once
// The plain C file handle the data readers use, closed by its holder. Data files are written only
// through kv::SafeFileWriter (Platform/SafeFileWriter.h), never opened here for writing.

#include <cstdio>
#include <memory>
#include <string>

namespace datafile {

struct Closer {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

// Null when the path is empty or names no readable file. A directory counts as a file that cannot
// be opened, as it always did on the system these files come from.
File openForReading(const std::string &path);

} // namespace datafile
