#pragma once
// The pulse oximeter data files "Data\SaturixVero*.dat": one file per analyzer firmware, one pulse
// oximeter per line as a comma text of three fields - make, model and the code the set-up
// instruction sends. A file whose name carries the digits "12" (characters 14 and 15) serves
// firmware versions 1.0, 1.1 and 1.2; any other two digits name the one version they spell.
//
// A line is split as a comma text: commas or blanks separate fields, blanks around separators are
// skipped, double quotes group a field that holds blanks or commas, and a doubled quote inside them
// is one quote. Lines that do not split into exactly three fields are skipped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextLineReader;

// The fields of one comma text; a NUL ends the text.
std::vector<std::string> splitCommaText(std::string_view text);
// The fields joined into a comma text that splits back into them: each in double quotes, inner
// quotes doubled, separated by commas.
std::string joinCommaText(const std::vector<std::string> &fields);

// One item of the firmware list and the data file (index into the sorted names) it stands for.
struct FirmwareItem {
    std::string text;
    std::size_t file = 0;
};

// The data file names of a folder listing, in case-insensitive name order.
std::vector<std::string> sortedFirmwareFiles(std::vector<std::string> names);
// The firmware items of the sorted names, in order: three for "12", one for any other pair; a name
// too short to carry the digits gives none.
std::vector<FirmwareItem> firmwareItems(const std::vector<std::string> &sortedNames);

// One pulse oximeter of a data file: make and model trimmed, code as split.
struct PulseOxModel {
    std::string make;
    std::string model;
    std::string code;
    // "make - model", as the list shows it.
    std::string itemText() const { return make + " - " + model; }
};

// The pulse oximeters of a data file, in line order; lines end at CR LF, LF or CR. A file has no
// largest size: it is read line by line to its end, and only a run of more than
// TextLineReader::LongestLine characters without a line end (no text, but what a sparse file holds)
// ends it early, the models before it kept. A file that cannot be opened (anything but a regular
// file) or read lists no model.
std::vector<PulseOxModel> readPulseOxFile(const std::string &path);
// The same from lines being read.
std::vector<PulseOxModel> readPulseOxModels(TextLineReader &lines);
