#include "INSTR/FrameEdits.h"

#include "INSTR/instEdit.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

#include <exception>

bool runFrameEdit(const std::function<void()> &edit)
{
    try {
        edit();
        return true;
    } catch (const std::exception &error) {
        kv::showException(error.what());
        return false;
    }
}

bool confirmClear(const char *question)
{
    return kv::messageBox(question, "Confirm", kv::MB_YESNO | kv::MB_ICONQUESTION | kv::MB_TASKMODAL) == kv::IDYES;
}

void editInstructionTable(std::vector<TInstr> &table, _hostInfoStruct *hostInfo, bool allowSequenceCalls,
                          const std::function<void()> &save)
{
    runFrameEdit([&] {
        TinstructionEditorForm editor(nullptr, &table, hostInfo, allowSequenceCalls);
        kv::showModal(editor);
        save();
    });
}
