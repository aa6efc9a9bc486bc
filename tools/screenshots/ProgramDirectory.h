#pragma once
// The program directory the views are drawn in: a temporary folder holding the program's own Data
// files, then the fixture folders of every view set, with the built plug-ins linked in. A file laid
// there first is kept: a fixture never replaces a shipped Data file or another set's file (a view that
// needs to replace one does so itself). It is laid afresh before each set is drawn, so that what one
// set's views save (a plug-in writes its files at its save points) never shows in another set.

#include "tools/screenshots/ViewRegistry.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace kvshots {

class ProgramDirectory {
public:
    // fixtures: the tests/fixtures folder; builtProgram: the built program directory (Data, Plugins).
    ProgramDirectory(const QString &fixtures, const QString &builtProgram);

    // Empties the folder, copies the built program's Data folder and the fixture folders of the sets
    // into it, and links the built Plugins folder; false with a message on standard error when a file
    // could not be copied.
    bool lay(const std::vector<const ViewSet *> &sets);

    QString path() const { return dir_.path(); }

private:
    void clear() const;

    QTemporaryDir dir_;
    QString fixtures_;
    QString builtProgram_;
};

} // namespace kvshots
