#pragma once
// The in-memory autosequence sets turned into autosequence file objects and back, and where the
// files lie.

#include "INSTR/AutosequenceSets.h"
#include "INSTR/TautosequenceFile.h"

#include <string>
#include <vector>

// Beside the program: "Data\inspection.asq", "Data\usertester1.asq".."Data\usertester5.asq" (tester
// counted from 1) and "Data\testProc.asq".
std::string inspectionFilePath();
std::string userTesterFilePath(int tester);
std::string testProcFilePath();

// Fills a freshly constructed file object for "Data\inspection.asq": 18 records of 24 steps.
void buildInspectionFile(const INSP_AUTO &inspection, TautosequenceFile &file);
// One file object per user tester, in group order; the tester name is the file's second title.
void buildUserTesterFiles(const USER_AUTO &userTesters, std::vector<TautosequenceFile> &files);
// The file object for "Data\testProc.asq": one record of 96 steps per procedure.
void buildTestProcFile(const std::vector<TTestProc> &procedures, TautosequenceFile &file);

// What stands in for a user tester file that cannot be read: 64 blanks as first title, the tester
// name as second title, and 12 records with titles of 19 blanks, no port and 24 zero steps.
TautosequenceFile defaultUserTesterFile(const std::string &testerName);

// Replaces the set by one sequence per record, whatever the record count.
void parseInspectionFile(const TautosequenceFile &file, INSP_AUTO &inspection);
// Replaces the set by one group per file object (at most 5), then default groups named
// "USER TESTER #<index>" up to 5 groups.
void parseUserTesterFiles(const std::vector<TautosequenceFile> &files, USER_AUTO &userTesters);
// Replaces the procedures by one per record, whatever the record count.
void parseTestProcFile(const TautosequenceFile &file, std::vector<TTestProc> &procedures);

// The stored steps of a record brought to a list of `length` words: a shorter list is copied up to
// its first 0 or 0xFFFF (stored as 0) over 0xFFFF filler; a longer one gives its first words as
// they are.
void readStoredSteps(const std::vector<std::uint16_t> &stored, std::uint16_t *target, std::size_t length);
