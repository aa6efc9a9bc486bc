/*
 * Drives the Guardplan file reader and the record pages with arbitrary bytes, and aborts through
 * require whenever a result breaks a rule, so the fuzzer reports a finding. safetyAutoFile writes
 * the input to a scratch file made once per process, then checks the reader's code, the sentinel
 * table on failure, and the records and titles on success. shownRecord shows a record the way the
 * frame does and stores it back through the page's controller. It then checks the stored record
 * with checkStored and repeats the trip, which must give the same bytes. ensureApplication has to
 * run before any page exists, because Qt widgets need an application object.
 */
#include "tests/Guardplan/fuzz/FuzzHarness.h"

#include "Platform/MessageBox.h"
#include "Plugins/Guardplan/SafetyAutoFile.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"

#include <QApplication>
#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace guardplanfuzz {
namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string &scratchPath()
{
    // Made once per process: mkstemp creates a unique empty file from the template and only its
    // name is kept, and an exit handler deletes it. An unset or empty TMPDIR falls back to /tmp.
    static const std::string path = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvguardplan-fuzz-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        ::close(fd);
        std::atexit([] { std::remove(scratchPath().c_str()); });
        return pattern;
    }();
    return path;
}

std::uint16_t word(const _SAFETY_AUTO &r, std::size_t offset)
{
    const auto *b = reinterpret_cast<const std::uint8_t *>(&r) + offset;
    // Reads a two-byte option at a byte offset, low byte first, so the bytes 02 00 give 2 whatever
    // the host's byte order.
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

bool blankName(const char (&name)[SafetyNameSize])
{
    // True only for the default name: seven blanks and a NUL.
    return std::string(name, SafetyNameSize) == std::string("       \0", SafetyNameSize);
}

bool hasAppliedParts(int standard)
{
    return standard != IEC61010;
}

// The invariants of a record the editor stored from its page.
void checkStored(const _SAFETY_AUTO &r, int standard)
{
    require(r.standard == standard);
    // Offsets 44 to 79 hold the options after the two-byte standard at offset 42, and each must be
    // 0, 1 or 2.
    for (std::size_t offset = 44; offset < 80; offset += 2)
        require(word(r, offset) <= 2);
    // Relies on the battery standards lying between IEC601BAT and IEC353BAT in the enumeration.
    const bool battery = standard >= IEC601BAT && standard <= IEC353BAT;
    if (battery)
        require(r.equipmentClass == 2 && r.leakageCurrent == 1 && r.patientAppliedParts == 1);
    if (standard == IEC61010)
        require(r.equipmentClass == 0 && r.patientAppliedParts == 0 && r.protocol == 0);
    if (standard != IEC60601)
        require(r.exposedMetal == 0);
    // Groups with parts must number them contiguously in group order, and empty groups hold zeros.
    // Counts of 3, 0 and 2 give first/last 0/2, 0/0 and 3/4, and the total must stay within
    // SafetyAppliedPartCount.
    int next = 0;
    bool any = false;
    for (const _SAFETY_AUTO_GROUP &g : r.groups) {
        // A name is seven non-NUL bytes followed by a NUL in byte 7.
        require(g.name[7] == 0 && std::memchr(g.name, 0, 7) == nullptr);
        require(g.enabled <= 1 && g.type <= 2);
        if (standard == VDEBAT || standard == IEC353BAT)
            require(g.partCount == 0 || g.type >= 1);
        if (g.partCount == 0) {
            require(g.firstPart == 0 && g.lastPart == 0);
            continue;
        }
        any = true;
        require(g.firstPart == next);
        next += g.partCount;
        require(g.lastPart == next - 1);
        require(next <= SafetyAppliedPartCount);
    }
    for (const char(&name)[SafetyNameSize] : r.appliedPartNames)
        require(name[7] == 0 && std::memchr(name, 0, 7) == nullptr);
    if (!hasAppliedParts(standard)) {
        require(!any);
        for (const _SAFETY_AUTO_GROUP &g : r.groups)
            require(blankName(g.name) && g.enabled == 0);
        for (const char(&name)[SafetyNameSize] : r.appliedPartNames)
            require(blankName(name));
    }
    // The fill must come back all 0xFF, as in the default record.
    for (std::uint8_t b : r.fill)
        require(b == 0xFF);
}

// The frame's way of showing a record: every group reset, the record's page, the model redrawn.
void showLikeTheFrame(TSafetyAutoPages &pages, int standard, _SAFETY_AUTO &record)
{
    // Groups are reset on every standard's model, not only this one, so what is shown does not
    // depend on earlier inputs.
    for (int p = 0; p < SafetyStandardCount; ++p)
        if (apgGUI *m = pages.model(p))
            for (int g = 0; g < m->groupCount(); ++g)
                m->group(g).reset();
    pages.controller(standard).setSafetyAuto(&record);
    pages.showPanel(standard);
    if (apgGUI *m = pages.model(standard))
        m->updateControls();
}

} // namespace

void ensureApplication()
{
    // Only the first call builds an application; later calls, and a process that already has one,
    // return here.
    if (QCoreApplication::instance())
        return;
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "guardplan-fuzz";
    static char *argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform variable must already be set here, because Qt chooses its platform plugin when
    // the application is constructed.
    static const std::unique_ptr<QApplication> application = std::make_unique<QApplication>(argc, argv);
    kv::setMessageBoxHandler([](const kv::MessageBoxCall &) -> int { std::abort(); });
}

void safetyAutoFile(const std::uint8_t *data, std::size_t size)
{
    const std::string &path = scratchPath();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    // An empty input writes nothing and leaves an empty file, which can only pass through the
    // failure branch below.
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);

    std::vector<_SAFETY_AUTO> table(SafetyAutoCount);
    std::memset(table.data(), 0x5A, table.size() * sizeof(_SAFETY_AUTO));
    std::uint32_t version = 0xDEADBEEF;
    const int code = readSafetyAutoFile(path.c_str(), table.data(), SafetyAutoCount, &version);
    // Codes 1 and 2 are not allowed here, because the arguments are valid and the file exists.
    require(code == 0 || code == 5 || code == 6 || code == 7);
    const bool untouched = std::all_of(reinterpret_cast<const std::uint8_t *>(table.data()),
                                       reinterpret_cast<const std::uint8_t *>(table.data() + table.size()),
                                       [](std::uint8_t b) { return b == 0x5A; });
    if (code != 0) {
        require(untouched);
        return;
    }
    // Success is possible only for a file of exactly SafetyAutoFileSize bytes with version 1, and
    // the table must then be those bytes after the four-byte header.
    require(size == SafetyAutoFileSize && version == 1);
    require(std::memcmp(table.data(), data + 4, SafetyAutoFileSize - 4) == 0);
    char title[64];
    for (const _SAFETY_AUTO &record : table) {
        require(getSafetyAutoTitle(&record, title, sizeof title) == 0);
        require(std::strlen(title) <= 43);
    }
}

void shownRecord(TSafetyAutoPages &pages, const std::uint8_t *data, std::size_t size)
{
    _SAFETY_AUTO record;
    std::memset(&record, 0, sizeof record);
    // Short input is zero-filled to 264 bytes, and longer input is cut.
    std::memcpy(&record, data, std::min(size, sizeof record));
    // A standard past IEC61010 selects the IEC60601 page but stays in the record, so checkStored
    // then expects the page's standard to have been stored.
    const int standard = record.standard > IEC61010 ? int{IEC60601} : int{record.standard};
    const _SAFETY_AUTO original = record;

    showLikeTheFrame(pages, standard, record);
    // Showing corrects group 1 and nothing else.
    require(std::memcmp(&record, &original, offsetof(_SAFETY_AUTO, groups)) == 0);
    // Groups start at offset 80 and are 18 bytes each, so bytes 80 to 97 are group 1; every byte
    // before and after them must be unchanged.
    require(std::memcmp(reinterpret_cast<const char *>(&record) + 98, reinterpret_cast<const char *>(&original) + 98,
                        sizeof record - 98) == 0);

    _SAFETY_AUTO stored = record;
    pages.controller(standard).getSafetyAuto(&stored);
    // The page does not edit titles: both 21-byte lines, which lie next to each other in the
    // record, must come back as they were.
    require(std::memcmp(stored.title1, original.title1, 2 * SafetyTitleSize) == 0);
    checkStored(stored, standard);

    _SAFETY_AUTO again = stored;
    showLikeTheFrame(pages, standard, again);
    _SAFETY_AUTO storedAgain = again;
    pages.controller(standard).getSafetyAuto(&storedAgain);
    // The second trip must reproduce the stored record byte for byte.
    require(std::memcmp(&storedAgain, &stored, sizeof stored) == 0);
}

} // namespace guardplanfuzz
