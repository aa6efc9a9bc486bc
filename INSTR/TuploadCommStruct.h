#pragma once
// The upload request of the instruction table, the test procedures and the autosequences. The
// whole wire image is built from the caller's tables when the request is made; later changes to the
// tables do not reach it.

#include "INSTR/TtableCommStruct.h"

class TuploadCommStruct : public TtableCommStruct {
public:
    TuploadCommStruct(std::vector<TInstr> *instructions, TEST_PROCEDURE *testProcedures, USER_AUTO *userTesters,
                      INSP_AUTO *inspection);

    // An upload changes nothing on this side.
    void apply() override;
};
