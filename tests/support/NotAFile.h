#pragma once
// What can stand under a data file's name without being a file: a pipe that nobody writes to, whose
// open waits for a writer and whose read waits for bytes; and a link to /dev/zero, which opens as
// a file and never ends. A reader must take either as a file that cannot be opened, and end at once.

#include <string>
#include <vector>

namespace kvtest {

enum class NotAFile { Pipe, EndlessDevice };

const std::vector<NotAFile> &everyNotAFile();
const char *describe(NotAFile kind);

// Replaces whatever is at path (a file, a link) by the thing; its folder must exist.
void putNotAFile(NotAFile kind, const std::string &path);

} // namespace kvtest
