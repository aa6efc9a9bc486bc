#pragma once
// The download request of the instruction table, the test procedures and the autosequences. The
// worker receives into the images; apply() writes back into the caller's tables only the parts the
// request asked for and that arrived.

#include "INSTR/TtableCommStruct.h"

#include <atomic>
#include <cstdint>

class TdownloadCommStruct : public TtableCommStruct {
public:
    // The instruction and test procedure images start zero-filled, the autosequence area 0xFF, so
    // that nothing undefined can reach a table.
    TdownloadCommStruct(std::vector<TInstr> *instructions, TEST_PROCEDURE *testProcedures, USER_AUTO *userTesters,
                        INSP_AUTO *inspection);

    void apply() override;

    // Worker side: the part with this transferFlags bit has arrived whole.
    void markReceived(std::uint8_t part) { receivedFlags |= part; }
    std::uint8_t received() const { return receivedFlags; }

private:
    std::atomic<std::uint8_t> receivedFlags{0};
};
