/*
 * Keeps the run's error lines in a read-only, unwrapped text box and lets the user print, save,
 * copy or clear them. reportError and addError append lines and raise hostInfo.errorFlag; each
 * button acts on the box's current text, with printing going through the platform printer and
 * saving through an atomic file writer. Saving refuses any folder that isRestrictedDirectory
 * matches against hostPaths.restrictedDirectories, comparing both the path as typed and where its
 * links really lead.
 */
#include "Host/TerrorForm.h"

#include "Host/HostRecords.h"
#include "Platform/AnsiText.h"
#include "Platform/Clipboard.h"
#include "Platform/DialogFolder.h"
#include "Platform/LogFile.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Printer.h"
#include "Platform/SafeFileWriter.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

TerrorForm *errorForm = nullptr;

namespace {

// Any line with capitals, descenders and punctuation measures the printed line height.
const char *const kSampleLine =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?'\"()[]{}-_/\\|@#$%&*+=<>~";
// Left and top offset of every printed line, and also the least room that must remain below the
// pen before a new page starts, in printer units.
constexpr int kPrintMargin = 200;

std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every button shares the bottom row: 75 wide, 33 high, with its top at 328, just under the
// 321-high list; callers space them 80 apart starting from 8.
QPushButton *makeButton(QWidget *parent, const char *name, const char *caption, int left)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 328, 75, 33);
    return button;
}

} // namespace

TerrorForm::TerrorForm(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("errorForm");
    setWindowTitle(" Error Log");
    setFixedSize(409, 366);
    setFont(QFont("MS Sans Serif"));

    btnPrint = makeButton(this, "btnPrint", "Print", 8);
    btnSave = makeButton(this, "btnSave", "Save", 88);
    btnCopy = makeButton(this, "btnCopy", "", 168);
    btnClear = makeButton(this, "btnClear", "Clear", 248);
    btnClose = makeButton(this, "btnClose", "Close", 328);
    btnCopy->setText("Copy to\nClipboard");

    // Kept as a member and reused by btnSaveClick for every save.
    errSave = new QFileDialog(this);
    errSave->setObjectName("errSave");
    errSave->setOption(QFileDialog::DontUseNativeDialog);
    errSave->setAcceptMode(QFileDialog::AcceptSave);
    errSave->setDefaultSuffix("log");
    errSave->setDirectory(kv::dialogStartFolder(QString()));
    errSave->selectFile("KV480pc Error Log");

    errList = new QPlainTextEdit(this);
    errList->setObjectName("errList");
    errList->setGeometry(0, 0, 409, 321);
    errList->setReadOnly(true);
    errList->setLineWrapMode(QPlainTextEdit::NoWrap);
    errList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    errList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(btnPrint, &QPushButton::clicked, this, &TerrorForm::btnPrintClick);
    connect(btnSave, &QPushButton::clicked, this, &TerrorForm::btnSaveClick);
    connect(btnCopy, &QPushButton::clicked, this, &TerrorForm::btnCopyClick);
    connect(btnClear, &QPushButton::clicked, this, &TerrorForm::btnClearClick);
    connect(btnClose, &QPushButton::clicked, this, &TerrorForm::btnCloseClick);
}

// Any text, even an empty one, marks that an error happened; a null pointer is logged as an empty
// line. The returned index counts from zero.
int TerrorForm::addError(const char *text)
{
    hostInfo.errorFlag = 1;
    errList->appendPlainText(kv::fromAnsi(text ? text : ""));
    return errList->document()->blockCount() - 1;
}

void TerrorForm::btnPrintClick()
{
    // Cancel in the print dialog means the user does not want the printout.
    if (!kv::showPrintDialog(this))
        return;
    kv::showPrinterSetupDialog(this);
    printLog();
}

// Prints the title in 14-point Arial, then every log line in 10-point Arial under a page header.
// Each line moves the pen down by lineHeight plus 20, where lineHeight is the sample line's height
// plus 10; a sample 40 high gives lineHeight 50 and a step of 70. When fewer than 200 units remain
// below the pen after a line, a new page begins with the pen back at 200 and a fresh header.
void TerrorForm::printLog()
{
    kv::Printer &printer = kv::currentPrinter();
    try {
        kv::PrinterCanvas &canvas = printer.Canvas();
        int position = kPrintMargin;
        int lineHeight = 0;
        // The rectangle is exactly as wide as the text and one line step high, with the text
        // starting at its top-left corner.
        const auto printLine = [&](const std::string &text) {
            const int right = kPrintMargin + canvas.TextWidth(text);
            const int bottom = position + lineHeight + 20;
            canvas.TextRect(kPrintMargin, position, right, bottom, kPrintMargin, position, text);
            position += lineHeight + 20;
        };
        int page = 1;
        // Writes "(Page n)" followed by an empty line; 30 characters hold any int page number.
        const auto printPageHeader = [&] {
            char header[30];
            std::snprintf(header, sizeof header, "(Page %d)", page);
            printLine(header);
            printLine("");
        };

        printer.Title = "KV480pc Error Log";
        printer.BeginDoc();
        canvas.Font = kv::PrintFont{"Arial", 14, 0};
        lineHeight = canvas.TextHeight(kSampleLine) + 10;
        printLine("KV480pc Error Log");

        canvas.Font = kv::PrintFont{"Arial", 10, 0};
        lineHeight = canvas.TextHeight(kSampleLine) + 10;
        printPageHeader();
        for (QTextBlock block = errList->document()->begin(); block.isValid(); block = block.next()) {
            printLine(kv::toAnsi(block.text()));
            if (printer.PageHeight() - position < kPrintMargin) {
                position = kPrintMargin;
                printer.NewPage();
                ++page;
                printPageHeader();
            }
        }
        printer.EndDoc();
    } catch (...) {
        kv::messageBox("An error occurred while printing.\rPrinting operation has been cancelled.", "Printer Error",
                       kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
        printer.Abort();
    }
}

// The save dialog is shown again only when the chosen folder is restricted; cancelling returns at
// once, and any other failure, whether thrown or returned by saveLog, shows one error and ends
// without asking again.
void TerrorForm::btnSaveClick()
{
    for (;;) {
        if (kv::showModal(*errSave) != kv::mrOk || errSave->selectedFiles().isEmpty())
            return;
        const QString fileName = errSave->selectedFiles().constFirst();
        try {
            if (isRestrictedDirectory(kv::toAnsi(fileName).c_str(), hostPaths.restrictedDirectories)) {
                kv::messageBox("You have attempted to save the file to restricted directory.\r"
                               "Please select another directory to save the file to.",
                               "Saving Error", kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
                continue;
            }
            if (saveLog(fileName))
                return;
        } catch (...) {
        }
        kv::messageBox("An error occurred while saving the file.\rPlease attempt to re-save.", "Save Error",
                       kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
        return;
    }
}

bool TerrorForm::saveLog(const QString &fileName)
{
    std::string text;
    // An empty document still has one empty block, so without this check an empty log would be
    // written as a single CR LF instead of an empty file.
    if (!errList->document()->isEmpty()) {
        for (QTextBlock block = errList->document()->begin(); block.isValid(); block = block.next()) {
            // Written in text mode: CR LF after every line.
            text += kv::toAnsi(block.text()).c_str();
            text += "\r\n";
        }
    }
    // A save that fails keeps the file that was there before whole.
    return kv::writeFileAtomically(fileName.toLocal8Bit().toStdString(), text);
}

void TerrorForm::btnCopyClick()
{
    // Clipboard failures are swallowed; the focus moves to Close only when there was text to copy.
    try {
        if (!errList->document()->isEmpty()) {
            errList->selectAll();
            kv::setClipboardText(kv::toAnsi(errList->toPlainText()));
        }
    } catch (...) {
    }
    if (!errList->document()->isEmpty())
        btnClose->setFocus();
}

void TerrorForm::btnCloseClick()
{
    close();
}

void TerrorForm::btnClearClick()
{
    errList->clear();
}

int32_t reportError(const char *text)
{
    // -1 means the error window does not exist; otherwise the result is the line's index from
    // addError.
    if (!errorForm)
        return -1;
    return errorForm->addError(text);
}

int logInitError(const char *text)
{
    return kv::appendLogLine("initerr.log", text);
}

namespace {

// The path with every link resolved as far as it exists; a part that does not exist yet is kept as
// written. A link at the end is followed even when its target does not exist yet, since saving
// through it would create that target.
std::string resolvedPath(const std::string &path)
{
    namespace fs = std::filesystem;
    // Filesystem errors land in this code instead of throwing; each step checks it, and a failure
    // ends in the path as given.
    std::error_code failed;
    fs::path at = path;
    // Follows a chain of links by hand so that a final link whose target is missing still leads
    // somewhere; the 40-hop cap stops a cycle of links from looping forever. A relative target
    // counts from the link's own folder, so /a/b pointing to ../c gives /a/../c.
    for (int hops = 0; hops < 40 && fs::is_symlink(at, failed); ++hops) {
        const fs::path target = fs::read_symlink(at, failed);
        if (failed)
            break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    // Normalises whatever remains; if that fails, the caller gets the path exactly as given.
    const fs::path resolved = fs::weakly_canonical(at, failed);
    return failed ? path : resolved.string();
}

// Makes a resolved restricted entry match only whole folder names: /usr/lib/ is not found in
// /usr/library/, while /usr/lib would be.
std::string withTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

int isRestrictedDirectory(const char *path, char *const *directories)
{
    if (!path || !directories)
        throw std::invalid_argument("isRestrictedDirectory: null argument");
    const std::string full(path);
    const size_t slash = full.find_last_of('/');
    if (slash == std::string::npos)
        return 0; // a bare name has no directory part
    // Both the directory as written and where it really leads: /bin, /sbin and /lib are links into
    // /usr, and a link may lead into the program's own folder, or the file itself may be a link.
    const std::string written = lowerCase(full.substr(0, slash + 1));
    const std::string resolvedFile = resolvedPath(full);
    // When the resolved path has no slash, npos plus one wraps to 0 and the directory part is
    // empty, so no entry can match it.
    const std::string resolved = lowerCase(resolvedFile.substr(0, resolvedFile.find_last_of('/') + 1));
    for (char *const *entry = directories; *entry; ++entry) {
        const std::string restricted = lowerCase(*entry);
        // An empty entry would be found in every path, so it is skipped.
        if (restricted.empty())
            continue;
        const std::string restrictedResolved = lowerCase(withTrailingSlash(resolvedPath(*entry)));
        // The entry as written is looked for in both forms of the directory, and the entry's own
        // resolved form in the resolved directory; a hit in any one of the three is enough.
        if (written.find(restricted) != std::string::npos || resolved.find(restricted) != std::string::npos
            || resolved.find(restrictedResolved) != std::string::npos)
            return 1;
    }
    return 0;
}
