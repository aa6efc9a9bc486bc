#pragma once
// The upload and the download of a plug-in frame's tables (instruction table, test procedures, user
// testers, inspection autosequences) as the frames run them from their Upload and Download buttons:
// the communication settings dialog, then the progress dialog whose worker moves the parts the flags
// name (TransferFlags.h). Every request, dialog and thread lives inside one call.
//
// Failures outside the link's own handling (which the worker reports itself) are raised to the
// caller, which shows its own box.

#include "INSTR/AutosequenceSets.h"
#include "INSTR/TInstr.h"
#include "Platform/HostRecords.h"

#include <cstdint>
#include <functional>
#include <vector>

struct TransferTables {
    std::vector<TInstr> *instructions;
    TEST_PROCEDURE *testProcedures;
    USER_AUTO *userTesters;
    INSP_AUTO *inspection;
};

// Builds the image from the tables as they are, runs saveFirst, then asks for the link (with the
// upload warning) and sends. Cancel in the settings dialog ends the call; the tables never change.
void uploadTables(const TransferTables &tables, std::uint8_t flags, _hostInfoStruct *hostInfo,
                  const std::function<void()> &saveFirst);

// Asks for the link and receives into copies of the tables. Only a completed transfer replaces the
// tables (true, after the dialogs and the worker are gone); a cancelled, failed or broken one leaves
// them as they were (false, or an exception).
bool downloadTables(const TransferTables &tables, std::uint8_t flags, _hostInfoStruct *hostInfo);
