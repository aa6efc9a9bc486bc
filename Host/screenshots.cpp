// kvscreenshots: draws every form, frame and dialog of the system offscreen on fixture data and writes
// one PNG per view, with a title bar drawn above top-level windows (the offscreen platform has no
// window manager to draw one).
//
//     kvscreenshots <output dir> <fixture dir> <program dir>
//
// The fixture dir is copied into a fresh program directory; the program dir's Plugins folder is
// linked there, so the main window shows the plug-ins that were built. To add a view, add one line
// to views() below.

#include "Components/kvcomp/TkvStringGrid.h"
#include "Host/HostInit.h"
#include "Host/HostRecords.h"
#include "Host/TBackupRestoreForm.h"
#include "Host/TBkupCommentsForm.h"
#include "Host/TMainWindow.h"
#include "Host/TStatusPanel.h"
#include "Host/TerrorForm.h"
#include "Host/TfrHome.h"
#include "Host/TfrmAbout.h"
#include "Host/TsplashScreen.h"
#include "INSTR/Communicationsselector.h"
#include "INSTR/InstrTable.h"
#include "INSTR/Progress.h"
#include "INSTR/TcategoryEditorForm.h"
#include "INSTR/TdeleteInstructionFrm.h"
#include "INSTR/asEdFilterPopup.h"
#include "INSTR/instEdit.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/HostRecords.h"
#include "Platform/Paths.h"
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaplanFrame.h"
#include "Platform/TIniFile.h"
#include "Plugins/Reportloom/ReportFiles.h"
#include "Plugins/Reportloom/TReportloomFrame.h"
#include "Plugins/Reportloom/TSaveProgressForm.h"
#include "Plugins/Reportloom/TTestReportDisplayForm.h"
#include "PluginComponents/TPrintSequence.h"
#include "Plugins/Cardioplan/TfrmDuplicateWave.h"
#include "Plugins/Cardioplan/TfrmTitleEdit.h"
#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"
#include "Plugins/Importbridge/ReroduviSearch.h"
#include "Plugins/Importbridge/TAutoConvertEditor.h"
#include "Plugins/Importbridge/TImportbridgeFrame.h"
#include "Plugins/Importbridge/TReroduviForm.h"
#include "Plugins/Importbridge/TReroduviOptions.h"
#include "Plugins/Guardplan/TPageControl.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"
#include "Plugins/Assetbook/TEquipRecImportDup.h"
#include "Plugins/Assetbook/TImportProgress.h"
#include "Plugins/Importbridge/Export/TGenerateMup.h"

#include "Plugins/Saturixplan/SaturixTestTable.h"
#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QImage>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// One picture to write: name becomes the PNG file name under the output dir, and a null pixmap
// from draw makes its save fail, which main counts as a failure.
struct View {
    const char *name;
    // Builds the view; the main window exists while it runs.
    std::function<QPixmap(TMainWindow &)> draw;
};

// Shows the widget, then runs the event loop five times with a 20 ms wait each, about 100 ms in
// all, so layouts, pending paints and queued signals take effect before the widget is grabbed.
void settle(QWidget &w)
{
    w.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

// A window's picture with a title bar above it.
QPixmap framed(QWidget &w)
{
    // Every framed picture is settled first, so callers need not show the widget themselves.
    settle(w);
    const QPixmap body = w.grab();
    // The bar is 24 pixels high, and the helpers below add the same 24 to y when they map a
    // widget's position into a framed picture.
    const int bar = 24;
    // For example, a 400 by 250 body gives a 400 by 274 picture, with the body drawn from y 24.
    QPixmap picture(body.width(), body.height() + bar);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(0, 0, body.width(), bar, QColor(0, 51, 153));
    p.setPen(Qt::white);
    QFont title = w.font();
    title.setBold(true);
    title.setPixelSize(13);
    p.setFont(title);
    // The title starts 8 pixels from the left, with 16 pixels taken off its width, and is centred
    // vertically in the bar.
    p.drawText(QRect(8, 0, body.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
    p.drawPixmap(0, bar, body);
    return picture;
}

// For widgets drawn without a title bar: frames, grids, pages and the splash screen.
QPixmap grabbed(QWidget &w)
{
    settle(w);
    return w.grab();
}

// The instruction table editor on the fixture table, browsing or editing its first entry.
QPixmap instructionEditor(bool editing)
{
    // Each call loads its own copy of the fixture table, so the editing view's changes never reach
    // the browsing view.
    std::vector<TInstr> table;
    loadMasterInstructionTable(table);
    // The editor gets a zero-initialised host record that lives on this stack, not one of the main
    // window's.
    _hostInfoStruct host{};
    TinstructionEditorForm editor(nullptr, &table, &host, false);
    if (editing)
        editor.btnEditInst->click();
    return framed(editor);
}

// The main window with one of its menus dropped down.
QPixmap withMenu(TMainWindow &w, QMenu *menu)
{
    QPixmap window = framed(w);
    // The bottom-left of the menu's title, moved down 24 pixels for framed's title bar plus 1. The
    // same point places the popup and later the pasted menu picture.
    const QPoint at = w.baseMenu->actionGeometry(menu->menuAction()).bottomLeft() + QPoint(0, 24 + 1);
    menu->popup(w.mapToGlobal(at));
    // The popup must be shown and settled before it is grabbed.
    settle(*menu);
    const QPixmap dropped = menu->grab();
    // Hidden again so the menu does not stay open into the next view.
    menu->hide();
    QPainter p(&window);
    p.drawPixmap(at, dropped);
    return window;
}

// The Stepplan plug-in's frame as the host shows it, on the given page; its dialogs are drawn by
// opening them from the frame with a modal handler that takes their picture.
QPixmap stepplanFrame(TMainWindow &w, int page)
{
    // The frame is looked up before any button is pressed, and the home button is clicked only
    // when that frame exists. A missing plug-in gives a null pixmap.
    auto *frame = w.findChild<QWidget *>("AutoSeqEditFrame");
    for (QPushButton *button : w.frmHome->findChildren<QPushButton *>())
        if (frame && button->text() == "Autosequence\nEditor")
            button->click();
    if (!frame)
        return {};
    // Pages are tab indices; the views pass 0 and 1, the second being the Testers view.
    frame->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(page);
    if (auto *tree = frame->findChild<QTreeWidget *>("LstUTS"); tree && tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
        // Only page 1 makes the first tree entry current; on page 0 the current item is cleared.
        tree->setCurrentItem(page == 1 ? tree->topLevelItem(0) : nullptr);
    }
    return framed(w);
}

QPixmap stepplanDialog(TMainWindow &w, int page, const char *button)
{
    // Shows the frame on that page first; the picture it returns is dropped, and only the state it
    // leaves matters.
    stepplanFrame(w, page);
    auto *frame = w.findChild<QWidget *>("AutoSeqEditFrame");
    QPixmap picture;
    // While this handler is set, the modal dialog the button opens is framed into picture and
    // answered with mrCancel, instead of waiting for a user.
    kv::setModalHandler([&picture](QDialog &d) {
        picture = framed(d);
        return static_cast<int>(kv::mrCancel);
    });
    if (frame)
        frame->findChild<QPushButton *>(button)->click();
    // Puts back the cancel-only handler that main set. The handler above captures the local
    // picture by reference, so it must not outlive this call.
    kv::setModalHandler([](QDialog &) { return static_cast<int>(kv::mrCancel); });
    return picture;
}

// A string grid of sample rows sorted by its second column, three rows selected, the current row
// framed.
QPixmap sampleGrid()
{
    TkvStringGrid grid;
    grid.setObjectName("sgSamples");
    grid.resize(520, 200);
    grid.setColCount(4);
    const QStringList headings = {"No.", "Device ID", "Description", "Result"};
    // Row 0 holds the headings. The data goes in rows 1 to 8, which is why the row count is 9.
    for (int col = 0; col < 4; ++col)
        grid.setCells(col, 0, headings[col]);
    grid.setRowCount(9);
    for (int row = 1; row <= 8; ++row) {
        grid.addDispLst(row - 1);
        // For example, row 3 gives 3, DEV1111 (1000 + 3 × 37), Infusion pump (odd row) and FAIL (3
        // is divisible by 3).
        grid.setRowCells(row, {QString::number(row), QString("DEV%1").arg(1000 + row * 37),
                               row % 2 ? "Infusion pump" : "Patient monitor", row % 3 ? "PASS" : "FAIL"});
    }
    grid.setSelLstSize();
    // Column 1 is Device ID, the second heading.
    grid.sortCol = 1;
    // Rows 2, 3 and 6 are selected, and row 3 is then made current.
    for (int row : {2, 3, 6})
        grid.selectRow(row);
    grid.setRow(3);
    return grabbed(grid);
}

// The fixture test records of the report generator.
std::vector<TEST_REC> reportloomRecords()
{
    // The path is relative to the working directory: main copies the Reportloom fixtures into
    // ReportloomFixtures/ and changes into that copy.
    QFile file("ReportloomFixtures/rec-3.bin");
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Only whole records are kept: integer division drops a trailing partial record, and an empty
    // or unreadable file gives an empty vector.
    std::vector<TEST_REC> records(bytes.size() / sizeof(TEST_REC));
    // memcpy is skipped for an empty vector, whose data() need not point to storage.
    if (!records.empty())
        std::memcpy(records.data(), bytes.constData(), records.size() * sizeof(TEST_REC));
    return records;
}

// The report generator's frame holding the fixture records, sorted by date under a search.
QPixmap reportloomFrame()
{
    // Local zero-initialised records build the frame on its own, outside the main window. This
    // hostPaths hides the global of the same name.
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    TReportloomFrame frame(nullptr, &hostInfo, &hostPaths);
    const std::vector<TEST_REC> records = reportloomRecords();
    KVI kvi{};
    // The count is cut to 16 bits by the cast.
    kvi.recordCount = static_cast<std::uint16_t>(records.size());
    frame.replaceRecords(kvi, records, {});
    // Acts as a click on the heading of column 3 before the search text is typed.
    frame.sgReportsHeaderClick(3);
    frame.EditSearch->setText("p100");
    return grabbed(frame);
}

// A report viewer of two fixture records (safety, ECG, procedure), or of a report saved from it.
QPixmap reportViewer(bool saved)
{
    KVI kvi{};
    // strcpy into a fixed array; the literal is 7 characters plus its terminator.
    std::strcpy(kvi.serialNumber, "SN12345");
    kvi.recordCount = 3;
    TTestReportDisplayForm viewer(nullptr, {0, 1}, kvi, reportloomRecords(), {}, false);
    if (!saved)
        return framed(viewer);
    // The first report is written to a file in the working directory and a second viewer is built
    // from that file, so the view shows what reading a saved report gives.
    writeReportFile("saved-report.txt", viewer.reports()[0]);
    TTestReportDisplayForm reopened(nullptr, std::string("saved-report.txt"));
    return framed(reopened);
}

QPixmap saveProgress(bool saving)
{
    TSaveProgressForm progress(nullptr, saving, 4);
    // One step is taken so the form is drawn after its first step.
    progress.step();
    return framed(progress);
}

// The MUP window over the export fixture's two records, part way or finished.
QPixmap generateMup(bool finished)
{
    importbridge::MupSources sources;
    std::strcpy(sources.kvi.analyzerId, "KV480-IB");
    std::vector<TEST_REC> records;
    QFile file("ImportbridgeExportFixtures/rec-2.bin");
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The same whole-record read as reportloomRecords, here from the export fixture.
    records.resize(bytes.size() / sizeof(TEST_REC));
    if (!records.empty())
        std::memcpy(records.data(), bytes.constData(), records.size() * sizeof(TEST_REC));
    importbridge::TGenerateMup window(nullptr, sources, records);
    // Shown before either branch, so the window is on screen while it generates or while its bar
    // is changed.
    window.show();
    if (finished)
        window.generateMupFile("screenshot.mup");
    else
        window.ProgressBarGen->setValue(1);
    return framed(window);
}

// The safety limits editor on one page, its first box changed (so green) with its hint below it.
QPixmap limitplanFrame(TMainWindow &w, int page, bool withMenu)
{
    auto *frame = w.findChild<QWidget *>("LimitplanFrame");
    for (QPushButton *button : w.frmHome->findChildren<QPushButton *>())
        if (frame && button->text() == "Safety Limits Editor")
            button->click();
    if (!frame)
        return {};
    auto *pages = frame->findChild<QTabWidget *>("PageControlLimits");
    pages->setCurrentIndex(page);
    // Line edits of the current page only; a page with none gives a null pixmap.
    const QList<QLineEdit *> boxes = pages->currentWidget()->findChildren<QLineEdit *>();
    if (boxes.isEmpty())
        return {};
    QLineEdit *box = boxes.first();
    // Only the first line edit gets a new value.
    box->setText("1.5");
    // Framed after the change, so the picture shows the new value.
    QPixmap window = framed(w);
    QPainter p(&window);
    // Two pixels below the box, mapped into window coordinates, plus 24 for framed's title bar.
    const QPoint below = box->mapTo(&w, QPoint(0, box->height() + 2)) + QPoint(0, 24);
    if (withMenu) {
        // Emitting the signal directly runs whatever slot the frame connected to it; the menu is
        // then found by its object name.
        emit box->customContextMenuRequested(QPoint(4, 4));
        auto *menu = frame->findChild<QMenu *>("PopupMenuEdit");
        settle(*menu);
        p.drawPixmap(below, menu->grab());
        menu->hide();
    } else {
        // A stand-alone label with tooltip flags and a pale yellow box draws the box's toolTip
        // text. It is destroyed when this branch ends.
        QLabel hint(box->toolTip());
        hint.setWindowFlags(Qt::ToolTip);
        hint.setStyleSheet("QLabel { background: #ffffe1; border: 1px solid black; padding: 2px; }");
        settle(hint);
        p.drawPixmap(below, hint.grab());
    }
    // The menu or hint exists only in the returned picture, painted over the framed window.
    return window;
}

// The safety limits editor on one page, scrolled down to its last rows.
QPixmap limitplanFrameEnd(TMainWindow &w, int page)
{
    // Reuses limitplanFrame to show the frame and page and change the first box. Its picture is
    // thrown away, but a null one means the frame or a line edit is missing.
    if (limitplanFrame(w, page, false).isNull())
        return {};
    auto *pages = w.findChild<QTabWidget *>("PageControlLimits");
    // Only a page that is itself a scroll area is scrolled; any other page is drawn as it stands.
    if (auto *scroll = qobject_cast<QScrollArea *>(pages->currentWidget()))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    return framed(w);
}

// A Guardplan standard page on its Setup tab (0) or its Applied Parts tab (1) with three groups
// of 4, 3 and 3 parts on (both groups on the two-group pages).
QPixmap guardplanPage(int standard, int tab)
{
    // The pages are built on their own, outside the main window.
    TSafetyAutoPages pages(nullptr);
    pages.showPanel(standard);
    // Parts are set only for tab 1, and only when the standard has a model.
    if (apgGUI *m = pages.model(standard); m && tab == 1) {
        const int counts[] = {4, 3, 3};
        // At most three groups are set; a standard with fewer groups sets only those.
        for (int g = 0; g < std::min(3, m->groupCount()); ++g) {
            m->group(g).markEnabled(true);
            // Two-group standards get 5 parts per group. Otherwise counts gives 4, 3 and 3, so
            // groupCount 3 yields groups of 4, 3 and 3.
            m->group(g).setPartCount(m->groupCount() == 2 ? 5 : counts[g]);
            // Part g is named ECG for g 0 and SPO2 for the others.
            m->part(g).setName(g == 0 ? "ECG" : "SPO2");
        }
        // Once the counts change, the maximum is updated, the parts are assigned and the controls
        // are refreshed, in that order.
        m->updateMaxParts();
        m->assignParts();
        m->updateControls();
        // Page 1 of that standard's page control holds the Applied Parts tab.
        pages.pageControl(standard)->showPage(1);
    }
    return grabbed(pages);
}

// The Guardplan plug-in's frame as the host shows it, on autosequence 1 with its list dropped down.
QPixmap guardplanFrameWithList(TMainWindow &w)
{
    // Unlike the Stepplan and Limitplan views, every matching button is clicked before the frame
    // is looked up.
    for (QPushButton *button : w.frmHome->findChildren<QPushButton *>())
        if (button->text() == "Safety AutoSeq.\nEditor")
            button->click();
    auto *frame = w.findChild<QWidget *>("SafetyAutoFrame");
    if (!frame)
        return {};
    // The window is framed with the list closed; the list's popup is grabbed separately and
    // painted over it.
    QPixmap window = framed(w);
    auto *list = frame->findChild<QComboBox *>("sequenceSelector");
    list->showPopup();
    // The popup is the window that holds the combo's view, not the view itself.
    QWidget *popup = list->view()->window();
    settle(*popup);
    const QPixmap dropped = popup->grab();
    // Below the combo in window coordinates, plus framed's 24-pixel bar.
    const QPoint at = list->mapTo(&w, QPoint(0, list->height())) + QPoint(0, 24);
    list->hidePopup();
    QPainter p(&window);
    p.drawPixmap(at, dropped);
    return window;
}

QPixmap safetyTitleEditor()
{
    TFrmSafetyTitleEditor editor(nullptr, "WARD 4", "INFUSION PUMP");
    return framed(editor);
}

// The Cardioplan plug-in's frame as the host shows it, with a few waveforms added to sequence 1.
QPixmap cardioplanFrame(TMainWindow &w)
{
    for (QPushButton *button : w.frmHome->findChildren<QPushButton *>())
        if (button->text() == "ECG AutoSeq.\nEditor")
            button->click();
    auto *frame = w.findChild<QWidget *>("ecgAutoFrame");
    if (!frame)
        return {};
    auto *waveforms = frame->findChild<QListWidget *>("waveformList");
    auto *add = frame->findChild<QPushButton *>("btnAdd");
    // Each row is made current and added in turn, so four waveforms go into the sequence in this
    // order.
    for (int wave : {17, 27, 31, 37}) {
        waveforms->setCurrentRow(wave);
        add->click();
    }
    return framed(w);
}

// The Assetbook plug-in's frame as the host shows it; its dialogs are drawn by opening them from the
// frame (open() presses what opens one) with a modal handler that takes their picture.
QPixmap assetbookFrame(TMainWindow &w)
{
    for (QPushButton *button : w.frmHome->findChildren<QPushButton *>())
        if (button->text() == "Equipment Record\nEditor")
            button->click();
    return framed(w);
}

QPixmap assetbookDialog(TMainWindow &w, const std::function<void(QWidget &frame)> &open)
{
    // Shows the frame first; the picture it returns is dropped.
    assetbookFrame(w);
    auto *frame = w.findChild<QWidget *>("AssetbookFrame");
    QPixmap picture;
    kv::setModalHandler([&picture](QDialog &d) {
        picture = framed(d);
        return static_cast<int>(kv::mrCancel);
    });
    // open presses the control, and the handler above frames the dialog it opens.
    if (frame)
        open(*frame);
    // Puts back the cancel-only handler, since the one above captures a local by reference.
    kv::setModalHandler([](QDialog &) { return static_cast<int>(kv::mrCancel); });
    return picture;
}

// The equipment import wizard's mapping dialog on the fixture's equipment.csv, opened through the
// options dialog.
QPixmap assetbookImportMapping(TMainWindow &w)
{
    assetbookFrame(w);
    auto *frame = w.findChild<QWidget *>("AssetbookFrame");
    QPixmap picture;
    // The handler runs for two dialogs in turn. The options dialog is filled and continued without
    // a picture, and the next dialog to reach the handler is the one drawn.
    kv::setModalHandler([&picture](QDialog &d) {
        if (d.objectName() == "TEquipRecImportOptions") {
            // equipment.csv is looked up in the working directory, the copied program directory.
            d.findChild<QLineEdit *>("EditFilename")->setText(QDir::current().filePath("equipment.csv"));
            d.findChild<QSpinBox *>("SpinEditStartRow")->setValue(2);
            d.findChild<QCheckBox *>("CheckBoxQuotes")->setChecked(true);
            // Continuing from inside the handler opens the mapping dialog, which reaches this same
            // handler while the options call is still running.
            d.findChild<QPushButton *>("BtnContinue")->click();
            return static_cast<int>(kv::mrCancel);
        }
        // Index 1 is chosen only when the combo has more than one entry.
        if (auto *combo = d.findChild<QComboBox *>("cbDeviceID"); combo && combo->count() > 1)
            combo->setCurrentIndex(1);
        picture = framed(d);
        return static_cast<int>(kv::mrCancel);
    });
    if (frame)
        frame->findChild<QPushButton *>("btnImport")->click();
    // Puts back the cancel-only handler before picture goes out of scope.
    kv::setModalHandler([](QDialog &) { return static_cast<int>(kv::mrCancel); });
    return picture;
}

// The equipment import's progress, a third of the way through, or at its end.
QPixmap importProgress(bool finished)
{
    TImportProgress progress(nullptr, 30);
    // Ten steps taken with 30 passed to the constructor give the third of the way that the running
    // view shows.
    for (int i = 0; i < 10; ++i)
        progress.stepIt();
    if (finished)
        progress.showFinished();
    return framed(progress);
}

QPixmap importDuplicate()
{
    std::string deviceId = "PUMP-0042";
    int skip = 0;
    // deviceId and skip are declared before the dialog, so they outlive it whatever it keeps of
    // them.
    TEquipRecImportDup dialog(nullptr, deviceId, skip);
    return framed(dialog);
}

// The Procplan plug-in's frame on the fixture procedures (three in use, the rest unused), and its
// editor on the first procedure with a tester port and baud rate chosen.
QWidget *procplanFrameShown(TMainWindow &w, int row)
{
    // The frame is returned, null when the plug-in is absent, with row `row` of lstTP made current
    // so callers can open dialogs from it.
    auto *frame = w.findChild<QWidget *>("ProcplanFrame");
    for (QPushButton *button : w.frmHome->findChildren<QPushButton *>())
        if (frame && button->text() == "Test Procedure\nEditor")
            button->click();
    if (frame)
        frame->findChild<QListWidget *>("lstTP")->setCurrentRow(row);
    return frame;
}

QPixmap procplanEditor(TMainWindow &w)
{
    // Row 0 is the first procedure, which the editor opens on.
    QWidget *frame = procplanFrameShown(w, 0);
    QPixmap picture;
    kv::setModalHandler([&picture](QDialog &d) {
        // Index 3 is chosen in both lists before the picture is taken.
        d.findChild<QComboBox *>("testerPortlst")->setCurrentIndex(3);
        d.findChild<QComboBox *>("baudRatelst")->setCurrentIndex(3);
        picture = framed(d);
        return static_cast<int>(kv::mrCancel);
    });
    if (frame)
        frame->findChild<QPushButton *>("BtnTPEdit")->click();
    // Puts back the cancel-only handler, since the one above captures picture by reference.
    kv::setModalHandler([](QDialog &) { return static_cast<int>(kv::mrCancel); });
    return picture;
}

// A Perfuva test table of every kind of test in Data\pfv.dat: four one-channel tests of each type,
// then two-channel ones.
void writePerfuvaTable()
{
    std::string table;
    // The table starts as 120 slots of 44 bytes, 5280 bytes in all.
    for (int k = 0; k < 120; ++k) {
        // Each slot is two zero bytes followed by 0xFF fill.
        std::string slot(44, '\xFF');
        slot[0] = slot[1] = 0;
        const char *heads[] = {"CONNECT CHANNEL A", "CONNECT CHANNELS A-B", "CONNECT CHANNELS A-C",
                               "CONNECT CHANNELS A-D", "PERFUVA TESTS COMPLETE"};
        // Only the first five slots get a heading, null-terminated, from byte 2; the rest stay
        // blank.
        if (k < 5) {
            // For example, CONNECT CHANNEL A is 17 characters, written at bytes 2 to 18 with its
            // zero at byte 19.
            slot.replace(2, std::strlen(heads[k]), heads[k]);
            slot[2 + std::strlen(heads[k])] = 0;
        }
        table += slot;
    }
    for (int n = 0; n < 50; ++n) {
        TPerInstr test;
        // type cycles 0 to 3, so every run of four tests holds one of each type.
        const int type = n % 4;
        test.setType(type);
        // Tests 0 to 15 use one channel, four of each type; tests 16 to 49 use two.
        test.setChannels(n < 16 ? 1 : 2);
        test.setTestTime(type == TPerInstr::PCA ? 1800 : 720);
        test.setSetText(type == TPerInstr::PCA ? "1.5" : std::to_string(10 + n), type == TPerInstr::PCA ? "10" : "2");
        if (type == TPerInstr::Occlusion)
            test.setCheckText("15.0", "psi");
        else
            test.setCheckText(std::to_string(9 + n) + ".5", std::to_string(10 + n) + ".5");
        // Test n replaces the 88 bytes at 220 + 88n. 220 is 5 × 44, so test 0 starts just past the
        // heading slots and test 49 at 4532.
        table.replace(220 + std::size_t(n) * 88, 88, std::string(test.bytes.begin(), test.bytes.end()));
    }
    QFile file("Data/pfv.dat");
    // Written to Data/pfv.dat in the working directory; if the open fails, the file is left as it
    // was.
    if (file.open(QIODevice::WriteOnly))
        file.write(table.data(), qint64(table.size()));
}

QPixmap perfuvaAutoseqEditor(int tests)
{
    // The table file is rewritten for each view, so every editor reads the same tests.
    writePerfuvaTable();
    TPerAutoSeq record;
    record.setTitles("INFUSION CHECK", "BAY 2");
    // Test n goes into step 1 + 2n. With 11 tests the last is at step 21 and the value 4 at step
    // 23; with none, step 1 gets the 4.
    for (int n = 0; n < tests; ++n)
        record.setTest(1 + 2 * n, n);
    record.setStep(1 + 2 * tests, 4);
    // The editor is given a TesterRecord copy of the record's bytes, which lives until the editor
    // is gone.
    TesterRecord bytes(record.bytes.begin(), record.bytes.end());
    TPerfuvaAutoseqEditor editor(nullptr, perfuvaInstrument(), &bytes, 4);
    return framed(editor);
}

QPixmap perfuvaTableEditor(int test, bool editing)
{
    writePerfuvaTable();
    TPerfuvaTableEditor editor(nullptr);
    // The grid row is set and the test shown before the optional switch into editing.
    editor.sgTestTable->setRow(test);
    editor.showTest(test);
    if (editing)
        editor.tbEditClick();
    return framed(editor);
}

// The Importbridge options and conversion editor over the sequence catalogue of the Importbridge
// fixtures (copied to ImportbridgeCatalogue/, read as that folder's Data files): the options with
// rows A5 to A7 selected, the editor over one entry and over entries with different targets.
QPixmap importbridgeView(int view)
{
    const std::string programDir = kv::programDir();
    // The program dir points at the catalogue folder so the dialogs read its Data files. It is put
    // back before returning.
    kv::setProgramDir(programDir + "ImportbridgeCatalogue/");
    _importOptionsStruct options{};
    // Every entry gets its default first, then entries 4, 5, 6 and 20 are overridden.
    for (int k = 0; k < ConvertEntryCount; ++k)
        setDefaultConversion(options, k);
    options.downloadInstr = 1;
    options.convert[4] = {5, 1, 3};
    options.convert[5] = {6, 1, 3};
    options.convert[6] = {7, 3, 0};
    options.convert[20] = {21, 4, 11};
    QPixmap picture;
    {
        TReroduviOptions dialog(nullptr, &options);
        // Settled before selecting, so the grid is shown and laid out.
        settle(dialog);
        if (view == 0) {
            dialog.sgConvert->setCurrentCell(4, 0);
            // Rows 4 to 6 (A5 to A7) across columns 0 to 5.
            dialog.sgConvert->setRangeSelected(QTableWidgetSelectionRange(4, 0, 6, 5), true);
            picture = framed(dialog);
        } else {
            // View 1 passes 20 for both indices, one entry; view 2 passes 4 and 6, the entries
            // given different targets above.
            TAutoConvertEditor editor(&dialog, dialog.catalogue, options.convert, view == 1 ? 20 : 4,
                                      view == 1 ? 20 : 6);
            picture = framed(editor);
        }
    }
    kv::setProgramDir(programDir);
    return picture;
}

// The Importbridge frame with a background picture (view 0) and its converter window on the fixture
// accounts, idle (1) or as a finished import leaves it (2), in ImportbridgeCatalogue/ as program
// directory, whose Reroduvi32 folder is the one fixed drive searched.
QPixmap importbridgeWindow(int view)
{
    const std::string programDir = kv::programDir();
    const std::string dir = programDir + "ImportbridgeCatalogue/";
    kv::setProgramDir(dir);
    // Limits the fixed-drive search to the catalogue folder. It is reset to an empty function
    // before returning.
    reroduvi::setFixedDriveRoots([dir] { return std::vector<std::string>{dir}; });
    QImage background(792, 527, QImage::Format_RGB32);
    // A generated gradient: for example, pixel (80, 60) gets red 30 (20 + 80/8), green 70 (60 +
    // 60/6) and blue 140.
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qRgb(20 + x / 8, 60 + y / 6, 140));
    // The bitmap and the ini entry are written before the frame is built in the block below.
    background.save(QString::fromStdString(dir + "Background.bmp"), "BMP");
    kv::TIniFile(dir + "KV480pc.ini").WriteString("CONFIG", "BackgroundImage", "default");
    _hostInfoStruct host{};
    _hostPathStruct paths{};
    QPixmap picture;
    {
        TImportbridgeFrame frame(nullptr, &host, &paths);
        frame.refreshFrame();
        TReroduviForm &window = *frame.converterWindow();
        if (view == 0) {
            // View 0 hides the converter window so only the frame is grabbed.
            window.hide();
            picture = grabbed(frame);
        } else {
            if (view == 2) {
                // View 2 sets the controls by hand to look like the end of an import, without
                // running one: progress panel in place of convert panel, bar full, cancel
                // disabled.
                window.PanelConvert->hide();
                window.PanelProgress->show();
                window.LabelProgress->setText("Import finished successfully.");
                window.ProgressBarSave->setValue(window.ProgressBarSave->maximum());
                window.BtnCancel->setEnabled(false);
            }
            picture = framed(window);
        }
    }
    reroduvi::setFixedDriveRoots({});
    kv::setProgramDir(programDir);
    return picture;
}

// One of the Defira frame's editors, opened from its toolbar on the screenshot test table (copied
// over the empty shipped one); the table editor shows the test of the given row and its page. A
// row of -1 shows the autosequence editor's grids scrolled to their right ends.
QPixmap defiraEditor(TMainWindow &w, const char *button, int row)
{
    // QFile::copy does not overwrite, so the old Data/dfx.dat is removed before the screenshot
    // table is copied in.
    QFile::remove("Data/dfx.dat");
    QFile::copy("Defira/dfx.dat", "Data/dfx.dat");
    auto *frame = w.findChild<QWidget *>("DefiraplanFrame");
    for (QPushButton *home : w.frmHome->findChildren<QPushButton *>())
        if (frame && home->text() == "Defira\nAutosequence\nEditor")
            home->click();
    if (!frame)
        return {};
    // The first autosequence is made current before the toolbar button opens an editor.
    frame->findChild<QListWidget *>("lstAutoSeq")->setCurrentRow(0);
    QPixmap picture;
    kv::setModalHandler([&picture, row](QDialog &d) {
        // Rows above 0 are made current and scrolled with up to three rows above them, never above
        // row 1. Row 9 puts row 6 on top, and row 1 keeps row 1 on top.
        if (auto *grid = d.findChild<TkvStringGrid *>("sgTestTable"); grid && row > 0) {
            grid->setRow(row);
            grid->setTopRow(std::max(1, row - 3));
        }
        // For row -1 the dialog is settled first so the scroll ranges are known, then every grid
        // in it is scrolled to its right end.
        if (row < 0) {
            settle(d);
            for (TkvStringGrid *grid : d.findChildren<TkvStringGrid *>())
                grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        }
        picture = framed(d);
        return static_cast<int>(kv::mrCancel);
    });
    frame->findChild<QToolButton *>(button)->click();
    // Puts back the cancel-only handler, since the one above captures picture by reference.
    kv::setModalHandler([](QDialog &) { return static_cast<int>(kv::mrCancel); });
    // The frame is hidden and the home screen shown again, so the next view starts from the home
    // screen.
    frame->hide();
    w.frmHome->show();
    return picture;
}

// The Saturix test table of the screenshots: one test of every kind, then Simulation tests.
void writeSaturixTable()
{
    struct Sample {
        char kind;
        const char *codes;
        const char *task;
    };
    const Sample samples[] = {{'o', "S1eA0\t", "CHECK SPO2=95-99%,RATE=59-61 BPM"},
                              {'o', "AS13\t", "TEST SPO2 ALARM: ADULT 97%->90%"},
                              {'o', "AR2x\t", "TEST RATE ALARM: NEONATE 145->250BPM"},
                              {'o', "AL2F\t", "TEST LOW SIGNAL ALM: NEONATE 40->10%"},
                              {'o', "AM2A1\t", "TEST ARTIFACT ALM: NEONATE MOVEMENT"},
                              {'E', "", "CHECK SENSOR LEADS"}};
    // 63 tests: the six samples, then 57 copies of the default entry below.
    std::vector<Tsatinstr> tests(63);
    for (std::size_t t = 0; t < tests.size(); ++t) {
        // t 0 to 5 take the samples; every later t takes the default entry.
        const Sample sample = t < std::size(samples) ? samples[t] : Sample{'o', "S1eA0\t", "CHECK SPO2=97%,RATE=60 BPM"};
        // Byte 1 holds the kind letter and the codes follow from byte 2, without a terminator.
        tests[t].bytes[1] = std::uint8_t(sample.kind);
        // The E sample's empty codes copy nothing, leaving those bytes as the record starts them.
        std::memcpy(&tests[t].bytes[2], sample.codes, std::strlen(sample.codes));
        tests[t].setTask(sample.task);
    }
    writeTestTable(tests);
}

// The Saturix autosequence editor on six steps, Automatic with a fixture model or Manual.
QPixmap saturixAutoseqEditor(bool manual)
{
    writeSaturixTable();
    Tsatautoseq record;
    // Word 0 is 0x8001 for Manual and 0x8002 for Automatic.
    record.setWord(0, manual ? 0x8001 : 0x8002);
    record.setTitles("WARD 4", "BED 12");
    for (int t = 0; t < 6; ++t)
        record.setStep(t + 1, std::uint16_t(t));
    // n is declared before the editor that is given its address, so it outlives the editor.
    const int n = 1;
    TSaturixAutoseqEditor editor(nullptr, &record, &n);
    // The second pulse oximeter entry is chosen before framing.
    editor.cbPulseOx->setCurrentIndex(1);
    return framed(editor);
}

// The Saturix test table editor on a test of each kind (its page), editing the third.
QPixmap saturixTableEditor(int row)
{
    writeSaturixTable();
    TSaturixTableEditor editor(nullptr);
    editor.sgTestTable->setRow(row);
    // Only row 3 is put in edit mode, as the -Editing view name says.
    if (row == 3)
        editor.setEditMode();
    return framed(editor);
}

std::vector<View> views()
{
    // Each name is the PNG file name. The entries run in this order on the one main window, and
    // the plug-in views return a null pixmap when their frame is not found.
    return {
        {"MainWindow", [](TMainWindow &w) { return framed(w); }},
        {"MainWindow-ToolsMenu", [](TMainWindow &w) { return withMenu(w, w.MenuToolsTitle); }},
        {"MainWindow-HelpMenu", [](TMainWindow &w) { return withMenu(w, w.MenuHelpTitle); }},
        {"TfrHome", [](TMainWindow &w) { return grabbed(*w.frmHome); }},
        {"TerrorForm", [](TMainWindow &) { return framed(*errorForm); }},
        {"TfrmAbout", [](TMainWindow &w) { TfrmAbout about(&w); return framed(about); }},
        {"TfrmAbout-More",
         [](TMainWindow &w) {
             TfrmAbout about(&w);
             // Settled before More is clicked, so the button acts on a shown dialog.
             settle(about);
             about.BtnMore->click();
             return framed(about);
         }},
        {"TsplashScreen", [](TMainWindow &) { TsplashScreen splash; return grabbed(splash); }},
        {"TBackupRestoreForm",
         [](TMainWindow &w) {
             TBackupRestoreForm form(&w);
             // The second file of the list is made current.
             form.ListBoxFiles->setCurrentRow(1);
             return framed(form);
         }},
        {"TBkupCommentsForm",
         [](TMainWindow &w) {
             TBkupCommentsForm form(&w);
             form.EditComments->setText("before import");
             return framed(form);
         }},
        // The instruction table editor and its dialogs, on the editor's fixture table (Data/mit.dat).
        {"TinstructionEditorForm", [](TMainWindow &) { return instructionEditor(false); }},
        {"TinstructionEditorForm-Editing", [](TMainWindow &) { return instructionEditor(true); }},
        {"TinstructionFilterForm",
         [](TMainWindow &) {
             std::vector<TInstr> table;
             loadMasterInstructionTable(table);
             // The filter form takes its categories and opcode names from an editor built on the
             // fixture table. The editor outlives the form, which is declared after it.
             TinstructionEditorForm editor(nullptr, &table, nullptr, false);
             TcategoryMap categories = editor.categoryMap();
             Tfilter filter;
             TinstructionFilterForm form(nullptr, &filter, &categories, &editor.opCodeNames(), false);
             return framed(form);
         }},
        {"TcategoryEditorForm",
         [](TMainWindow &) {
             TcategoryMap categories;
             loadCategories(categories, categoryFilePath());
             TcategoryEditorForm form(&categories, '@', false);
             return framed(form);
         }},
        {"TdeleteInstructionFrm",
         [](TMainWindow &) {
             TdeleteInstructionFrm form;
             listAffectedSequences(form, 3);
             return framed(form);
         }},
        // The transfer dialogs: the settings before an upload, with its warning, and the progress
        // of a download halfway through.
        {"TcomSelectFrm-Upload",
         [](TMainWindow &) {
             TcomSelectFrm form(nullptr, true);
             // Ethernet is chosen before the four address boxes are filled.
             form.radEthernet->click();
             form.IP1->setText("192");
             form.IP2->setText("168");
             form.IP3->setText("1");
             form.IP4->setText("20");
             return framed(form);
         }},
        {"TcomSelectFrm-Download", [](TMainWindow &) { TcomSelectFrm form(nullptr, false); return framed(form); }},
        {"TfrmProgress",
         [](TMainWindow &) {
             TfrmProgress form(nullptr);
             form.lblOperation->setText("Getting Test Procedures");
             form.transferProgress->setValue(72);
             return framed(form);
         }},
        // The longest status line of the tester transfers, which the dialog grows to show.
        {"TfrmProgress-TesterTable",
         [](TMainWindow &) {
             TfrmProgress form(nullptr);
             // postOperation is given the status text here, not lblOperation as in the view above.
             form.postOperation("Dowloading Proprietary Instruction Table");
             form.transferProgress->setValue(25);
             return framed(form);
         }},
        {"TAutoSeqEditFrame", [](TMainWindow &w) { return stepplanFrame(w, 0); }},
        {"TAutoSeqEditFrame-Testers", [](TMainWindow &w) { return stepplanFrame(w, 1); }},
        {"TsequenceEditor", [](TMainWindow &w) { return stepplanDialog(w, 0, "BtnIPEdit"); }},
        {"TseqTitleEditForm", [](TMainWindow &w) { return stepplanDialog(w, 1, "BtnUTSEdit"); }},
        {"TkvStringGrid", [](TMainWindow &) { return sampleGrid(); }},
        {"TReportloomFrame-Records", [](TMainWindow &) { return reportloomFrame(); }},
        {"TTestReportDisplayForm", [](TMainWindow &) { return reportViewer(false); }},
        {"TTestReportDisplayForm-Saved", [](TMainWindow &) { return reportViewer(true); }},
        {"TSaveProgressForm-Saving", [](TMainWindow &) { return saveProgress(true); }},
        {"TSaveProgressForm-Generating", [](TMainWindow &) { return saveProgress(false); }},
        {"Guardplan-IEC60601-Setup", [](TMainWindow &) { return guardplanPage(0, 0); }},
        {"Guardplan-AAMIES1-Setup", [](TMainWindow &) { return guardplanPage(1, 0); }},
        {"Guardplan-VDE0751-Setup", [](TMainWindow &) { return guardplanPage(2, 0); }},
        {"Guardplan-TR62353-Setup", [](TMainWindow &) { return guardplanPage(3, 0); }},
        {"Guardplan-IEC601BAT-Setup", [](TMainWindow &) { return guardplanPage(4, 0); }},
        {"Guardplan-AAMIBAT-Setup", [](TMainWindow &) { return guardplanPage(5, 0); }},
        {"Guardplan-VDEBAT-Setup", [](TMainWindow &) { return guardplanPage(6, 0); }},
        {"Guardplan-TR353BAT-Setup", [](TMainWindow &) { return guardplanPage(7, 0); }},
        {"Guardplan-IEC61010-Setup", [](TMainWindow &) { return guardplanPage(8, 0); }},
        {"Guardplan-IEC60601-AppliedParts", [](TMainWindow &) { return guardplanPage(0, 1); }},
        {"Guardplan-AAMIES1-AppliedParts", [](TMainWindow &) { return guardplanPage(1, 1); }},
        {"Guardplan-VDE0751-AppliedParts", [](TMainWindow &) { return guardplanPage(2, 1); }},
        {"Guardplan-TR62353-AppliedParts", [](TMainWindow &) { return guardplanPage(3, 1); }},
        {"Guardplan-IEC601BAT-AppliedParts", [](TMainWindow &) { return guardplanPage(4, 1); }},
        {"Guardplan-AAMIBAT-AppliedParts", [](TMainWindow &) { return guardplanPage(5, 1); }},
        {"TFrmSafetyTitleEditor", [](TMainWindow &) { return safetyTitleEditor(); }},
        {"TSafetyAutoFrame-List", [](TMainWindow &w) { return guardplanFrameWithList(w); }},
        {"TPrintSequence",
         [](TMainWindow &) {
             int choice = 0;
             // choice is declared before the form that gets its address, so it outlives the form.
             TPrintSequence form(nullptr, &choice);
             return framed(form);
         }},
        {"TecgAutoFrame", [](TMainWindow &w) { return cardioplanFrame(w); }},
        {"TfrmTitleEdit", [](TMainWindow &) { TfrmTitleEdit editor(nullptr, "WARD 4", "DEFIB CHECK"); return framed(editor); }},
        {"TfrmDuplicateWave", [](TMainWindow &) { TfrmDuplicateWave question(nullptr); return framed(question); }},
        {"TAssetbookFrame", [](TMainWindow &w) { return assetbookFrame(w); }},
        {"TfrmOptions-Assetbook", [](TMainWindow &w) { return assetbookDialog(w, [](QWidget &f) { f.findChild<QPushButton *>("btnOptions")->click(); }); }},
        {"TEquipRecImportOptions", [](TMainWindow &w) { return assetbookDialog(w, [](QWidget &f) { f.findChild<QPushButton *>("btnImport")->click(); }); }},
        {"TEquipRecImport", [](TMainWindow &w) { return assetbookImportMapping(w); }},
        {"TEquipRecPrint", [](TMainWindow &w) { return assetbookDialog(w, [](QWidget &f) { f.findChild<QPushButton *>("btnPrint")->click(); }); }},
        {"TEquipRecImportDup", [](TMainWindow &) { return importDuplicate(); }},
        {"TImportProgress-Running", [](TMainWindow &) { return importProgress(false); }},
        {"TImportProgress-Finished", [](TMainWindow &) { return importProgress(true); }},
        {"TfrmEqRecEditor", [](TMainWindow &w) { return assetbookDialog(w, [](QWidget &f) { auto *t = f.findChild<QTableView *>("tblEqRec"); emit t->doubleClicked(t->model()->index(2, 1)); }); }},
        {"TProcplanFrame", [](TMainWindow &w) { return procplanFrameShown(w, 1) ? framed(w) : QPixmap(); }},
        {"TsequenceEditor-Procplan", [](TMainWindow &w) { return procplanEditor(w); }},
        {"TDefiraAutoseqEditor", [](TMainWindow &w) { return defiraEditor(w, "tbEditAutoSeq", 0); }},
        {"TDefiraAutoseqEditor-ScrolledRight", [](TMainWindow &w) { return defiraEditor(w, "tbEditAutoSeq", -1); }},
        {"TDefiraTableEditor-Prompt", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 1); }},
        {"TDefiraTableEditor-Energy", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 8); }},
        {"TDefiraTableEditor-ChargeTime", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 9); }},
        {"TDefiraTableEditor-Cardioversion", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 10); }},
        {"TDefiraTableEditor-PacerPulse", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 11); }},
        {"TDefiraTableEditor-PacerLoad", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 12); }},
        {"TDefiraTableEditor-PacerRefractory", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 13); }},
        {"TDefiraTableEditor-PacerNoise", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 14); }},
        {"TDefiraTableEditor-PacerSensitivity", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 15); }},
        {"TDefiraTableEditor-AED", [](TMainWindow &w) { return defiraEditor(w, "tbEditTable", 16); }},
        {"TGenerateMup-Running", [](TMainWindow &) { return generateMup(false); }},
        {"TGenerateMup-Finished", [](TMainWindow &) { return generateMup(true); }},
        {"TLimitplanFrame-IEC60601", [](TMainWindow &w) { return limitplanFrame(w, 0, false); }},
        {"TLimitplanFrame-AAMI-ES1", [](TMainWindow &w) { return limitplanFrame(w, 1, false); }},
        {"TLimitplanFrame-VDE0751", [](TMainWindow &w) { return limitplanFrame(w, 2, false); }},
        {"TLimitplanFrame-IEC62353", [](TMainWindow &w) { return limitplanFrame(w, 3, false); }},
        {"TLimitplanFrame-IEC61010", [](TMainWindow &w) { return limitplanFrame(w, 4, false); }},
        {"TLimitplanFrame-PopupMenuEdit", [](TMainWindow &w) { return limitplanFrame(w, 0, true); }},
        {"TLimitplanFrame-IEC60601-End", [](TMainWindow &w) { return limitplanFrameEnd(w, 0); }},
        {"TLimitplanFrame-AAMI-ES1-End", [](TMainWindow &w) { return limitplanFrameEnd(w, 1); }},
        {"TPerfuvaAutoseqEditor", [](TMainWindow &) { return perfuvaAutoseqEditor(0); }},
        {"TPerfuvaAutoseqEditor-ElevenTests", [](TMainWindow &) { return perfuvaAutoseqEditor(11); }},
        {"TPerfuvaTableEditor-Rate", [](TMainWindow &) { return perfuvaTableEditor(1, false); }},
        {"TPerfuvaTableEditor-PCA", [](TMainWindow &) { return perfuvaTableEditor(3, false); }},
        {"TPerfuvaTableEditor-Occlusion", [](TMainWindow &) { return perfuvaTableEditor(4, false); }},
        {"TPerfuvaTableEditor-RateEditing", [](TMainWindow &) { return perfuvaTableEditor(1, true); }},
        {"TPerfuvaTableEditor-PCAEditing", [](TMainWindow &) { return perfuvaTableEditor(3, true); }},
        {"TPerfuvaTableEditor-OcclusionEditing", [](TMainWindow &) { return perfuvaTableEditor(4, true); }},
        {"TReroduviOptions", [](TMainWindow &) { return importbridgeView(0); }},
        {"TAutoConvertEditor", [](TMainWindow &) { return importbridgeView(1); }},
        {"TAutoConvertEditor-Mixed", [](TMainWindow &) { return importbridgeView(2); }},
        {"TImportbridgeFrame", [](TMainWindow &) { return importbridgeWindow(0); }},
        {"TReroduviForm", [](TMainWindow &) { return importbridgeWindow(1); }},
        {"TReroduviForm-Finished", [](TMainWindow &) { return importbridgeWindow(2); }},
        {"TSaturixAutoseqEditor-Automatic", [](TMainWindow &) { return saturixAutoseqEditor(false); }},
        {"TSaturixAutoseqEditor-Manual", [](TMainWindow &) { return saturixAutoseqEditor(true); }},
        {"TSaturixTableEditor-Simulation", [](TMainWindow &) { return saturixTableEditor(1); }},
        {"TSaturixTableEditor-SpO2Alarm", [](TMainWindow &) { return saturixTableEditor(2); }},
        {"TSaturixTableEditor-HeartRateAlarm-Editing", [](TMainWindow &) { return saturixTableEditor(3); }},
        {"TSaturixTableEditor-LowSignalAlarm", [](TMainWindow &) { return saturixTableEditor(4); }},
        {"TSaturixTableEditor-MotionArtifactAlarm", [](TMainWindow &) { return saturixTableEditor(5); }},
        {"TSaturixTableEditor-SensorElectrical", [](TMainWindow &) { return saturixTableEditor(6); }},
    };
}

// Copies every file under from, keeping its relative path, and stops at the first failed copy. A
// missing from copies nothing and returns true.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // For example, from/a/b.dat lands at to/a/b.dat.
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        // The parent folders are made first, since QFile::copy does not create them.
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy fails when the target exists, so a file that two sources both hold ends the
        // copy.
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// Copies the files of a folder that the target does not hold yet: the pulse oximeter data files
// may already have been copied into the program's Data folder by hand.
bool copyNewFiles(const QString &from, const QString &to)
{
    // Files already in the target are skipped rather than failing; subfolders are not copied.
    for (const QFileInfo &file : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::exists(to + "/" + file.fileName()) && !QFile::copy(file.filePath(), to + "/" + file.fileName()))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, since the platform plug-in is chosen when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("KV480pc");
    // A wrong argument count exits with 2, a copy failure with 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: kvscreenshots <output dir> <fixture dir> <program dir>\n");
        return 2;
    }
    // Made absolute before the chdir below, so relative arguments still name the folders they
    // named at start.
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString fixtures = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString programDir = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    QDir().mkpath(out);

    // Nothing may wait for a user: boxes answer OK, dialogs are drawn, not run.
    kv::setMessageBoxHandler([](const kv::MessageBoxCall &) { return static_cast<int>(kv::IDOK); });
    // Puts the cancel-only modal handler in place; views that set their own handler put this one
    // back.
    kv::setModalHandler([](QDialog &) { return static_cast<int>(kv::mrCancel); });

    // The temporary dir and everything copied into it are removed when work goes out of scope at
    // the end of main.
    QTemporaryDir work;
    // Since copyTree never overwrites, a file held by two of these sources fails the copy and ends
    // the program with 1. Only the Saturixplan files skip ones already present.
    if (!copyTree(fixtures, work.path()) || !copyTree(programDir + "/Data", work.path() + "/Data") ||
        !copyTree(fixtures + "/../../editor/Data", work.path() + "/Data") ||
        !copyTree(fixtures + "/../../Reportloom", work.path() + "/ReportloomFixtures") ||
        !copyTree(fixtures + "/../../Importbridge/Catalogue/Data", work.path() + "/ImportbridgeCatalogue/Data") ||
        !copyTree(fixtures + "/../../Importbridge/Reroduvi32", work.path() + "/ImportbridgeCatalogue/Reroduvi32") ||
        !copyTree(fixtures + "/../../ImportbridgeExport", work.path() + "/ImportbridgeExportFixtures") ||
        !copyNewFiles(fixtures + "/../../Saturixplan/Data", work.path() + "/Data")) {
        std::fprintf(stderr, "kvscreenshots: could not copy the fixture data\n");
        return 1;
    }
    // The plug-ins are linked rather than copied, so the main window loads the built ones.
    QFile::link(programDir + "/Plugins", work.path() + "/Plugins");
    // Relative paths used by the views, such as Data/ and ReportloomFixtures/, resolve against the
    // copy from here on.
    if (::chdir(work.path().toLocal8Bit().constData()) != 0)
        return 1;
    // Both the working dir and kv's program dir point at the copy before the main window is built.
    kv::setProgramDir(work.path().toStdString());

    // The main window is built only once the copy is in place, and all the views below use this
    // one window.
    TMainWindow window;
    int failures = 0;
    // The home screen as a start without loader errors leaves it, drawn before the log below fills.
    const QString homeScreen = out + "/MainWindow-HomeScreen.png";
    // The home screen is drawn before the reportError calls below add their lines.
    if (!framed(window).save(homeScreen)) {
        std::fprintf(stderr, "kvscreenshots: could not write %s\n", qPrintable(homeScreen));
        ++failures;
    }
    // Three error lines and the status panel text leave the main window in the state the later
    // views show.
    reportError("Could not load Module .\\Plugins\\Example.so");
    reportError("If this error has appeared more than once,");
    reportError("please contact your sales and support representitive.");
    window.panel(0)->setText("Loader Error <Double Click For Details>");
    for (const View &view : views()) {
        const QString file = out + "/" + view.name + ".png";
        // A failed save is counted and its name is not printed, so the printed names are exactly
        // the files written.
        if (!view.draw(window).save(file)) {
            std::fprintf(stderr, "kvscreenshots: could not write %s\n", qPrintable(file));
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(file));
    }
    // Every loaded plug-in's working frame, shown through its home-screen button.
    for (QPushButton *button : window.frmHome->findChildren<QPushButton *>()) {
        // Buttons without a frame are not plug-in buttons and are skipped.
        Tkv480Frame *frame = TfrHome::frameOf(button);
        if (!frame)
            continue;
        button->click();
        // For example, Test Procedure\nEditor becomes Plugin-TestProcedureEditor.png.
        const QString file = out + "/Plugin-" + button->text().replace('\n', ' ').remove(' ') + ".png";
        if (!framed(window).save(file)) {
            std::fprintf(stderr, "kvscreenshots: could not write %s\n", qPrintable(file));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(file));
        }
        // The frame is hidden and the home screen shown again, so the next button is clicked from
        // the home screen.
        frame->hide();
        window.frmHome->show();
    }
    window.close();
    // Exits with 1 if any picture could not be written, else 0.
    return failures == 0 ? 0 : 1;
}
