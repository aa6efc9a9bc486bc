/*
 * Records printing into pages instead of sending it anywhere. One job runs at a time: BeginDoc
 * opens the first page, NewPage appends more, and EndDoc or Abort close the job. Each canvas call
 * appends its text, line or rectangle to the last page through page(), which throws outside a job.
 * install makes a new recorder the current printer, and the guard restores the previous one.
 */
#include "tests/support/RecordingPrinter.h"

#include <QPrinter>
#include <stdexcept>

namespace kvtest {

class RecordingPrinter::RecordingCanvas : public kv::PrinterCanvas {
public:
    explicit RecordingCanvas(RecordingPrinter &printer) : printer_(printer) {}

    void TextOut(int x, int y, std::string_view text) override
    {
        // The pen moves to the end of the text, so a following LineTo starts there. Example: at
        // Size 12 the height is 100 and a character is 50 wide, so "abc" at x=10 leaves the pen at
        // 160.
        printer_.page().texts.push_back({x, y, std::string(text), Font});
        penX_ = x + TextWidth(text);
        penY_ = y;
    }

    void TextRect(int left, int top, int right, int bottom, int x, int y, std::string_view text) override
    {
        // TextRect records its clip box and leaves the pen where it was.
        Text t{x, y, std::string(text), Font};
        t.clipped = true;
        t.clipLeft = left;
        t.clipTop = top;
        t.clipRight = right;
        t.clipBottom = bottom;
        printer_.page().texts.push_back(std::move(t));
    }

    int TextWidth(std::string_view text) override
    {
        // Integer division per character: at Size 10 the height is 83 and a character is 41 wide.
        return static_cast<int>(text.size()) * (textHeight(Font.Size) / 2);
    }

    int TextHeight(std::string_view) override { return textHeight(Font.Size); }

    void LineTo(int x, int y) override
    {
        // The line starts from wherever the last TextOut or LineTo left the pen.
        printer_.page().lines.push_back({penX_, penY_, x, y});
        penX_ = x;
        penY_ = y;
    }

    void Rectangle(int left, int top, int right, int bottom) override
    {
        printer_.page().rectangles.push_back({left, top, right, bottom});
    }

private:
    RecordingPrinter &printer_;
};

RecordingPrinter::RecordingPrinter(int pageWidth, int pageHeight)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), canvas_(std::make_unique<RecordingCanvas>(*this))
{
    // Never a system printer, so that no machine's printers change what a test sees.
    qPrinter().setOutputFormat(QPrinter::PdfFormat);
}

RecordingPrinter::Installed::~Installed()
{
    // The printer handed back here is the recording one, and it is dropped, so references from
    // printer() must not outlive the guard.
    kv::setCurrentPrinter(std::move(previous_));
}

std::unique_ptr<RecordingPrinter::Installed> RecordingPrinter::install(int pageWidth, int pageHeight)
{
    auto printer = std::make_unique<RecordingPrinter>(pageWidth, pageHeight);
    // The raw pointer is taken before the move, because the current-printer slot owns the printer
    // afterwards.
    RecordingPrinter *raw = printer.get();
    auto previous = kv::setCurrentPrinter(std::move(printer));
    return std::make_unique<Installed>(raw, std::move(previous));
}

void RecordingPrinter::BeginDoc()
{
    if (printing_)
        throw std::runtime_error("a print job is already running");
    // failBeginDoc is never reset here, so every BeginDoc throws until the test clears it, and
    // nothing is counted.
    if (failBeginDoc)
        throw std::runtime_error("the printer is not ready");
    ++jobsBegun_;
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    // Earlier jobs' pages stay, so pages() spans all jobs in order.
    pages_.emplace_back();
}

void RecordingPrinter::NewPage()
{
    if (!printing_)
        throw std::runtime_error("no print job is running");
    ++pageNumber_;
    pages_.emplace_back();
}

void RecordingPrinter::EndDoc()
{
    // EndDoc outside a job is ignored and not counted.
    if (!printing_)
        return;
    printing_ = false;
    ++jobsEnded_;
}

void RecordingPrinter::Abort()
{
    // Only a running job counts as aborted, but every call stops printing; pages already drawn
    // stay recorded.
    if (printing_)
        ++jobsAborted_;
    printing_ = false;
    aborted_ = true;
}

kv::PrinterCanvas &RecordingPrinter::Canvas()
{
    return *canvas_;
}

RecordingPrinter::Page &RecordingPrinter::page()
{
    if (!printing_ || pages_.empty())
        throw std::runtime_error("drawing outside a print job");
    return pages_.back();
}

std::vector<std::string> RecordingPrinter::allTexts() const
{
    std::vector<std::string> texts;
    for (const Page &p : pages_)
        for (const Text &t : p.texts)
            texts.push_back(t.text);
    return texts;
}

} // namespace kvtest
