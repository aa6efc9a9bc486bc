#pragma once
// A printer that keeps what was printed: the pages, each with its text runs, lines and rectangles at
// their positions and with the font they were drawn in. Install it for a test with
// RecordingPrinter::install(), which returns a guard that puts the previous printer back:
//     auto installed = kvtest::RecordingPrinter::install();
//     kvtest::RecordingPrinter &printer = installed->printer();
//
// Text metrics are fixed and simple so that tests can compute positions: a text is
// Size * 25 / 3 device units high (a point at 600 units per inch, rounded down) and each character
// is half as wide as the text is high.

#include "Platform/Printer.h"

#include <memory>
#include <string>
#include <vector>

namespace kvtest {

class RecordingPrinter : public kv::Printer {
public:
    struct Text {
        int x = 0;
        int y = 0;
        std::string text;
        kv::PrintFont font;
        bool clipped = false; // drawn through TextRect
        int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    };
    struct Line {
        int x1, y1, x2, y2;
    };
    struct Page {
        std::vector<Text> texts;
        std::vector<Line> lines;
        std::vector<Line> rectangles; // left, top, right, bottom
    };

    RecordingPrinter(int pageWidth = 4800, int pageHeight = 6600);

    // Makes a new recording printer the current printer for the life of the returned guard.
    class Installed {
    public:
        explicit Installed(RecordingPrinter *printer, std::unique_ptr<kv::Printer> previous)
            : printer_(printer), previous_(std::move(previous)) {}
        ~Installed();
        Installed(const Installed &) = delete;
        Installed &operator=(const Installed &) = delete;
        RecordingPrinter &printer() const { return *printer_; }

    private:
        RecordingPrinter *printer_;
        std::unique_ptr<kv::Printer> previous_;
    };
    static std::unique_ptr<Installed> install(int pageWidth = 4800, int pageHeight = 6600);

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    kv::PrinterCanvas &Canvas() override;
    int PageWidth() const override { return pageWidth_; }
    int PageHeight() const override { return pageHeight_; }

    // Every page of every job, in order.
    const std::vector<Page> &pages() const { return pages_; }
    // The texts of all pages, in drawing order.
    std::vector<std::string> allTexts() const;
    int jobsBegun() const { return jobsBegun_; }
    int jobsEnded() const { return jobsEnded_; }
    int jobsAborted() const { return jobsAborted_; }
    // Make the next BeginDoc throw, as a printer that is not ready does.
    bool failBeginDoc = false;

    static int textHeight(int pointSize) { return pointSize * 25 / 3; }

private:
    class RecordingCanvas;
    Page &page();

    int pageWidth_;
    int pageHeight_;
    std::vector<Page> pages_;
    std::unique_ptr<RecordingCanvas> canvas_;
    int jobsBegun_ = 0;
    int jobsEnded_ = 0;
    int jobsAborted_ = 0;
};

} // namespace kvtest
