/*
 * Implements the printer interface over QPrinter: QtPrinter owns a QPainter and a QtCanvas that
 * draws with it onto the base class's QPrinter, which is created on first use. A job runs
 * BeginDoc, then drawing on Canvas() with NewPage between pages, then EndDoc or Abort. When output
 * is PDF with no file name, BeginDoc first asks the user for a file. One process-wide slot,
 * guarded by a mutex, holds the current printer and creates a QPrinter backend when it is empty;
 * the print and set-up dialogs edit that printer's QPrinter.
 */
#include "Platform/Printer.h"

#include "Platform/AnsiText.h"
#include "Platform/DialogFolder.h"
#include "Platform/Modal.h"

#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <mutex>
#include <stdexcept>

namespace kv {
namespace {

// The resolution of the printers the program was laid out for; every position it prints is in these
// units.
constexpr int kPrinterDpi = 600;

// A machine without printers prints to PDF. With no file chosen yet (the print dialog was not shown),
// the user names the file for this job; an empty name means the job is cancelled.
QString askForPdfFile()
{
    QFileDialog dialog(nullptr, "Print To File", dialogStartFolder(QString()), "PDF files (*.pdf)");
    dialog.setObjectName("PrintToFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("pdf");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Cancelling, or accepting with no file selected, gives an empty name, which BeginDoc treats
    // as a cancelled job.
    if (showModal(dialog) != mrOk || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QFont qtFont(const PrintFont &font)
{
    QFont f(QString::fromStdString(font.Name));
    // A size of zero or less falls back to 10 points, so a font with no size set still measures
    // and prints.
    f.setPointSize(font.Size > 0 ? font.Size : 10);
    // Each FontStyle bit sets its own flag, e.g. Style 5 (fsBold | fsUnderline) gives bold,
    // underlined text.
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    return f;
}

class QtCanvas : public PrinterCanvas {
public:
    QtCanvas(QPainter &painter, QPrinter &device) : painter_(painter), device_(device) {}

    // (x, y) is the text's top-left corner; afterwards the pen sits at the end of the text, so a
    // following LineTo starts there.
    void TextOut(int x, int y, std::string_view text) override
    {
        painter_.setFont(qtFont(Font));
        const QString s = fromAnsi(text);
        // Metrics are taken against the printer, so widths and heights come in its 600-per-inch
        // units, not screen pixels.
        const QFontMetrics fm(painter_.font(), &device_);
        painter_.drawText(QRect(x, y, fm.horizontalAdvance(s) + 1, fm.height()),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
        penX_ = x + fm.horizontalAdvance(s);
        penY_ = y;
    }

    void TextRect(int left, int top, int right, int bottom, int x, int y, std::string_view text) override
    {
        // save/restore keeps the clip to this one text, so later drawing is not clipped.
        painter_.save();
        // A QRect built from two points includes both corners, so right - 1 and bottom - 1 make
        // right and bottom exclusive: 0,0,100,50 covers 100 by 50 units.
        painter_.setClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
        TextOut(x, y, text);
        painter_.restore();
    }

    int TextWidth(std::string_view text) override
    {
        return QFontMetrics(qtFont(Font), &device_).horizontalAdvance(fromAnsi(text));
    }

    // The height is the font's line height, whatever the text.
    int TextHeight(std::string_view) override { return QFontMetrics(qtFont(Font), &device_).height(); }

    void LineTo(int x, int y) override
    {
        // The pen is rebuilt on each call from PenWidth, because callers may change PenWidth
        // between calls.
        painter_.setPen(QPen(Qt::black, PenWidth));
        painter_.drawLine(penX_, penY_, x, y);
        penX_ = x;
        penY_ = y;
    }

    void Rectangle(int left, int top, int right, int bottom) override
    {
        painter_.setPen(QPen(Qt::black, PenWidth));
        // The white brush fills the rectangle, hiding anything drawn beneath it.
        painter_.setBrush(Qt::white);
        painter_.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }

private:
    QPainter &painter_;
    QPrinter &device_;
};

class QtPrinter : public Printer {
public:
    // painter_ is declared before canvas_, so it exists when canvas_ takes its reference. A file
    // given here is never cleared, because fileAskedFor_ stays false.
    explicit QtPrinter(const std::string &pdfFile) : canvas_(painter_, qPrinter())
    {
        if (!pdfFile.empty()) {
            qPrinter().setOutputFormat(QPrinter::PdfFormat);
            qPrinter().setOutputFileName(QString::fromStdString(pdfFile));
        }
    }

    void BeginDoc() override
    {
        // A second BeginDoc before EndDoc or Abort is refused, so the painter is never begun
        // twice.
        if (printing_)
            throw std::runtime_error("a print job is already running");
        qPrinter().setDocName(fromAnsi(Title));
        // A file asked for here is marked, so that forgetAskedFile clears it when the job ends.
        if (qPrinter().outputFormat() == QPrinter::PdfFormat && qPrinter().outputFileName().isEmpty()) {
            const QString file = askForPdfFile();
            if (file.isEmpty())
                throw std::runtime_error("no file was chosen to print to");
            qPrinter().setOutputFileName(file);
            fileAskedFor_ = true;
        }
        // If the painter cannot begin, the asked-for name is dropped so the next job asks again,
        // and printing_ stays false.
        if (!painter_.begin(&qPrinter())) {
            forgetAskedFile();
            throw std::runtime_error("the printer could not start the print job");
        }
        printing_ = true;
        aborted_ = false;
        // Page numbering restarts with each job and aborted_ is cleared.
        pageNumber_ = 1;
    }

    void NewPage() override
    {
        if (!printing_)
            throw std::runtime_error("no print job is running");
        // When the printer refuses a new page, pageNumber_ stays on the current page.
        if (!qPrinter().newPage())
            throw std::runtime_error("the printer could not start a new page");
        ++pageNumber_;
    }

    void EndDoc() override
    {
        // Without a running job EndDoc does nothing, so calling it after Abort has no effect.
        if (!printing_)
            return;
        painter_.end();
        printing_ = false;
        forgetAskedFile();
    }

    void Abort() override
    {
        // Only a running job is aborted on the device, but Aborted() reports true after any call.
        if (printing_) {
            qPrinter().abort();
            painter_.end();
        }
        printing_ = false;
        aborted_ = true;
        forgetAskedFile();
    }

    PrinterCanvas &Canvas() override { return canvas_; }
    // qPrinter() is not const because it may create the QPrinter, hence the const_cast.
    int PageWidth() const override { return const_cast<QtPrinter *>(this)->qPrinter().width(); }
    int PageHeight() const override { return const_cast<QtPrinter *>(this)->qPrinter().height(); }

private:
    // A file asked for is this job's only: the next job asks again rather than overwrite it.
    void forgetAskedFile()
    {
        // Only a name asked for by BeginDoc is cleared; a file given to makeQtPrinter stays.
        if (fileAskedFor_)
            qPrinter().setOutputFileName(QString());
        fileAskedFor_ = false;
    }

    QPainter painter_;
    QtCanvas canvas_;
    bool fileAskedFor_ = false;
};

std::mutex printerMutex;
std::unique_ptr<Printer> &printerSlot()
{
    static std::unique_ptr<Printer> printer;
    return printer;
}

} // namespace

PrinterCanvas::~PrinterCanvas() = default;

void PrinterCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

Printer::Printer() = default;
Printer::~Printer() = default;

QPrinter &Printer::qPrinter()
{
    if (!qPrinter_) {
        // HighResolution is then pinned to 600 dpi, so every coordinate the program prints is in
        // 600-per-inch units.
        qPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qPrinter_->setResolution(kPrinterDpi);
    }
    return *qPrinter_;
}

Printer &currentPrinter()
{
    std::lock_guard lock(printerMutex);
    auto &slot = printerSlot();
    // The slot is empty on first use or after setCurrentPrinter(nullptr); both get a QPrinter
    // backend with no output file.
    if (!slot)
        slot = makeQtPrinter();
    return *slot;
}

std::unique_ptr<Printer> setCurrentPrinter(std::unique_ptr<Printer> printer)
{
    std::lock_guard lock(printerMutex);
    // The previous printer leaves the slot before the new one is installed, and the caller
    // receives ownership of it.
    std::unique_ptr<Printer> previous = std::move(printerSlot());
    printerSlot() = std::move(printer);
    return previous;
}

std::unique_ptr<Printer> makeQtPrinter(const std::string &pdfFile)
{
    return std::make_unique<QtPrinter>(pdfFile);
}

bool showPrintDialog(QWidget *parent)
{
    // The dialog edits the current printer's QPrinter in place, so the choices carry over to later
    // jobs.
    QPrintDialog dialog(&currentPrinter().qPrinter(), parent);
    return showModal(dialog) == mrOk;
}

bool showPrinterSetupDialog(QWidget *parent)
{
    QPrinter &printer = currentPrinter().qPrinter();
    // A PDF file (also what a machine without printers prints to) has no printer to set up.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return true;
    QPageSetupDialog dialog(&printer, parent);
    return showModal(dialog) == mrOk;
}

} // namespace kv
