#pragma once
// Where the Reroduvi32 export files are: an installation folder holds account folders DN0000 to
// DN0032, and an account is usable when it holds "MTEXPORT.ITM", "MTEXPORT.LST" and "MTEXPORT.IDN".
// Account folders are only these 33 names, built here, so no text from a file ever becomes a path.
//
// The search tries, on every fixed drive in order, "Reroduvi32" and then "Program Files/Reroduvi32";
// a later drive that holds one wins. The fixed drives here are the file-system root, the user's home
// folder, then the other local disk mount points in the system's mount table order (no pseudo,
// network or removable ones). Names resolve without regard to case, as on the system the export
// files come from.

#include <functional>
#include <string>
#include <vector>

namespace reroduvi {

inline constexpr int AccountCount = 33;

// "0" in front until the text has width characters: zeroPad("7", 4) = "0007".
std::string zeroPad(std::string text, std::size_t width);
// "DN0000" to "DN0032".
std::string accountName(int n);
// A folder with a trailing '/'; an empty text is the root.
std::string withSeparator(const std::string &folder);
// The file's path in folder when it exists there in any case of its name, else empty.
std::string findFile(const std::string &folder, const std::string &name);
// Whether folder holds all three export files.
bool holdsExportFiles(const std::string &folder);
// Whether any account folder of the installation holds all three export files.
bool hasExportFiles(const std::string &directory);
// The names of the existing account folders of an installation, in ascending order.
std::vector<std::string> accountNames(const std::string &directory);

// The roots searched, in order; tests give their own list.
std::vector<std::string> fixedDriveRoots();
void setFixedDriveRoots(std::function<std::vector<std::string>()> roots);

// The search over the fixed drives: the installation folder found last, or empty.
std::string searchFixedDrives();

} // namespace reroduvi
