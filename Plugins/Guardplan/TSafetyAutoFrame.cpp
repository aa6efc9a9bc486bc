/*
 * Implements the autosequence editor. The constructor builds the form, fills every record with
 * defaults, reads the data file and shows record 0. The page of the selected record's standard is
 * its working copy: updateCurrentAutoSequence stores it back into safetyAutos() before the
 * drop-down opens, the selection moves, or a save, print or upload runs, and
 * showCurrentAutoSequence puts a record onto its page. Each user edit on a page raises unsaved_,
 * and a good reload lowers it. file_ does the file work through readTable and writeTable over the
 * shared table.
 */
#include "Plugins/Guardplan/TSafetyAutoFrame.h"

#include "INSTR/FrameParts.h"
#include "Platform/AnsiText.h"
#include "Platform/HostRecords.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/WindowUpdate.h"
#include "PluginComponents/SequenceFrameActions.h"
#include "PluginComponents/SequenceFrameParts.h"
#include "PluginComponents/TableTransferRun.h"
#include "PluginComponents/TSafetycomSelectFrm.h"
#include "PluginComponents/TSafetyfrmProgress.h"
#include "Plugins/Guardplan/SafetyAutoFile.h"
#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"
#include "Plugins/Guardplan/TPageControl.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"
#include "Plugins/Guardplan/printing.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

const char *const RestoreFailed = "An error occurred while restoring the data.\nThe file may be corrupt.";
const char *const SaveFailed = "An error occurred while saving the data.\nThe file could not be written.";
const char *const ExitQuestion = "Modifications have been made to the data that have not\n"
                                 "been saved.  Are you sure you want to close the editor?";

// The longest list entry kept: 127 characters when the list is built at construction or after a
// title edit, 63 after a reload or a download.
constexpr int ConstructionCut = 127;
constexpr int ReloadCut = 63;

// The octets of an Ethernet address must be numbers: anything else is the handler's failure.
void requireNumericOctets(const TcomSelectFrm &settings)
{
    // Only the Ethernet link has address fields to check; any other link passes.
    if (!settings.radEthernet->isChecked())
        return;
    for (const char *name : {"IP1", "IP2", "IP3", "IP4"}) {
        const auto *octet = settings.findChild<QLineEdit *>(name);
        bool ok = false;
        // A field that cannot be found leaves ok false and fails like a field that is not a
        // number.
        if (octet)
            octet->text().trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("an address octet is not a number");
    }
}

int readTable(const char *path)
{
    std::uint32_t version = 0;
    // Reads the records straight into the shared table; the result is passed on to file_
    // unchanged.
    return readSafetyAutoFile(path, safetyAutos().data(), SafetyAutoCount, &version);
}

int writeTable(const char *path)
{
    return writeSafetyAutoFile(path, safetyAutos().data(), SafetyAutoCount);
}

} // namespace

guardplan::SafetyAutoTable &safetyAutos()
{
    // A function-local static: one table, zero-initialised on the first call and shared by all
    // callers in the plug-in.
    static guardplan::SafetyAutoTable table{};
    return table;
}

void TSequenceSelector::showPopup()
{
    // The hook runs before the list opens, so the frame can store the shown page into the selected
    // record before the user picks another entry.
    if (dropDown)
        dropDown();
    QComboBox::showPopup();
}

TSafetyAutoFrame::TSafetyAutoFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner)
    , hostInfo(hostInfo)
    , hostPaths(hostPaths)
    , unsaved_(hostInfo)
    , file_(unsaved_, {"Error", RestoreFailed, SaveFailed}, safetyAutoFilePath, readTable, writeTable)
{
    // Defaults are set first; btnRestoreClick below replaces them only when the file can be read.
    for (_SAFETY_AUTO &record : safetyAutos())
        setSafetyAutoDefault(&record);
    buildForm();
    // The list is filled from the default records so that it has entries before the file is read.
    fillSequenceSelector(ConstructionCut);
    for (int p = 0; p < SafetyStandardCount; ++p)
        pages->selector(p)->setCurrentIndex(0);
    pages->showPanel(IEC60601);
    // The connections need the pages' controls, so this follows buildForm.
    watchUserChanges();
    btnRestoreClick();
    sequenceSelector->setCurrentIndex(0);
    currentStandard = safetyAutos()[0].standard;
    // The constructor ends with the flag down, whatever the reload did.
    unsaved_.lower();
}

TSafetyAutoFrame::~TSafetyAutoFrame() = default;

void TSafetyAutoFrame::buildForm()
{
    setObjectName("SafetyAutoFrame");
    resize(792, 546);

    sequenceSelector = new TSequenceSelector(this);
    const SequenceHeading heading = buildSequenceHeading(this, "Autosequence #:", sequenceSelector,
                                                         "24 - WWWWWWWWWWWWWWWWWWWW - WWWWWWWWWWWWWWWWWWWW");
    lblAutoSequence = heading.label;
    btnAutoSeqTitle = heading.titleButton;
    QHBoxLayout *top = heading.row;

    pages = new TSafetyAutoPages(this);

    const SequenceFrameButtons buttons = buildSequenceFrameButtons(this);
    btnRestore = buttons.restore;
    btnBackup = buttons.backup;
    btnUpload = buttons.upload;
    btnDownload = buttons.download;
    btnPrint = buttons.print;
    btnHelp = buttons.help;
    btnExit = buttons.exit;
    QHBoxLayout *bottom = buttons.row;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 6, 7, 6);
    layout->addLayout(top);
    layout->addWidget(pages, 0, Qt::AlignLeft);
    layout->addStretch();
    layout->addLayout(bottom);

    sequenceSelector->dropDown = [this] { sequenceSelectorDropDown(); };
    connect(sequenceSelector, &QComboBox::activated, this, [this] { sequenceSelectorChange(); });
    for (int p = 0; p < SafetyStandardCount; ++p) {
        QComboBox *selector = pages->selector(p);
        // Each standard's panel has its own selector, and the handler is told which one fired.
        connect(selector, &QComboBox::activated, this, [this, selector] { standardSelectorChange(selector); });
    }
    connect(btnAutoSeqTitle, &QPushButton::clicked, this, &TSafetyAutoFrame::btnAutoSeqTitleClick);
    connect(btnRestore, &QPushButton::clicked, this, &TSafetyAutoFrame::btnRestoreClick);
    connect(btnBackup, &QPushButton::clicked, this, [this] { btnBackupClick(); });
    connect(btnUpload, &QPushButton::clicked, this, &TSafetyAutoFrame::btnUploadClick);
    connect(btnDownload, &QPushButton::clicked, this, &TSafetyAutoFrame::btnDownloadClick);
    connect(btnPrint, &QPushButton::clicked, this, &TSafetyAutoFrame::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, &TSafetyAutoFrame::btnHelpClick);
    connect(btnExit, &QPushButton::clicked, this, &TSafetyAutoFrame::btnExitClick);
}

// Any change the user makes on a page is a change of the records to come.
void TSafetyAutoFrame::watchUserChanges()
{
    // Only clicked, activated and textEdited raise the flag; the setCurrentIndex, setText and
    // setChecked calls the frame makes itself emit none of them.
    for (QAbstractButton *b : pages->findChildren<QAbstractButton *>())
        connect(b, &QAbstractButton::clicked, this, [this] { unsaved_.raise(); });
    for (QComboBox *c : pages->findChildren<QComboBox *>())
        connect(c, &QComboBox::activated, this, [this] { unsaved_.raise(); });
    for (QLineEdit *e : pages->findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, [this] { unsaved_.raise(); });
}

QString TSafetyAutoFrame::sequenceItem(int index, int cut) const
{
    char title[64];
    getSafetyAutoTitle(&safetyAutos()[static_cast<std::size_t>(index)], title, sizeof title);
    char item[128];
    // %0.2d pads the 1-based number to two digits: index 0 with title "ABC" gives "01 - ABC".
    std::snprintf(item, sizeof item, "%0.2d - %s", index + 1, title);
    // The item is cut to `cut` bytes before the ANSI conversion, so a cut of 63 keeps at most 63
    // bytes of number, dash and title.
    return kv::fromAnsi(std::string(item).substr(0, static_cast<std::size_t>(cut)));
}

void TSafetyAutoFrame::fillSequenceSelector(int cut)
{
    sequenceSelector->clear();
    for (int i = 0; i < SafetyAutoCount; ++i)
        sequenceSelector->addItem(sequenceItem(i, cut));
    // The list always ends with entry 0 selected, so a reload or a download that refills it then
    // shows record 0.
    sequenceSelector->setCurrentIndex(0);
}

int TSafetyAutoFrame::selectedIndex() const
{
    // The -1 of an empty list counts as record 0.
    return std::max(sequenceSelector->currentIndex(), 0);
}

void TSafetyAutoFrame::refreshFrame()
{
    // Repeats the constructor's showing steps: every selector back to item 0, IEC 60601's panel, a
    // reload of the file, then record 0 and a lowered flag.
    for (int p = 0; p < SafetyStandardCount; ++p)
        pages->selector(p)->setCurrentIndex(0);
    pages->showPanel(IEC60601);
    btnRestoreClick();
    sequenceSelector->setCurrentIndex(0);
    currentStandard = safetyAutos()[0].standard;
    unsaved_.lower();
}

void TSafetyAutoFrame::updateCurrentAutoSequence(int index)
{
    // With 24 records, 30 is stored into record 23 and -2 into record 0.
    const int i = std::clamp(index, 0, SafetyAutoCount - 1);
    // Standards 1 to 8 use their own controller; any other value uses IEC 60601's.
    const int standard = currentStandard >= 1 && currentStandard <= 8 ? currentStandard : IEC60601;
    pages->controller(standard).getSafetyAuto(&safetyAutos()[static_cast<std::size_t>(i)]);
}

void TSafetyAutoFrame::showCurrentAutoSequence()
{
    // The groups of every page are reset first, so no page keeps the group settings of the record
    // shown before.
    for (int p = 0; p < SafetyStandardCount; ++p)
        if (apgGUI *m = pages->model(p))
            for (int g = 0; g < m->groupCount(); ++g)
                m->group(g).reset();
    const int i = selectedIndex();
    _SAFETY_AUTO &record = safetyAutos()[static_cast<std::size_t>(i)];
    const int s = record.standard > IEC61010 ? IEC60601 : record.standard;
    // The record is put on the page before the panel is made visible.
    pages->controller(s).setSafetyAuto(&record);
    pages->showPanel(s);
    currentStandard = s;
    pages->selector(s)->setCurrentIndex(s);
    // showPage passes neither page hook, so the Setup page appears without the applied-parts
    // check.
    pages->pageControl(s)->showPage(0);
    if (apgGUI *m = pages->model(s))
        m->updateControls();
    // shownIndex_ names the record the page now holds; sequenceSelectorChange stores into it when
    // the selection moves away.
    shownIndex_ = i;
}

void TSafetyAutoFrame::sequenceSelectorDropDown()
{
    updateCurrentAutoSequence(selectedIndex());
}

void TSafetyAutoFrame::sequenceSelectorChange()
{
    // The record being left keeps what its page shows, however the selection moved.
    if (shownIndex_ != selectedIndex())
        updateCurrentAutoSequence(shownIndex_);
    // Choosing the same entry shows the record again from the table, into which the drop-down hook
    // has already stored the page.
    showCurrentAutoSequence();
}

void TSafetyAutoFrame::standardSelectorChange(QComboBox *sender)
{
    // Repaints of the host window are held for as long as the lock lives, which is the whole
    // handler.
    const kv::WindowUpdateLock lock(hostInfo ? hostInfo->mainWindow : nullptr);
    int n = sender->currentIndex();
    // A selection outside the standards falls back to standard 0.
    if (n < 0 || n >= SafetyStandardCount) {
        sender->setCurrentIndex(0);
        n = 0;
    }
    // A change of standard starts the page afresh: the profile's defaults, group 1 on with one
    // part, the other groups off with none, and every group and part name set to seven blanks.
    pages->setDefaults(n);
    pages->showPanel(n);
    pages->pageControl(n)->showPage(0);
    currentStandard = n;
    if (apgGUI *m = pages->model(n)) {
        for (int g = 0; g < m->groupCount(); ++g) {
            TAppliedPartGroup &group = m->group(g);
            group.setName("       ");
            group.markEnabled(g == 0);
            group.setMaxParts(SafetyAppliedPartCount);
            group.setPartCount(g == 0 ? 1 : 0);
        }
        for (int i = 0; i < m->partCount(); ++i)
            m->part(i).setName("       ");
        // Limits first, then the numbering of the parts through the groups, then the controls, the
        // same order buildModelParts and the group handlers use.
        m->updateMaxParts();
        m->assignParts();
        m->updateControls();
    }
    // All selectors move together, so whichever panel is shown next names the same standard.
    for (int p = 0; p < SafetyStandardCount; ++p)
        pages->selector(p)->setCurrentIndex(n);
}

void TSafetyAutoFrame::btnAutoSeqTitleClick()
{
    const int i = selectedIndex();
    _SAFETY_AUTO &record = safetyAutos()[static_cast<std::size_t>(i)];
    // Both title buffers are rewritten only on OK; SafetyTitleSize is passed as both lengths.
    if (!editTitle(record.title1, record.title2, SafetyTitleSize, SafetyTitleSize))
        return;
    // Only this entry is rebuilt, at the construction cut.
    sequenceSelector->setItemText(i, sequenceItem(i, ConstructionCut));
    sequenceSelector->setCurrentIndex(i);
    // The title dialog is not among the watched page controls, so the flag is raised here.
    unsaved_.raise();
}

void TSafetyAutoFrame::btnRestoreClick()
{
    // A failed reload leaves the records, the list and the flag as they were.
    if (!file_.reload())
        return;
    fillSequenceSelector(ReloadCut);
    showCurrentAutoSequence();
    unsaved_.lower();
}

bool TSafetyAutoFrame::btnBackupClick()
{
    updateCurrentAutoSequence(selectedIndex());
    // The page is stored first so that the file receives what is shown.
    return file_.save();
}

void TSafetyAutoFrame::btnExitClick()
{
    // Exit saves first; the question is asked only when the flag is still up after the save.
    btnBackupClick();
    if (unsaved_.raised()) {
        if (kv::messageBox(ExitQuestion, "Confirm", kv::MB_YESNO | kv::MB_ICONQUESTION) != kv::IDYES)
            return;
        // After Yes the flag is lowered before leaving, so dataUnsaved() reports false.
        unsaved_.lower();
    }
    returnToHomeFrame(*this, hostInfo);
}


void TSafetyAutoFrame::btnHelpClick()
{
    // The help file is looked for in the program directory.
    kv::shellOpen(kv::programDir() + "GUARDPLAN.CHM", kv::SW_RESTORE);
}

void TSafetyAutoFrame::btnPrintClick()
{
    // Storing the page first lets both printouts include edits not yet stored.
    updateCurrentAutoSequence(selectedIndex());
    printChosenSequences(
        this,
        [this] {
            // The selection is read when the user chooses to print it, and numbered from 1.
            const int i = selectedIndex();
            return printOneSequence(&safetyAutos()[static_cast<std::size_t>(i)], i + 1);
        },
        [] { return printAllSequences(safetyAutos().data(), SafetyAutoCount); });
}

bool TSafetyAutoFrame::chooseLink(TcommStruct &request)
{
    // A parentless modal dialog that is destroyed when chooseLink returns.
    TSafetycomSelectFrm settings(nullptr);
    settings.setWindowTitle("Communication Settings");
    if (kv::showModal(settings) != kv::mrOk)
        return false;
    // Checked after OK and before the link is copied, so a bad octet throws out of chooseLink with
    // request left as it was.
    requireNumericOctets(settings);
    // Without host info, the plug-in's default port is used.
    settings.copyLinkChoice(request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);
    return true;
}

void TSafetyAutoFrame::btnUploadClick()
{
    runSequenceTransfer([this] {
        // The upload sends the table, so the page is stored into it first.
        updateCurrentAutoSequence(selectedIndex());
        guardplan::TuploadCommStruct request(&safetyAutos());
        // The transfer runs only after OK in the settings dialog; Cancel returns false.
        return chooseLink(request)
            && runTableTransfer<TSafetyfrmProgress, guardplan::TuploadThread>(request, hostInfo);
    });
}

void TSafetyAutoFrame::btnDownloadClick()
{
    const bool completed = runSequenceTransfer([this] {
        guardplan::TdownloadCommStruct request(&safetyAutos());
        // The records take the received blocks on the GUI thread, once the worker has ended.
        return chooseLink(request)
            && runTableTransfer<TSafetyfrmProgress, guardplan::TdownloadThread>(request, hostInfo);
    });
    // A download that did not complete leaves the list, the page and the file untouched.
    if (!completed)
        return;
    // A completed download has replaced the table: the list is rebuilt, record 0 shown, file_ told
    // of the download, and then btnBackupClick stores the page (the record just shown) and writes
    // the file.
    fillSequenceSelector(ReloadCut);
    showCurrentAutoSequence();
    file_.takeDownload();
    btnBackupClick();
}

void TSafetyAutoFrame::FrameResize()
{
    // Only IEC 60601's applied-parts controls are redrawn on a resize.
    if (apgGUI *m = pages->model(IEC60601))
        m->updateControls();
}

void TSafetyAutoFrame::resizeEvent(QResizeEvent *event)
{
    Tkv480Frame::resizeEvent(event);
    FrameResize();
}
