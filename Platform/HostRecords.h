#pragma once
// The two records the host hands to every plug-in's setup(). Plug-ins are compiled against this
// layout and read slots by position, so the order of the slots never changes and the reserved slots
// keep their places. A slot that holds a pointer is pointer-sized; numbers are 32-bit. Where a 32-bit
// slot is followed by a pointer, an explicit alignment slot (always 0) keeps the pointer on its natural
// boundary; the static_asserts below prove that the compiler adds no padding of its own.

#include <cstddef>
#include <cstdint>

class QLabel;
class QWidget;
class Tkv480Frame;
class VSIcommClass;

extern "C" {

// The host's error sink: appends the text as one line to the error log window and returns the line's
// index, or -1 when there is no error log window.
typedef int32_t (*kvErrorSinkFunc)(const char *text);
// The host's restore and backup routines: the archive path ("DATA\\<stamp>.backup.zip") and the
// comment of a new backup, as NUL-terminated Windows-1252 text. The backup returns 0 when the archive
// was made and registered, -1 otherwise (after its box), so that a caller never overwrites data
// without one.
typedef void (*kvRestoreFunc)(const char *archivePath);
typedef int32_t (*kvBackupFunc)(const char *comment);

struct _hostInfoStruct {
    Tkv480Frame *homeFrame;       // 0: shown again by a plug-in that leaves its own frame
    int32_t reserved1;            // 1: always 0
    int32_t align1;               //    (keeps the next pointer on its natural boundary)
    QWidget *mainWindow;          // 2: parent of all frames; lock its updates while switching frames
    QLabel *clockPanel;           // 3: status panel 2
    QLabel *messagePanel;         // 4: status panel 0, the owner-drawn message panel
    QLabel *middlePanel;          // 5: status panel 1, never written
    VSIcommClass *commHolder;     // 6: the one connection holder of the program
    int32_t statusBarHeight;      // 7
    int32_t errorFlag;            // 8: 1 while the error log holds lines the user has not seen
    int32_t dataNotSaved;         // 9: non-zero makes the host ask before closing
    int32_t align2;
    kvErrorSinkFunc errorSink;    // 10
    int32_t reserved11;           // 11: always 0
    int32_t align3;
    char *userName;               // 12: always "admin"
    kvRestoreFunc restoreFunc;    // 13
    kvBackupFunc backupFunc;      // 14: plug-ins call it before they overwrite shared data
    int32_t reserved15[8];        // 15-22: always 0
    int32_t defaultPort;          // 23: the analyzer's TCP port, 60601
    uint16_t defaultAddress[4];   // 24-25: 127, 0, 0, 1
    int32_t align4;
};

struct _hostPathStruct {
    char *pluginDirectory;        // working directory at start-up + "/Plugins/"
    char *testDataDirectory;      // working directory at start-up + "/Data/"
    char *exeDirectory;           // directory of the host executable, with its trailing separator
    char **restrictedDirectories; // directories the error log may not be saved into, null-ended
    char **testFileExtensions;    // ".480", null-ended
};

} // extern "C"

// The static values every plug-in sees without the host writing them at run time.
inline constexpr int32_t kvDefaultPort = 60601;

static_assert(sizeof(void *) == 8, "the record layout below is the 64-bit one");
static_assert(offsetof(_hostInfoStruct, homeFrame) == 0);
static_assert(offsetof(_hostInfoStruct, reserved1) == 8);
static_assert(offsetof(_hostInfoStruct, mainWindow) == 16);
static_assert(offsetof(_hostInfoStruct, clockPanel) == 24);
static_assert(offsetof(_hostInfoStruct, messagePanel) == 32);
static_assert(offsetof(_hostInfoStruct, middlePanel) == 40);
static_assert(offsetof(_hostInfoStruct, commHolder) == 48);
static_assert(offsetof(_hostInfoStruct, statusBarHeight) == 56);
static_assert(offsetof(_hostInfoStruct, errorFlag) == 60);
static_assert(offsetof(_hostInfoStruct, dataNotSaved) == 64);
static_assert(offsetof(_hostInfoStruct, errorSink) == 72);
static_assert(offsetof(_hostInfoStruct, reserved11) == 80);
static_assert(offsetof(_hostInfoStruct, userName) == 88);
static_assert(offsetof(_hostInfoStruct, restoreFunc) == 96);
static_assert(offsetof(_hostInfoStruct, backupFunc) == 104);
static_assert(offsetof(_hostInfoStruct, reserved15) == 112);
static_assert(offsetof(_hostInfoStruct, defaultPort) == 144);
static_assert(offsetof(_hostInfoStruct, defaultAddress) == 148);
static_assert(sizeof(_hostInfoStruct) == 160);

static_assert(offsetof(_hostPathStruct, pluginDirectory) == 0);
static_assert(offsetof(_hostPathStruct, testDataDirectory) == 8);
static_assert(offsetof(_hostPathStruct, exeDirectory) == 16);
static_assert(offsetof(_hostPathStruct, restrictedDirectories) == 24);
static_assert(offsetof(_hostPathStruct, testFileExtensions) == 32);
static_assert(sizeof(_hostPathStruct) == 40);
