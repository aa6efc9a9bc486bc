/*
 * Converts between the in-memory autosequence sets and file objects, and names the files beside
 * the program without touching them. The build functions copy titles, port setting and every step
 * of each entry into records, then set the count field from the record list. The parse functions
 * replace a set with one entry per record and bring each record's steps to the entry's fixed
 * length through readStoredSteps.
 */
#include "INSTR/AutosequenceFiles.h"

#include "INSTR/RecordImage.h"
#include "INSTR/StepWords.h"

#include "Platform/Paths.h"

#include <algorithm>
#include <cstring>

// The parsers take their steps from what a read keeps of each record.
static_assert(Tautosequence::StepCount <= AsqStepsKept && TTestProc::StepCount <= AsqStepsKept);

namespace {

constexpr char InspectionTitle[] = "Inspection Autosequences";
constexpr char UserTesterTitle[] = "User Tester Autosequences";
constexpr char TestProcTitle[] = "Test Procedures";

// Allows at most 63 characters of text into the 64-byte field, one less than its size.
void setFileTitle(char (&field)[64], const std::string &text)
{
    recordimage::copyTextField(field, sizeof field, text.c_str(), sizeof field - 1);
}

// Every step of the sequence is stored, so stepCount is the full step array length, 24 for an
// inspection sequence, not the position of its end marker.
TautosequenceFileStorage sequenceRecord(const Tautosequence &sequence)
{
    TautosequenceFileStorage record;
    recordimage::copyTextField(record.title1, sizeof record.title1, sequence.title1, sizeof sequence.title1);
    recordimage::copyTextField(record.title2, sizeof record.title2, sequence.title2, sizeof sequence.title2);
    record.portBaud = sequence.portBaud;
    record.steps.assign(std::begin(sequence.steps), std::end(sequence.steps));
    record.stepCount = static_cast<std::uint16_t>(record.steps.size());
    return record;
}

// Titles are taken only up to TitleLength characters even where the record's fields are longer;
// steps are padded or cut to StepCount by readStoredSteps.
Tautosequence sequenceFromRecord(const TautosequenceFileStorage &record)
{
    Tautosequence sequence;
    recordimage::copyTextField(sequence.title1, sizeof sequence.title1, record.title1, Tautosequence::TitleLength);
    recordimage::copyTextField(sequence.title2, sizeof sequence.title2, record.title2, Tautosequence::TitleLength);
    sequence.portBaud = record.portBaud;
    readStoredSteps(record.steps, sequence.steps, Tautosequence::StepCount);
    return sequence;
}

// Placeholder for a tester slot with no file object, named by the zero-based slot index, so slot 3
// is "USER TESTER #3".
_user_auto_group defaultGroup(std::size_t index)
{
    Tautosequence empty;
    // Both titles are zeroed so every placeholder sequence has empty titles.
    std::memset(empty.title1, 0, sizeof empty.title1);
    std::memset(empty.title2, 0, sizeof empty.title2);
    _user_auto_group group;
    group.name = "USER TESTER #" + std::to_string(index);
    group.sequences.assign(UserTesterSequenceCount, empty);
    return group;
}

} // namespace

std::string inspectionFilePath()
{
    return kv::programPath("Data\\inspection.asq");
}

std::string userTesterFilePath(int tester)
{
    return kv::programPath("Data\\usertester" + std::to_string(tester) + ".asq");
}

std::string testProcFilePath()
{
    return kv::programPath("Data\\testProc.asq");
}

// With length 24 and stored words {7, 9, StepFiller, 4}, the target is filled with StepFiller,
// positions 0 and 1 get 7 and 9, position 2 gets StepEnd, and the 4 is never read. With {7, 9} and
// no marker, positions 2 to 23 stay StepFiller and no StepEnd is written.
void readStoredSteps(const std::vector<std::uint16_t> &stored, std::uint16_t *target, std::size_t length)
{
    // A list at least as long as the target is copied without looking for markers; words past
    // length are dropped.
    if (stored.size() >= length) {
        std::copy_n(stored.begin(), length, target);
        return;
    }
    // Filling first leaves every position past the copied words as filler, whether or not a marker
    // is found.
    std::fill_n(target, length, StepFiller);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == StepEnd || stored[i] == StepFiller) {
            target[i] = StepEnd;
            return;
        }
        target[i] = stored[i];
    }
}

// Records are cleared first so a reused object holds only this set's sequences; count follows the
// list, so 18 sequences give count 18.
void buildInspectionFile(const INSP_AUTO &inspection, TautosequenceFile &file)
{
    setFileTitle(file.title, InspectionTitle);
    std::memset(file.title2, 0, sizeof file.title2);
    file.records.clear();
    for (const Tautosequence &sequence : inspection)
        file.records.push_back(sequenceRecord(sequence));
    file.count = static_cast<std::uint16_t>(file.records.size());
}

// The output vector is cleared and one fresh object pushed per group, so files[0] belongs to the
// first group.
void buildUserTesterFiles(const USER_AUTO &userTesters, std::vector<TautosequenceFile> &files)
{
    files.clear();
    for (const _user_auto_group &group : userTesters) {
        TautosequenceFile file;
        setFileTitle(file.title, UserTesterTitle);
        setFileTitle(file.title2, group.name);
        for (const Tautosequence &sequence : group.sequences)
            file.records.push_back(sequenceRecord(sequence));
        file.count = static_cast<std::uint16_t>(file.records.size());
        files.push_back(std::move(file));
    }
}

void buildTestProcFile(const std::vector<TTestProc> &procedures, TautosequenceFile &file)
{
    setFileTitle(file.title, TestProcTitle);
    std::memset(file.title2, 0, sizeof file.title2);
    file.records.clear();
    // Procedures have a single title; record.title2 is not set here.
    for (const TTestProc &procedure : procedures) {
        TautosequenceFileStorage record;
        recordimage::copyTextField(record.title1, sizeof record.title1, procedure.title, sizeof procedure.title);
        record.portBaud = procedure.portBaud;
        record.steps.assign(std::begin(procedure.steps), std::end(procedure.steps));
        record.stepCount = static_cast<std::uint16_t>(record.steps.size());
        file.records.push_back(std::move(record));
    }
    file.count = static_cast<std::uint16_t>(file.records.size());
}

void parseInspectionFile(const TautosequenceFile &file, INSP_AUTO &inspection)
{
    inspection.clear();
    for (const TautosequenceFileStorage &record : file.records)
        inspection.push_back(sequenceFromRecord(record));
}

void parseUserTesterFiles(const std::vector<TautosequenceFile> &files, USER_AUTO &userTesters)
{
    userTesters.clear();
    // Only the first 5 file objects are used: with 7 the last two are ignored, with 3 the slots 3
    // and 4 come from defaultGroup.
    const std::size_t used = std::min(files.size(), UserTesterCount);
    for (std::size_t t = 0; t < used; ++t) {
        _user_auto_group group;
        // The name is read back from the second title, where buildUserTesterFiles stores it, with
        // blanks trimmed.
        group.name = recordimage::trimBlanks(files[t].title2Text());
        for (const TautosequenceFileStorage &record : files[t].records)
            group.sequences.push_back(sequenceFromRecord(record));
        userTesters.push_back(std::move(group));
    }
    for (std::size_t t = used; t < UserTesterCount; ++t)
        userTesters.push_back(defaultGroup(t));
}

void parseTestProcFile(const TautosequenceFile &file, std::vector<TTestProc> &procedures)
{
    procedures.clear();
    for (const TautosequenceFileStorage &record : file.records) {
        TTestProc procedure;
        recordimage::copyTextField(procedure.title, sizeof procedure.title, record.title1, TTestProc::TitleLength);
        procedure.portBaud = record.portBaud;
        readStoredSteps(record.steps, procedure.steps, TTestProc::StepCount);
        procedures.push_back(procedure);
    }
}

// The name is cut to 63 characters so the zeroed last byte of title2 stays; stepCount and the step
// list both hold Tautosequence::StepCount.
TautosequenceFile defaultUserTesterFile(const std::string &testerName)
{
    TautosequenceFile file;
    std::memset(file.title, ' ', sizeof file.title);
    std::memset(file.title2, 0, sizeof file.title2);
    std::memcpy(file.title2, testerName.data(), std::min(testerName.size(), sizeof file.title2 - 1));
    file.count = UserTesterSequenceCount;
    for (std::size_t i = 0; i < UserTesterSequenceCount; ++i) {
        TautosequenceFileStorage record;
        // Zeroing before writing the 19 blanks leaves every byte after the 19th as zero.
        std::memset(record.title1, 0, sizeof record.title1);
        std::memset(record.title2, 0, sizeof record.title2);
        std::memset(record.title1, ' ', 19);
        std::memset(record.title2, ' ', 19);
        record.portBaud = 0;
        record.stepCount = Tautosequence::StepCount;
        record.steps.assign(Tautosequence::StepCount, 0);
        file.records.push_back(std::move(record));
    }
    return file;
}
