// What the simulated analyzer holds when it starts: what an analyzer holds after a reset (fresh, the
// program's default), or every byte as never written (blank, the library's default and --blank).
// Each image is read back through the system's own records, as the plug-ins read it.

#include "Components/Limitkit/LimitTable.h"
#include "INSTR/TransferImages.h"
#include "Plugins/Cardioplan/EcgAutoRecord.h"
#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Limitplan/LimitPages.h"
#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Saturixplan/Tsatautoseq.h"
#include "tests/support/TempDirTest.h"
#include "tools/kv480sim/Analyzer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using Image = std::vector<uint8_t>;

// Copies the whole image into a string before taking the slice, so a `from` past the end throws
// `std::out_of_range`, and the default length takes everything to the end; `text(kvi, 18, 12)`
// gives bytes 18 through 29.
std::string text(const Image &image, std::size_t from = 0, std::size_t length = std::string::npos)
{
    return std::string(image.begin(), image.end()).substr(from, length);
}

// A count of 0 gives an empty string; for UIN, 1044 copies of the 44-byte empty entry make the
// 45936 bytes the image must hold.
std::string repeated(const std::string &record, std::size_t count)
{
    std::string all;
    for (std::size_t i = 0; i < count; ++i)
        all += record;
    return all;
}

// The image as the fixed-size array the transfer code takes; the sizes must agree.
template <typename Array> Array wireImage(const Image &image)
{
    // The array starts zeroed, so an image shorter than the array leaves zeros at its end. A size
    // mismatch is only reported, and `copy_n` is bounded by the smaller size so neither side is
    // overrun.
    Array array{};
    EXPECT_EQ(array.size(), image.size());
    std::copy_n(image.begin(), std::min(array.size(), image.size()), array.begin());
    return array;
}

// The bytes of a record that hold the analyzer's record: all of a record structure, the byte array of
// a record class, of which Saturix keeps only the front (its firmware index follows).
template <typename Record> std::span<uint8_t> analyzerBytes(Record &record)
{
    // The first branch that compiles wins. A class with `RecordSize` gives that many leading bytes
    // of its array, a class with a `bytes` member gives the whole array, and any other record
    // gives its raw object bytes.
    if constexpr (requires { Record::RecordSize; })
        return std::span<uint8_t>(record.bytes).first(Record::RecordSize);
    else if constexpr (requires { record.bytes; })
        return record.bytes;
    else
        return {reinterpret_cast<uint8_t *>(&record), sizeof record};
}

// Calls check with each record of size bytes; the image must hold count of them, and size must be
// the size of the record's analyzer part.
template <typename Record>
void eachRecord(const Image &image, std::size_t size, std::size_t count, const std::function<void(const Record &)> &check)
{
    // The image must be exactly `count` records long, e.g. 24 × 264 for SAF. A failed `ASSERT`
    // here returns only from this helper, not from the calling test.
    ASSERT_EQ(count * size, image.size());
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        // Each record is built anew, so bytes outside the analyzer part, such as the Saturix
        // firmware index, keep their default and nothing carries over from the record before.
        Record record;
        const std::span<uint8_t> bytes = analyzerBytes(record);
        // Catches a `size` argument that disagrees with the record type's analyzer part before any
        // bytes are copied into it.
        ASSERT_EQ(bytes.size(), size);
        // Record `i` starts at `i * size`; with 88-byte records, record 3 (i = 2) starts at byte
        // 176.
        std::copy_n(image.begin() + std::ptrdiff_t(i * size), size, bytes.begin());
        check(record);
    }
}

// The record form of an empty instruction entry: category 0, op code 0, 41 bytes 0xFF, a NUL.
const std::string EmptyEntry = std::string(2, '\0') + std::string(41, '\xFF') + std::string(1, '\0');

std::string shippedTable(const char *plugin, const char *file)
{
    return kvtest::fileBytes(kvtest::sourcePath(std::string("Plugins/") + plugin + "/Data/" + file));
}

// One row of the table: the image's name, a description that goes into the failure trace, and the
// check run on the image's bytes.
struct FreshCase {
    const char *image;
    const char *holds;
    std::function<void(const Image &)> check;
};

const std::vector<FreshCase> &freshCases()
{
    // Built once on the first call and shared by every later call.
    static const std::vector<FreshCase> cases = {
        {"KVI", "a name, a serial number and a firmware text, no records",
         [](const Image &kvi) {
             // The name field is 18 bytes: the 15-character name plus 3 NULs. The serial field is
             // 12 bytes from offset 18: 10 characters plus 2 NULs.
             EXPECT_EQ(std::string("KV480 SIMULATOR") + std::string(3, '\0'), text(kvi, 0, 18));
             EXPECT_EQ(std::string("SIM0000001") + std::string(2, '\0'), text(kvi, 18, 12));
             // `c_str` stops at the first NUL, so only the firmware text before it is compared,
             // not the rest of the 230-byte field.
             EXPECT_EQ("1.00", std::string(text(kvi, 30, 230).c_str()));
             // Reading from 260 to the end and expecting 4 zero bytes also fixes the block at 264
             // bytes, with zero records and items.
             EXPECT_EQ(std::string(4, '\0'), text(kvi, 260));
         }},
        {"UIN", "1044 empty instruction entries",
         [](const Image &uin) { EXPECT_EQ(repeated(EmptyEntry, 1044), text(uin)); }},
        {"PRI", "1488 empty proprietary instruction entries",
         [](const Image &pri) { EXPECT_EQ(repeated(EmptyEntry, 1488), text(pri)); }},
        {"ASQ", "18 unused inspection autosequences and 5 unnamed testers of 12 unused ones",
         [](const Image &asq) {
             INSP_AUTO inspection;
             USER_AUTO testers;
             // Decodes through the program's own transfer code, so the check sees what the
             // plug-ins would see.
             applyAutosequenceImage(wireImage<AutosequenceImage>(asq), inspection, testers);
             ASSERT_EQ(18u, inspection.size());
             for (const Tautosequence &sequence : inspection)
                 EXPECT_TRUE(sequence.isUnused());
             ASSERT_EQ(5u, testers.size());
             for (std::size_t t = 0; t < testers.size(); ++t) {
                 EXPECT_EQ("USER TESTER " + std::to_string(t + 1), testers[t].name);
                 ASSERT_EQ(12u, testers[t].sequences.size());
                 for (const Tautosequence &sequence : testers[t].sequences)
                     EXPECT_TRUE(sequence.isUnused()) << "tester " << t + 1;
             }
             // The image is 6969 + 159 = 7128 bytes, and everything after the decoded sequences
             // and testers must be 0xFF.
             EXPECT_EQ(std::string(159, '\xFF'), text(asq, 6969));
         }},
        {"TSP", "500 unused test procedures",
         [](const Image &tsp) {
             TEST_PROCEDURE procedures;
             applyTestProcedureImage(wireImage<TestProcedureImage>(tsp), procedures);
             ASSERT_EQ(500u, procedures.size());
             for (std::size_t i = 0; i < procedures.size(); ++i) {
                 EXPECT_TRUE(procedures[i].isUnused()) << i;
                 EXPECT_EQ("(UNUSED)" + std::string(33, ' '), procedures[i].titleText()) << i;
                 // Procedures are 264 bytes apart and the last 28 bytes of each are 0xFF;
                 // procedure 1 checks bytes 500 to 527.
                 EXPECT_EQ(std::string(28, '\xFF'), text(tsp, i * 264 + 236, 28)) << i;
             }
         }},
        {"REC", "no test record", [](const Image &rec) { EXPECT_EQ(std::string(rec.size(), '\0'), text(rec)); }},
        {"PDI", "no procedure item", [](const Image &pdi) { EXPECT_EQ(std::string(pdi.size(), '\0'), text(pdi)); }},
        {"LIM", "the default limit tables, then 44 bytes 0xFF",
         [](const Image &lim) {
             LimitTables tables{};
             // Decoded through the program's reader and compared with the plug-in's default
             // tables, not with a byte copy.
             decodeLimitTables(lim.data(), lim.size(), tables);
             EXPECT_EQ(limitplan::defaultLimitTables(), tables);
             // IEC60601 starts with 2.0 and 70.0 megohm and 200 milliohm.
             EXPECT_EQ(std::string("\x14\x00\xBC\x02\xC8\x00", 6), text(lim, 0, 6));
             // The image ends 44 bytes after offset 220, so it is 264 bytes long.
             EXPECT_EQ(std::string(44, '\xFF'), text(lim, 220));
         }},
        {"SAF", "24 default safety autosequences",
         [](const Image &saf) {
             eachRecord<_SAFETY_AUTO>(saf, 264, 24, [](const _SAFETY_AUTO &record) {
                 _SAFETY_AUTO expected;
                 setSafetyAutoDefault(&expected);
                 // Compares every byte of the struct with one filled by `setSafetyAutoDefault`,
                 // then checks the title the plug-in shows for it.
                 EXPECT_EQ(0, std::memcmp(&expected, &record, sizeof record));
                 char title[64];
                 getSafetyAutoTitle(&record, title, sizeof title);
                 EXPECT_STREQ("(unused) - ", title);
             });
         }},
        {"EQR", "no equipment record: every slot 0xFF",
         [](const Image &eqr) { EXPECT_EQ(std::string(18432 * 22, '\xFF'), text(eqr)); }},
        {"IIN", "the empty Perfuva test table the program ships",
         [](const Image &iin) { EXPECT_EQ(shippedTable("Perfuvaplan", "pfv.dat"), text(iin)); }},
        {"OIN", "the empty Saturix test table the program ships",
         [](const Image &oin) { EXPECT_EQ(shippedTable("Saturixplan", "sin.dat"), text(oin)); }},
        {"DIN", "the empty Defira test table the program ships",
         [](const Image &din) { EXPECT_EQ(shippedTable("Defiraplan", "dfx.dat"), text(din)); }},
        {"IVP", "12 default Perfuva autosequences: one channel, no test, port 1",
         [](const Image &ivp) {
             // Twelve 88-byte records, each read through the plug-in's own record class.
             eachRecord<TPerAutoSeq>(ivp, 88, 12, [](const TPerAutoSeq &record) {
                 EXPECT_EQ(1, record.getChannels());
                 EXPECT_EQ(2, record.getStepCount());
                 EXPECT_EQ(TPerAutoSeq::ClosingHeadWord, record.word(1));
                 EXPECT_EQ(1, record.getTesterPort());
                 EXPECT_EQ("", record.getListText());
             });
         }},
        {"POX", "12 default Saturix autosequences: Manual, no test, port 1",
         [](const Image &pox) {
             eachRecord<Tsatautoseq>(pox, 88, 12, [](const Tsatautoseq &record) {
                 EXPECT_TRUE(record.isManual());
                 EXPECT_EQ(0, record.word(1));
                 EXPECT_EQ(1, record.getTesterPort());
                 EXPECT_EQ("", record.getListText());
             });
         }},
        {"DFB", "24 default Defira autosequences: no step, port 3",
         [](const Image &dfb) {
             eachRecord<TDefAutoSeq>(dfb, 88, 24, [](const TDefAutoSeq &record) {
                 EXPECT_EQ(0, record.getStepCount());
                 EXPECT_EQ(3, record.getTesterPort());
                 EXPECT_EQ("", record.getListText());
             });
         }},
        {"ECG", "6 default ECG sequences",
         [](const Image &ecg) {
             eachRecord<_ECG_AUTO>(ecg, 88, 6, [](const _ECG_AUTO &record) {
                 char title[64];
                 getEcgAutoTitle(&record, title, sizeof title);
                 EXPECT_STREQ("(unused) - ", title);
                 EXPECT_EQ(0, record.waveCodes[0]);
             });
         }},
    };
    return cases;
}

TEST(FreshImagesTest, AFreshAnalyzerHoldsWhatAnAnalyzerHoldsAfterAReset)
{
    // Each table entry is checked against the fresh analyzer, and its name is kept for the
    // coverage check below.
    const kvsim::Analyzer analyzer(kvsim::Memory::Fresh);
    std::set<std::string> checked;
    for (const FreshCase &c : freshCases()) {
        SCOPED_TRACE(std::string(c.image) + ": " + c.holds);
        c.check(analyzer.image(c.image));
        checked.insert(c.image);
    }
    // Fails for any standard image without a table entry, so a new image must come with its own
    // check.
    for (const kvsim::ImageSpec &spec : kvsim::standardImages())
        EXPECT_TRUE(checked.count(spec.name)) << spec.name << " is not in the table";
}

TEST(FreshImagesTest, ABlankAnalyzerHoldsMemoryNeverWritten)
{
    // A default-constructed analyzer has blank memory.
    const kvsim::Analyzer analyzer;
    for (const kvsim::ImageSpec &spec : kvsim::standardImages()) {
        SCOPED_TRACE(spec.name);
        const Image image = analyzer.image(spec.name);
        if (spec.name == "KVI") {
            // KVI is the one image that is the same blank or fresh.
            EXPECT_EQ(kvsim::Analyzer(kvsim::Memory::Fresh).image("KVI"), image) << "it names itself all the same";
            continue;
        }
        // Every other image is nothing but its description's fill byte, whatever its size.
        EXPECT_EQ(std::string(image.size(), char(spec.fill)), text(image));
    }
    // Pins these images' fill at 0xFF, which the loop above only reads from each description.
    for (const char *unwritten : {"UIN", "ASQ", "TSP", "PRI", "LIM", "SAF", "EQR", "IIN", "OIN", "ECG", "DIN"})
        EXPECT_EQ(0xFF, analyzer.image(unwritten).front()) << unwritten;
}

// An image added to a fresh analyzer takes the content its description gives after a reset; a
// short image is padded with its fill, whatever the analyzer's memory.
TEST(FreshImagesTest, AddedImagesTakeTheirResetContentAndShortOnesTheirFill)
{
    kvsim::Analyzer fresh(kvsim::Memory::Fresh);
    // The reset content is 3 bytes, so the 264-byte image is those 3 followed by 261 bytes of the
    // fill 0x5A.
    fresh.addImage({"NEW", 1, 0x5A, [](std::size_t) { return Image{1, 2, 3}; }});
    EXPECT_EQ(std::string("\1\2\3", 3) + std::string(261, '\x5A'), text(fresh.image("NEW")));
    kvsim::Analyzer blank;
    blank.addImage({"NEW", 1, 0x5A, [](std::size_t) { return Image{1, 2, 3}; }});
    // On a blank analyzer the reset content is ignored and the whole image is fill.
    EXPECT_EQ(std::string(264, '\x5A'), text(blank.image("NEW")));

    // One 44-byte entry set on UIN is padded with 1043 entries' worth of 0xFF, giving the full
    // 1044 × 44 bytes.
    fresh.setImage("UIN", Image(44, 'A'));
    EXPECT_EQ(std::string(44, 'A') + std::string(1043 * 44, '\xFF'), text(fresh.image("UIN")));
}

} // namespace
