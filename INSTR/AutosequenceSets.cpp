/*
 * Constructors give each set its fixed size; the test procedure set also checks indexes against
 * both 500 and its actual size and can be brought back to 500 with unused entries.
 */
#include "INSTR/AutosequenceSets.h"

INSP_AUTO::INSP_AUTO()
    : std::vector<Tautosequence>(InspectionSequenceCount)
{
}

std::string unnamedTesterName(int number)
{
    return "USER TESTER " + std::to_string(number);
}

USER_AUTO::USER_AUTO()
{
    for (std::size_t t = 0; t < UserTesterCount; ++t) {
        _user_auto_group group;
        group.sequences.resize(UserTesterSequenceCount);
        // Default names count from 0 and carry a '#', unlike unnamedTesterName, which takes 1 to
        // 5.
        group.name = "User Tester #" + std::to_string(t);
        push_back(std::move(group));
    }
}

TEST_PROCEDURE::TEST_PROCEDURE()
    : std::vector<TTestProc>(TestProcedureCount)
{
    setAllUnused();
}

TTestProc *TEST_PROCEDURE::getProc(unsigned index)
{
    // Both bounds are checked because the set is a public vector whose size can drop below 500.
    if (index >= TestProcedureCount || index >= size())
        return nullptr;
    return &(*this)[index];
}

int TEST_PROCEDURE::setAllUnused()
{
    for (TTestProc &procedure : *this)
        procedure.setUnused();
    return static_cast<int>(size());
}

void TEST_PROCEDURE::fitToAnalyzer()
{
    TTestProc unused;
    unused.setUnused();
    resize(TestProcedureCount, unused);
}
