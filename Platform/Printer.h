#pragma once
// The printer, shaped after the class library's TPrinter: BeginDoc, NewPage, EndDoc and Abort around
// drawing on a canvas in device units (600 per inch on the real printer). The program prints on the
// current printer, which is a QPrinter (a real printer or a PDF file) unless a test installs a
// recording printer (tests/support/RecordingPrinter.h).
//
// Texts are Windows-1252 bytes, as everywhere in the system.

#include "Platform/Export.h"

#include <memory>
#include <string>
#include <string_view>

class QPrinter;
class QWidget;

namespace kv {

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct PrintFont {
    std::string Name = "Arial";
    int Size = 10;        // points
    unsigned Style = 0;   // FontStyle bits

    bool operator==(const PrintFont &) const = default;
};

class KV_EXPORT PrinterCanvas {
public:
    virtual ~PrinterCanvas();

    // Set before drawing, as with Canvas->Font.
    PrintFont Font;
    int PenWidth = 1;

    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Draws text at (x, y) clipped to the rectangle.
    virtual void TextRect(int left, int top, int right, int bottom, int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;
    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;

protected:
    int penX_ = 0;
    int penY_ = 0;
};

class KV_EXPORT Printer {
public:
    virtual ~Printer();

    std::string Title;  // the print job's name

    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Ends the job without finishing it.
    virtual void Abort() = 0;

    virtual PrinterCanvas &Canvas() = 0;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    // 1 on the first page of a job.
    int PageNumber() const { return pageNumber_; }

    // The QPrinter the print and page set-up dialogs work on.
    QPrinter &qPrinter();

protected:
    Printer();
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;

private:
    std::unique_ptr<QPrinter> qPrinter_;
};

// The printer the program prints on. Created on first use as a QPrinter backend.
KV_EXPORT Printer &currentPrinter();
// Replaces the current printer and returns the previous one; nullptr restores the QPrinter backend.
KV_EXPORT std::unique_ptr<Printer> setCurrentPrinter(std::unique_ptr<Printer> printer);

// A printer over QPrinter. With an output file it writes PDF instead of printing. Where it prints PDF
// without a file (a machine without printers, the print dialog not shown), each job asks for its file
// ("PrintToFileDialog", a QFileDialog through showModal); cancelling it fails BeginDoc.
KV_EXPORT std::unique_ptr<Printer> makeQtPrinter(const std::string &pdfFile = {});

// The print dialog and the printer set-up dialog on the current printer, shown through showModal so
// that tests can script them ("QPrintDialog", "QPageSetupDialog"). Return true on OK. The set-up
// dialog is shown only for a system printer: a PDF file has nothing to set up (true at once), and the
// recording printer of the tests writes PDF.
KV_EXPORT bool showPrintDialog(QWidget *parent = nullptr);
KV_EXPORT bool showPrinterSetupDialog(QWidget *parent = nullptr);

} // namespace kv
