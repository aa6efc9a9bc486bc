// The instruction table editor and its dialogs on the editor's fixture table (Data/mit.dat), and the
// transfer dialogs, as the screenshot program shows them.

#include "INSTR/Categories.h"
#include "INSTR/Communicationsselector.h"
#include "INSTR/InstrTable.h"
#include "INSTR/Progress.h"
#include "INSTR/TcategoryEditorForm.h"
#include "INSTR/TdeleteInstructionFrm.h"
#include "INSTR/asEdFilterPopup.h"
#include "INSTR/instEdit.h"
#include "Platform/HostRecords.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using kvshots::framed;
using kvshots::Stage;

// The instruction table editor on the fixture table, browsing or editing its first entry.
QPixmap instructionEditor(bool editing)
{
    std::vector<TInstr> table;
    loadMasterInstructionTable(table);
    _hostInfoStruct host{};
    TinstructionEditorForm editor(nullptr, &table, &host, false);
    if (editing)
        editor.btnEditInst->click();
    return framed(editor);
}

std::vector<kvshots::View> views()
{
    return {
        {"TinstructionEditorForm", [](Stage &) { return instructionEditor(false); }},
        {"TinstructionEditorForm-Editing", [](Stage &) { return instructionEditor(true); }},
        {"TinstructionFilterForm",
         [](Stage &) {
             std::vector<TInstr> table;
             loadMasterInstructionTable(table);
             TinstructionEditorForm editor(nullptr, &table, nullptr, false);
             TcategoryMap categories = editor.categoryMap();
             Tfilter filter;
             TinstructionFilterForm form(nullptr, &filter, &categories, &editor.opCodeNames(), false);
             return framed(form);
         }},
        {"TcategoryEditorForm",
         [](Stage &) {
             TcategoryMap categories;
             loadCategories(categories, categoryFilePath());
             TcategoryEditorForm form(&categories, '@', false);
             return framed(form);
         }},
        {"TdeleteInstructionFrm",
         [](Stage &) {
             TdeleteInstructionFrm form;
             listAffectedSequences(form, 3);
             return framed(form);
         }},
        // The settings before an upload, with its warning, and the progress of a download halfway
        // through.
        {"TcomSelectFrm-Upload",
         [](Stage &) {
             TcomSelectFrm form(nullptr, true);
             form.radEthernet->click();
             form.IP1->setText("192");
             form.IP2->setText("168");
             form.IP3->setText("1");
             form.IP4->setText("20");
             return framed(form);
         }},
        {"TcomSelectFrm-Download", [](Stage &) { TcomSelectFrm form(nullptr, false); return framed(form); }},
        {"TfrmProgress",
         [](Stage &) {
             TfrmProgress form(nullptr);
             form.lblOperation->setText("Getting Test Procedures");
             form.transferProgress->setValue(72);
             return framed(form);
         }},
        // The longest status line of the tester transfers, which the dialog grows to show.
        {"TfrmProgress-TesterTable",
         [](Stage &) {
             TfrmProgress form(nullptr);
             form.postOperation("Dowloading Proprietary Instruction Table");
             form.transferProgress->setValue(25);
             return framed(form);
         }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views, {{"editor/Data", "Data"}}};

} // namespace
