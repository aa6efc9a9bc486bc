// The simulated analyzer as a person starts it: the program kv480sim and its command line.

#include "Communications/TDataCommClass.h"
#include "Communications/TcommSettings.h"
#include "Communications/VSIcommClass.h"
#include "tests/kv480sim/RawAnswer.h"
#include "tests/support/TempDirTest.h"
#include "tools/kv480sim/Analyzer.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The identification block as the analyzer lays it out, written here field by field.
std::vector<uint8_t> identification(const std::string &id, const std::string &serial, const std::string &firmware,
                                    uint16_t records, uint16_t items)
{
    // Texts are copied as given with no bound, so a caller keeps each one shorter than its field
    // (18, 12 and 230 bytes) to leave the ending NUL. Counts are little-endian: 3072 = 0x0C00
    // gives byte 262 = 0x00 and byte 263 = 0x0C.
    std::vector<uint8_t> block(264, 0);
    std::memcpy(block.data() + 0, id.data(), id.size());
    std::memcpy(block.data() + 18, serial.data(), serial.size());
    std::memcpy(block.data() + 30, firmware.data(), firmware.size());
    block[260] = uint8_t(records & 0xFF);
    block[261] = uint8_t(records >> 8);
    block[262] = uint8_t(items & 0xFF);
    block[263] = uint8_t(items >> 8);
    return block;
}

// Starts kv480sim listening on address with the further arguments, asks it GKVI and gives the block.
std::vector<uint8_t> identificationFromProgram(const std::string &address, const QStringList &arguments)
{
    QProcess program;
    program.start(KV480SIM_PROGRAM,
                  QStringList{"--listen", QString::fromStdString(address + ":60601")} + arguments);
    QByteArray output;
    // Reads standard output until "listening on" appears, or until 5 s pass with no output, so the
    // connection is never tried before the program listens.
    while (!output.contains("listening on") && program.waitForReadyRead(5000))
        output += program.readAllStandardOutput();
    EXPECT_TRUE(output.contains("listening on")) << program.readAllStandardError().toStdString();

    uint32_t ip[4] = {};
    std::sscanf(address.c_str(), "%u.%u.%u.%u", &ip[0], &ip[1], &ip[2], &ip[3]);
    TcommSettings settings = ethernetCommSettings(ip);
    VSIcommClass holder;
    // Filled with 0xAA, so bytes the answer never wrote differ from the zeros the expected block
    // holds.
    std::vector<uint8_t> block(264, 0xAA);
    {
        // The layer lives in its own scope, so it is destroyed before the program is terminated.
        TDataCommClass layer(&holder, 3, 2000, 264, &settings, nullptr, false);
        layer.initialize();
        EXPECT_EQ(0, layer.getData("GKVI\r", 5, block.data(), 1));
    }
    // Stops the program and waits up to 5 s for it to end.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
    return block;
}

TEST(ProgramTest, AnswersGkviWithTheIdentificationItWasGiven)
{
    struct Case {
        const char *name;
        QStringList arguments;
        std::vector<uint8_t> expected;
    };
    // Each text is longer than its field, and the expected block keeps one byte less than the
    // field for the NUL: 17 of 18, 11 of 12, 229 of 230. 65535 is the largest count a 16-bit word
    // holds.
    const std::string longId(20, 'I'), longSerial(15, 'S'), longFirmware(300, 'F');
    const Case cases[] = {
        {"defaults", {}, identification("KV480 SIMULATOR", "SIM0000001", "1.00", 0, 0)},
        {"texts and counts",
         {"--id", "Bench 3", "--serial", "SN-1234567", "--firmware", "FW 4.05 build 17", "--records", "170", "--items",
          "3072"},
         identification("Bench 3", "SN-1234567", "FW 4.05 build 17", 170, 3072)},
        {"texts cut before the NUL that ends their field",
         {"--id", QString::fromStdString(longId), "--serial", QString::fromStdString(longSerial), "--firmware",
          QString::fromStdString(longFirmware), "--records", "65535"},
         identification(longId.substr(0, 17), longSerial.substr(0, 11), longFirmware.substr(0, 229), 65535, 0)},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = "127.251.1." + std::to_string(++n);
        EXPECT_EQ(c.expected, identificationFromProgram(address, c.arguments));
    }
}

TEST(ProgramTest, ACountThatDoesNotFitItsWordIsRefused)
{
    // One above the word's range, a negative number, trailing letters and an empty value must each
    // be refused.
    for (const QStringList &arguments : {QStringList{"--records", "65536"}, QStringList{"--items", "-1"},
                                         QStringList{"--records", "12x"}, QStringList{"--items", ""}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess program;
        program.start(KV480SIM_PROGRAM, QStringList{"--listen", "127.251.1.9:60601"} + arguments);
        // A refused command line exits before listening, so the test waits for the exit and not
        // for "listening on".
        ASSERT_TRUE(program.waitForFinished(5000));
        EXPECT_EQ(2, program.exitCode());
        EXPECT_TRUE(program.readAllStandardError().contains("takes a count from 0 to 65535"));
    }
}

TEST(ProgramTest, ADumpFolderThatIsNotThereIsRefused)
{
    QProcess program;
    program.start(KV480SIM_PROGRAM, QStringList{"--listen", "127.251.1.10:60601", "--dump-dir", "/nonexistent/dumps"});
    ASSERT_TRUE(program.waitForFinished(5000));
    // Exit code 1 for a missing folder, as against 2 for a malformed count.
    EXPECT_EQ(1, program.exitCode());
    EXPECT_TRUE(program.readAllStandardError().contains("--dump-dir /nonexistent/dumps is not a folder"));
}

} // namespace

namespace {

TEST(ProgramTest, LoadedRecordsAndItemsAreAnnouncedUnlessTheCountsAreGiven)
{
    const QString records = QString::fromStdString(kvtest::fixturePath("Reportloom/rec-3.bin"));
    const QString items = QString::fromStdString(kvtest::fixturePath("Reportloom/pdi-7.bin"));
    const std::vector<uint8_t> loaded =
        identificationFromProgram("127.251.2.1", {"--load", "REC=" + records, "--load", "PDI=" + items});
    // `<<` binds tighter than `|`, so this reads the little-endian record count; the fixtures give
    // 3 records and 7 items.
    EXPECT_EQ(loaded[260] | loaded[261] << 8, 3);
    EXPECT_EQ(loaded[262] | loaded[263] << 8, 7);
    const std::vector<uint8_t> announced = identificationFromProgram(
        "127.251.2.2", {"--load", "REC=" + records, "--records", "1", "--load", "PDI=" + items, "--items", "12"});
    EXPECT_EQ(announced[260] | announced[261] << 8, 1);
    EXPECT_EQ(announced[262] | announced[263] << 8, 12);
}

// A record file longer than the analyzer's memory announces the 170 records it took, not the file's.
TEST(ProgramTest, ARecordFileLongerThanTheMemoryAnnouncesWhatItHolds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString records = folder.filePath("rec-171.bin");
    QFile file(records);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // `resize` makes a zero-filled file exactly 171 records long, one more than the memory holds.
    ASSERT_TRUE(file.resize(qint64(171) * kvsim::testRecordSize));
    file.close();
    const std::vector<uint8_t> loaded = identificationFromProgram("127.251.2.5", {"--load", "REC=" + records});
    EXPECT_EQ(loaded[260] | loaded[261] << 8, 170);
}

} // namespace

namespace {

TEST(ProgramTest, ExtraAfterReplySaysThatManyBytesMoreAndRefusesWhatIsNotACount)
{
    QProcess program;
    program.start(KV480SIM_PROGRAM, QStringList{"--listen", "127.251.2.3:60601", "--extra-after-reply", "5000"});
    QByteArray output;
    while (!output.contains("listening on") && program.waitForReadyRead(5000))
        output += program.readAllStandardOutput();
    ASSERT_TRUE(output.contains("listening on")) << program.readAllStandardError().toStdString();
    // Read raw because a link that takes exactly the 264-byte block would not show the extra
    // bytes.
    const std::string answer = simtest::rawAnswer("127.251.2.3", "GKVI\r");
    const std::vector<uint8_t> extra = kvsim::extraBytes(5000);
    // The answer must be exactly the block plus 5000 bytes, and that tail must equal
    // `kvsim::extraBytes(5000)`.
    ASSERT_EQ(264u + 5000u, answer.size());
    EXPECT_EQ(std::string(extra.begin(), extra.end()), answer.substr(264));
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));

    // A negative count, trailing letters, an empty value and one above the 1000000 limit must each
    // be refused with exit code 2.
    for (const char *count : {"-1", "12x", "", "1000001"}) {
        SCOPED_TRACE(count);
        QProcess refused;
        refused.start(KV480SIM_PROGRAM, QStringList{"--listen", "127.251.2.4:60601", "--extra-after-reply", count});
        ASSERT_TRUE(refused.waitForFinished(5000));
        EXPECT_EQ(2, refused.exitCode());
        EXPECT_TRUE(refused.readAllStandardError().contains("--extra-after-reply takes a count from 0 to 1000000"));
    }
}

} // namespace

namespace {

// A program started fresh answers with what an analyzer holds after a reset; --blank with memory
// never written, as the tests that lay their own images over it want it.
TEST(ProgramTest, StartsAsAnAnalyzerAfterAResetUnlessBlank)
{
    struct Case {
        const char *name;
        QStringList arguments;
        kvsim::Memory memory;
    };
    // In "--id --blank --blank" the first `--blank` is the value of `--id` and the second is the
    // option, giving Blank. After `--serial` it is only the serial text, giving Fresh.
    const Case cases[] = {{"fresh by default", {}, kvsim::Memory::Fresh},
                          {"--blank", {"--blank"}, kvsim::Memory::Blank},
                          {"--blank after other options", {"--id", "--blank", "--blank"}, kvsim::Memory::Blank},
                          {"--blank as the value of an option", {"--serial", "--blank"}, kvsim::Memory::Fresh}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = "127.251.4." + std::to_string(++n);
        QProcess program;
        program.start(KV480SIM_PROGRAM, QStringList{"--listen", QString::fromStdString(address + ":60601")} + c.arguments);
        QByteArray output;
        while (!output.contains("listening on") && program.waitForReadyRead(5000))
            output += program.readAllStandardOutput();
        ASSERT_TRUE(output.contains("listening on")) << program.readAllStandardError().toStdString();
        // An in-process analyzer in the same memory mode gives the bytes that each `G<image>`
        // request must return.
        const kvsim::Analyzer expected(c.memory);
        for (const char *image : {"UIN", "ASQ", "LIM", "SAF", "ECG"}) {
            const std::vector<uint8_t> bytes = expected.image(image);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), simtest::rawAnswer(address, std::string("G") + image + "\r"))
                << image;
        }
        program.terminate();
        EXPECT_TRUE(program.waitForFinished(5000));
    }
}

} // namespace
