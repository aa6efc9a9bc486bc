/*
 * Turns the system's own record types and defaults into the byte content of each analyzer image
 * after a reset. Some functions use size to fit a whole number of records: the instruction table,
 * the test tables and the record tiles. The others ignore size and return whatever their builder
 * gives. Two helpers do the shared work: bytesOf copies a builder's container into a vector, and
 * repeated lays one record end to end.
 */
#include "tools/kv480sim/FreshImages.h"

#include "INSTR/TInstr.h"
#include "INSTR/TransferImages.h"
#include "Plugins/Assetbook/EquipImage.h"
#include "Plugins/Cardioplan/EcgAutoRecord.h"
#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Limitplan/LimitPages.h"
#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Saturixplan/Tsatautoseq.h"

#include <algorithm>
#include <span>

namespace kvsim {

namespace {

// Any container with begin() and end() over bytes comes back as a plain vector, so every builder's
// result has the FreshContent return type.
template <typename Bytes> std::vector<uint8_t> bytesOf(const Bytes &bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// As many copies of one record as fit in size bytes.
std::vector<uint8_t> repeated(const uint8_t *record, std::size_t recordSize, std::size_t size)
{
    std::vector<uint8_t> image;
    // Only whole records fit. A 528-byte image with 88-byte records gets 6 copies, a 100-byte one
    // gets 1, and a size below one record gives an empty vector, leaving the image all fill.
    for (std::size_t i = 0; i + recordSize <= size; i += recordSize)
        image.insert(image.end(), record, record + recordSize);
    return image;
}

} // namespace

std::vector<uint8_t> freshInstructionTable(std::size_t size)
{
    // Size is rounded down to whole entries, so a tail too short for one entry stays the image's
    // fill.
    std::vector<uint8_t> image(size / sizeof(_instructionStruct) * sizeof(_instructionStruct));
    const TInstr empty;
    // Each slot is an empty TInstr written in through a span of exactly one entry's size.
    for (std::size_t at = 0; at < image.size(); at += sizeof(_instructionStruct))
        empty.toBytes(std::span<uint8_t, sizeof(_instructionStruct)>(image.data() + at, sizeof(_instructionStruct)));
    return image;
}

// Size is unused: the length is what buildAutosequenceImage makes of the inspection sequences and
// the testers, all marked unused.
std::vector<uint8_t> freshAutosequences(std::size_t)
{
    INSP_AUTO inspection;
    for (Tautosequence &sequence : inspection)
        sequence.setUnused();
    USER_AUTO testers;
    for (std::size_t t = 0; t < testers.size(); ++t) {
        // Testers are numbered from 1, so tester index 0 gets the name for number 1.
        testers[t].name = unnamedTesterName(int(t) + 1);
        for (Tautosequence &sequence : testers[t].sequences)
            sequence.setUnused();
    }
    return bytesOf(buildAutosequenceImage(inspection, testers));
}

std::vector<uint8_t> freshTestProcedures(std::size_t)
{
    return bytesOf(buildTestProcedureImage(TEST_PROCEDURE()));
}

std::vector<uint8_t> freshLimits(std::size_t)
{
    return bytesOf(encodeLimitTables(limitplan::defaultLimitTables()));
}

std::vector<uint8_t> freshSafetyAutosequences(std::size_t size)
{
    _SAFETY_AUTO record;
    setSafetyAutoDefault(&record);
    // The record is copied as it lies in memory after its defaults are set, as many times as whole
    // records fit.
    return repeated(reinterpret_cast<const uint8_t *>(&record), sizeof record, size);
}

std::vector<uint8_t> freshEquipment(std::size_t)
{
    return buildEquipmentImage({});
}

std::vector<uint8_t> freshTestTable(std::size_t size)
{
    // Size becomes a count of whole slots: a 20-block image is 5280 bytes, divided by
    // TestTableSlotSize.
    return emptyTestTable(size / TestTableSlotSize);
}

std::vector<uint8_t> freshPerfuvaAutosequences(std::size_t size)
{
    const TPerAutoSeq record;
    return repeated(record.bytes.data(), record.bytes.size(), size);
}

std::vector<uint8_t> freshSaturixAutosequences(std::size_t size)
{
    // Only the record part is the analyzer's; the firmware index stays on the PC.
    const Tsatautoseq record;
    return repeated(record.bytes.data(), Tsatautoseq::RecordSize, size);
}

std::vector<uint8_t> freshDefiraAutosequences(std::size_t size)
{
    const TDefAutoSeq record;
    return repeated(record.bytes.data(), record.bytes.size(), size);
}

std::vector<uint8_t> freshEcgSequences(std::size_t size)
{
    _ECG_AUTO record;
    setEcgAutoDefault(&record);
    return repeated(reinterpret_cast<const uint8_t *>(&record), sizeof record, size);
}

} // namespace kvsim
