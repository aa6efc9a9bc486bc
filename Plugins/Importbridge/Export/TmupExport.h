#pragma once
// The converter window's export of test records to a Reroduvi32 MUP file: everything the Export
// button does after its link check.
//
//   1. the save dialog "Save Reroduvi32 MUP file" (proposed name "mmddhhmm.mup", starting in the
//      given folder when it exists); Cancel ends here;
//   2. the download of the records, items and tables under the progress dialog (TdownloadThread);
//      then, on the GUI thread, "DATA\testProc.tmp" and - when items came - "DATA\mit.tmp" and
//      "DATA\pit.tmp", each written whole or reported and removed;
//   3. the MUP window: the previous one deleted, a new one shown and the file generated.
//
// The MUP window outlives the call (OK and Cancel only hide it) until the next export or until
// this object goes. While a generation runs the event loop runs too: a second export is refused
// and cancelGeneration() only presses Cancel, so the running window is never deleted under itself.

#include "Plugins/Importbridge/Export/ExportBuffers.h"
#include "Plugins/Importbridge/Export/TGenerateMup.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class QWidget;
struct _hostInfoStruct;

namespace importbridge {

// The link choice of the window's link check, copied into the download request.
struct ExportLink {
    std::uint8_t linkType = 0; // 0 USB, 1 Ethernet, 2 serial port
    std::uint32_t comPort = 0;
    std::uint32_t ipAddress[4] = {0, 0, 0, 0};
    std::uint32_t tcpPort = 60601;
};

// The file name the save dialog proposes: month, day, hour (0-23), minute, ".mup".
QString proposedMupFileName(const QDateTime &when);

// Downloads into buffers under the progress dialog, then writes the three table files. 0 when the
// transfer completed, 1 when it failed, was cancelled or could not start (each said in its box).
int startExportDownload(const ExportLink &link, _hostInfoStruct *hostInfo, ExportBuffers &buffers);

class TmupExport {
public:
    // owner: the converter window, owner of the MUP window.
    explicit TmupExport(QWidget *owner);
    ~TmupExport();
    TmupExport(const TmupExport &) = delete;
    TmupExport &operator=(const TmupExport &) = delete;

    // Steps 1 to 3. initialFolder: the Reroduvi32 directory joined with the selected account. True
    // when a MUP file was written.
    bool exportTestRecords(const ExportLink &link, _hostInfoStruct *hostInfo, const std::string &initialFolder);

    bool isGenerating() const;
    // For the window's Close during a generation: the generation stops at its next record and
    // writes nothing.
    void cancelGeneration();
    TGenerateMup *mupWindow() const { return mupWindow_.data(); }

private:
    QWidget *owner_;
    // Owned here; the pointer also clears should the owner delete its child first.
    QPointer<TGenerateMup> mupWindow_;
    bool busy_ = false;
};

} // namespace importbridge
