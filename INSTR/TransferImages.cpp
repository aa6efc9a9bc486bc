/*
 * Converts between the in-memory instruction, test procedure and autosequence tables and the
 * fixed-size byte images that the analyzer commands move. Each build function writes records at
 * fixed offsets, filling in unused or default records where a table is short and dropping what
 * does not fit. Each apply function clears its target and rebuilds it from every record slot of
 * the image, so afterwards the table size is the image's, not the one it had before.
 */
#include "INSTR/TransferImages.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::size_t InstrSize = sizeof(_instructionStruct);
constexpr std::size_t SeqSize = Tautosequence::RecordSize;
constexpr std::size_t ProcSize = TTestProc::WireSize;

// These asserts tie the header's fixed offsets to the record size and counts, so a change to
// either fails at compile time instead of shifting the layout.
static_assert(UserTesterAreaOffset == InspectionSequenceCount * SeqSize);
static_assert(TesterNameAreaOffset
              == UserTesterAreaOffset + UserTesterCount * UserTesterSequenceCount * SeqSize);
static_assert(AutosequenceFillerOffset == TesterNameAreaOffset + UserTesterCount * TesterNameFieldSize);

std::size_t userRecordOffset(std::size_t tester, std::size_t sequence)
{
    // Records run tester by tester: tester 2, sequence 3 is record 12 x 2 + 3 = 27 of the user
    // area.
    return UserTesterAreaOffset + SeqSize * (UserTesterSequenceCount * tester + sequence);
}

template <std::size_t N>
std::span<std::uint8_t, SeqSize> sequenceAt(std::array<std::uint8_t, N> &image, std::size_t offset)
{
    // A fixed-extent span, so toRecord and fromRecord get exactly one record's bytes.
    return std::span<std::uint8_t, SeqSize>(image.data() + offset, SeqSize);
}

template <std::size_t N>
std::span<const std::uint8_t, SeqSize> sequenceAt(const std::array<std::uint8_t, N> &image,
                                                  std::size_t offset)
{
    return std::span<const std::uint8_t, SeqSize>(image.data() + offset, SeqSize);
}

void writeTesterName(std::uint8_t *field, const std::string &name)
{
    // Pad with blanks, then cut: "ABC" becomes ABC followed by 17 blanks, and a 25-character name
    // keeps its first 20; byte 20 is always the NUL.
    const std::string padded = (name + std::string(TesterNameLength, ' ')).substr(0, TesterNameLength);
    std::copy(padded.begin(), padded.end(), field);
    field[TesterNameLength] = 0;
}

bool isTrimmed(unsigned char c)
{
    // Blanks, control characters and DEL; bytes from 0x80 up are kept as text.
    return c <= ' ' || c == 0x7F;
}

std::string readTesterName(const std::uint8_t *field)
{
    std::size_t n = 0;
    // Stops at the first NUL within the 20 characters, so the byte after them is never read.
    while (n < TesterNameLength && field[n] != 0)
        ++n;
    std::size_t first = 0;
    while (first < n && isTrimmed(field[first]))
        ++first;
    while (n > first && isTrimmed(field[n - 1]))
        --n;
    return std::string(reinterpret_cast<const char *>(field) + first, n - first);
}

} // namespace

InstructionImage buildInstructionImage(const std::vector<TInstr> &table)
{
    InstructionImage image{};
    // Entries beyond the image's capacity are not sent, and unwritten slots stay zero.
    const std::size_t count = std::min(table.size(), image.size() / InstrSize);
    for (std::size_t i = 0; i < count; ++i)
        table[i].toBytes(std::span<std::uint8_t, InstrSize>(image.data() + InstrSize * i, InstrSize));
    return image;
}

void applyInstructionImage(const InstructionImage &image, std::vector<TInstr> &table)
{
    table.clear();
    // Always image.size() / InstrSize records, whatever the table held before.
    for (std::size_t i = 0; i < image.size() / InstrSize; ++i) {
        table.emplace_back();
        table.back().fromBytes(std::span<const std::uint8_t, InstrSize>(image.data() + InstrSize * i, InstrSize));
    }
}

TestProcedureImage buildTestProcedureImage(const TEST_PROCEDURE &procedures)
{
    TestProcedureImage image{};
    TTestProc unused;
    unused.setUnused();
    for (std::size_t i = 0; i < TestProcedureImageBlocks; ++i) {
        // Procedures past the 500th are not written.
        const TTestProc &procedure = i < procedures.size() ? procedures[i] : unused;
        procedure.toRecord(std::span<std::uint8_t, ProcSize>(image.data() + ProcSize * i, ProcSize));
    }
    return image;
}

void applyTestProcedureImage(const TestProcedureImage &image, TEST_PROCEDURE &procedures)
{
    procedures.clear();
    for (std::size_t i = 0; i < TestProcedureImageBlocks; ++i) {
        procedures.emplace_back();
        procedures.back().fromRecord(std::span<const std::uint8_t, ProcSize>(image.data() + ProcSize * i, ProcSize));
    }
}

AutosequenceImage buildAutosequenceImage(const INSP_AUTO &inspection, const USER_AUTO &userTesters)
{
    AutosequenceImage image{};
    const Tautosequence defaultSequence;
    for (std::size_t i = 0; i < InspectionSequenceCount; ++i) {
        const Tautosequence &sequence = i < inspection.size() ? inspection[i] : defaultSequence;
        sequence.toRecord(sequenceAt(image, SeqSize * i));
    }
    for (std::size_t t = 0; t < UserTesterCount; ++t) {
        // A missing tester gets default sequences and an empty name, which writeTesterName turns
        // into 20 blanks.
        const _user_auto_group *group = t < userTesters.size() ? &userTesters[t] : nullptr;
        for (std::size_t s = 0; s < UserTesterSequenceCount; ++s) {
            const bool present = group && s < group->sequences.size();
            const Tautosequence &sequence = present ? group->sequences[s] : defaultSequence;
            sequence.toRecord(sequenceAt(image, userRecordOffset(t, s)));
        }
        writeTesterName(image.data() + TesterNameAreaOffset + TesterNameFieldSize * t,
                        group ? group->name : std::string());
    }
    // The fill runs from AutosequenceFillerOffset to the end, covering every byte after the five
    // name fields.
    std::fill(image.begin() + AutosequenceFillerOffset, image.end(), 0xFF);
    return image;
}

void applyAutosequenceImage(const AutosequenceImage &image, INSP_AUTO &inspection,
                            USER_AUTO &userTesters)
{
    inspection.clear();
    for (std::size_t i = 0; i < InspectionSequenceCount; ++i) {
        inspection.emplace_back();
        inspection.back().fromRecord(sequenceAt(image, SeqSize * i));
    }
    // resize keeps the existing groups and adds default-constructed ones; below, only each group's
    // sequences and name are rewritten.
    userTesters.resize(UserTesterCount);
    for (std::size_t t = 0; t < UserTesterCount; ++t) {
        std::vector<Tautosequence> &sequences = userTesters[t].sequences;
        sequences.clear();
        for (std::size_t s = 0; s < UserTesterSequenceCount; ++s) {
            sequences.emplace_back();
            sequences.back().fromRecord(sequenceAt(image, userRecordOffset(t, s)));
        }
    }
    for (std::size_t t = 0; t < UserTesterCount; ++t)
        userTesters[t].name = readTesterName(image.data() + TesterNameAreaOffset + TesterNameFieldSize * t);
}

AutosequenceImage unreceivedAutosequenceImage()
{
    // Declared without braces, so its bytes are indeterminate until fill() sets every one.
    AutosequenceImage image;
    image.fill(0xFF);
    return image;
}
