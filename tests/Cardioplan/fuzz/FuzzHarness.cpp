/*
 * Three fuzz entries share this harness. They read "ecgas.dat" from a scratch folder that serves
 * as the program directory, apply bytes to the table as a completed download, and name waveform
 * codes. A failed check calls require, which aborts so that the fuzzer keeps the input. The frame
 * is built once on the first ecgImage call; from then on every message box aborts. ecgFile and
 * ecgImage both go through the same scratch folder, and the frame edits the shared ecgAutos()
 * table in place.
 */
#include "tests/Cardioplan/fuzz/FuzzHarness.h"

#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Plugins/Cardioplan/EcgAutoFile.h"
#include "Plugins/Cardioplan/EcgSteps.h"
#include "Plugins/Cardioplan/TecgAutoFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace cardioplanfuzz {
namespace {

// Aborts rather than throwing, so no caller can catch a failed check; the fuzzer reports it as a
// crash.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A scratch folder that is the program directory, removed at exit. The current directory stays as
// it is: the fuzzer writes its corpus relative to it.
const std::string &scratchDir()
{
    // Kept until the exit handlers have run: the last of them removes the folder.
    static const std::string &dir = *new std::string([] {
        // An unset or empty TMPDIR falls back to /tmp.
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvcardioplan-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in pattern itself, so the returned string is the created
        // folder's path.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        // Registered only during the first call. At exit it removes the data file and then the
        // folder, calling scratchDir again, which is why the string must outlive the other exit
        // handlers.
        std::atexit([] {
            std::remove((scratchDir() + "/ecgas.dat").c_str());
            std::remove(scratchDir().c_str());
        });
        return pattern;
    }());
    return dir;
}

void ensureApplication()
{
    // An application may already exist when the seeds are replayed inside a test binary; a second
    // one is not built.
    if (QCoreApplication::instance())
        return;
    // QApplication keeps argc and argv by reference for its whole life, hence static storage.
    static int argc = 1;
    static char name[] = "cardioplan-fuzz";
    static char *argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static const std::unique_ptr<QApplication> application = std::make_unique<QApplication>(argc, argv);
}

// The frame, built once over a program directory without a data file: the one box it may show is
// the file error of that first load; any later box is a finding.
TecgAutoFrame &frame()
{
    // Built on first use. The frame is never deleted and lives until the process ends.
    static TecgAutoFrame *built = [] {
        ensureApplication();
        kv::setProgramDir(scratchDir() + "/");
        // The scratch folder has no data file, so the first load may show a file error box; it is
        // answered with IDOK.
        kv::setMessageBoxHandler([](const kv::MessageBoxCall &) { return int(kv::IDOK); });
        auto *f = new TecgAutoFrame(nullptr, nullptr, nullptr);
        // From here on any box, such as a duplicate-step question, aborts and is reported as a
        // finding.
        kv::setMessageBoxHandler([](const kv::MessageBoxCall &) -> int { std::abort(); });
        return f;
    }();
    return *built;
}

// The form every edit keeps: the steps, then a 0 when fewer than 24.
void requireForm(const _ECG_AUTO &record)
{
    const int n = ecgsteps::count(record);
    // A list of exactly EcgStepCapacity steps needs no end code; a shorter one must be followed by
    // a code that is not a waveform.
    require(n >= 0 && n <= EcgStepCapacity);
    if (n < EcgStepCapacity)
        require(!isEcgWaveCode(record.waveCodes[n]));
}

void requireListShows(TecgAutoFrame &f, const _ECG_AUTO &record)
{
    const int n = ecgsteps::count(record);
    // The list widget must show exactly the record's steps, each row named by ECGstepName with the
    // wave-step kind.
    require(f.autoSequenceList->count() == n);
    for (int i = 0; i < n; ++i) {
        char name[EcgStepNameSize];
        require(ECGstepName(name, sizeof name, record.waveCodes[i], EcgWaveStepKind) == 0);
        require(f.autoSequenceList->item(i)->text() == QString::fromLatin1(name));
    }
}

} // namespace

// Writes the bytes to the scratch file and reads them back with readEcgAutoFile. The table is
// first filled with 0x5A and version with a sentinel, so any write by the reader shows. A wrong
// size must give code 6 and touch nothing. A right size sets version to the little-endian first
// word; word 1 gives code 0 and a table equal to the file's bytes 4 to 531, and any other word
// gives 7 and leaves the table untouched.
void ecgFile(const std::uint8_t *data, std::size_t size)
{
    const std::string path = scratchDir() + "/ecgas.dat";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    require(f != nullptr);
    // An empty input leaves an empty file; fwrite is skipped for size 0.
    if (size)
        require(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);

    std::vector<_ECG_AUTO> table(EcgAutoCount);
    std::memset(table.data(), 0x5A, table.size() * sizeof(_ECG_AUTO));
    std::uint32_t version = 0xDEADBEEF;
    const int code = readEcgAutoFile(path.c_str(), table.data(), EcgAutoCount, &version);
    // The first 528 bytes are the six 88-byte records.
    const bool untouched = std::all_of(reinterpret_cast<const std::uint8_t *>(table.data()),
                                       reinterpret_cast<const std::uint8_t *>(table.data()) + 528,
                                       [](std::uint8_t b) { return b == 0x5A; });
    if (size != EcgAutoFileSize) {
        require(code == 6 && untouched && version == 0xDEADBEEF);
        return;
    }
    // data[3] is widened before shifting by 24, so a byte of 0x80 or more lands in the top bits of
    // the unsigned word.
    const std::uint32_t word = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24;
    require(version == word);
    require(code == (word == 1 ? 0 : 7));
    require(code == 0 ? std::memcmp(table.data(), data + 4, 528) == 0 : untouched);
}

void ecgImage(const std::uint8_t *data, std::size_t size)
{
    // The cyclic fill below divides by size, so empty inputs are skipped.
    if (size == 0)
        return;
    TecgAutoFrame &f = frame();
    cardioplan::TdownloadCommStruct request(&ecgAutos());
    // The input is repeated to fill the download; for example, bytes a, b, c give a, b, c, a, b, c
    // and so on.
    for (std::size_t i = 0; i < request.received.size(); ++i)
        request.received[i] = data[i % size];
    request.apply();
    require(std::memcmp(ecgAutos().data(), request.received.data(), 528) == 0);

    for (int s = 0; s < EcgAutoCount; ++s) {
        // The change handler is also called directly, so the list shows sequence s before it is
        // checked.
        f.sequenceSelector->setCurrentIndex(s);
        f.sequenceSelectorChange();
        _ECG_AUTO &record = ecgAutos()[std::size_t(s)];
        requireListShows(f, record);
        // The input also chooses the edits: a step, then remove, top, bottom and an add.
        const int n = ecgsteps::count(record);
        // Row k comes from input byte s modulo the step count; with no steps, -1 clears the
        // selection, so the buttons run with nothing selected.
        const int k = n ? data[std::size_t(s) % size] % n : -1;
        f.autoSequenceList->setCurrentRow(k);
        f.btnBottomClick();
        requireListShows(f, record);
        f.btnTopClick();
        requireListShows(f, record);
        f.btnRemoveClick();
        requireListShows(f, record);
        if (n > 0)
            requireForm(record);
        // The waveform row comes from the next input byte modulo EcgWaveformCount; its code is row
        // + 1, as the occurrences check below assumes.
        f.waveformList->setCurrentRow(data[(std::size_t(s) + 1) % size] % EcgWaveformCount);
        // Add is pressed only when there is room and the code is not yet in the list; otherwise
        // the frame would ask a question and the box handler would abort.
        if (ecgsteps::count(record) < EcgStepCapacity &&
            ecgsteps::occurrences(record, std::uint16_t(f.waveformList->currentRow() + 1)) == 0) {
            f.btnAddClick(); // no duplicate: no question
            requireListShows(f, record);
            requireForm(record);
        }
    }
    char title[EcgStepNameSize];
    for (const _ECG_AUTO &record : ecgAutos()) {
        require(getEcgAutoTitle(&record, title, sizeof title) == 0);
        // The title must fit in two title lengths plus three more characters.
        require(std::strlen(title) <= 2 * EcgTitleLength + 3);
    }
}

void waveCodes(const std::uint8_t *data, std::size_t size)
{
    // Reads little-endian 16-bit words; an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto code = static_cast<std::uint16_t>(data[i] | data[i + 1] << 8);
        const bool named = code == 0 || code == 0xFFFF || isEcgWaveCode(code);
        for (unsigned bufferSize : {0u, 1u, 2u, 10u, 64u}) {
            char buffer[64];
            std::memset(buffer, '#', sizeof buffer);
            // Size 0 passes a null buffer. Sizes 0 and 1 must give 1. From size 2 on, a named code
            // must give 0 with a NUL inside the buffer, and any other code must give 9 and leave
            // the buffer as it was.
            const int result = ECGwaveName(bufferSize ? buffer : nullptr, bufferSize, code);
            if (bufferSize < 2) {
                require(result == 1);
                continue;
            }
            require(result == (named ? 0 : 9));
            if (named)
                require(std::memchr(buffer, 0, bufferSize) != nullptr);
            else
                require(buffer[0] == '#');
        }
        char buffer[64];
        // Kind 2 must give 7 for every code.
        require(ECGstepName(buffer, sizeof buffer, code, 2) == 7);
    }
}

} // namespace cardioplanfuzz
