#pragma once
// Where a file dialog starts: in a folder the user knows, never at the file-system root. Every file
// dialog of the system asks here, with what it would have started at: a folder, a file (one that
// exists or one about to be saved), or nothing.

#include "Platform/Export.h"

#include <QString>

namespace kv {

// The folder itself when it exists, or the folder of the file named; the user's home folder when
// neither exists, when nothing is named, and in place of the root.
KV_EXPORT QString dialogStartFolder(const QString &wanted);

// For a dialog that is handed a file to preselect: the file itself when it lies in the folder that
// dialogStartFolder() gives, so that the dialog starts there with the file chosen; that folder
// otherwise.
KV_EXPORT QString dialogStartPath(const QString &file);

} // namespace kv
