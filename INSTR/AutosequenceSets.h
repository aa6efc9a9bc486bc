#pragma once
// The analyzer's autosequence sets: 18 inspection autosequences, 5 user testers of 12 autosequences
// each with the tester's name, and 500 test procedures.

#include "INSTR/TTestProc.h"
#include "INSTR/Tautosequence.h"

#include <string>
#include <vector>

constexpr std::size_t InspectionSequenceCount = 18;
constexpr std::size_t UserTesterCount = 5;
constexpr std::size_t UserTesterSequenceCount = 12;
constexpr std::size_t TestProcedureCount = 500;

struct INSP_AUTO : std::vector<Tautosequence> {
    // 18 sequences in the default form.
    INSP_AUTO();
};

struct _user_auto_group {
    std::vector<Tautosequence> sequences; // 12 of them
    std::string name;                     // the tester name; at most 20 characters on the wire
};

// The name the system gives user tester `number` (1 to 5) where it has none of its own:
// "USER TESTER <number>".
std::string unnamedTesterName(int number);

struct USER_AUTO : std::vector<_user_auto_group> {
    // 5 groups of 12 default sequences named "User Tester #0" to "User Tester #4".
    USER_AUTO();
};

struct TEST_PROCEDURE : std::vector<TTestProc> {
    // 500 procedures in the unused form.
    TEST_PROCEDURE();

    // The procedure at index; null when the index is 500 or more or beyond the set.
    TTestProc *getProc(unsigned index);
    // Marks every procedure unused; returns how many there are.
    int setAllUnused();
    // Brings a set read from a file of any record count to the analyzer's 500: missing procedures
    // are added unused, those beyond 500 are dropped.
    void fitToAnalyzer();
};
