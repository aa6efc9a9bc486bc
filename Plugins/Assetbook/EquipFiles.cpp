#include "Plugins/Assetbook/EquipFiles.h"

#include "INSTR/TextLineReader.h"
#include "Platform/DataFileReader.h"
#include "Platform/FileSetWriter.h"
#include "Plugins/Assetbook/EquipImportNote.h"

#include <boost/spirit/home/x3.hpp>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace x3 = boost::spirit::x3;

namespace {

// Line ends may stand before every token and inside a quoted text; they are never part of it.
const auto lineEnds = x3::omit[*x3::char_("\r\n")];
const auto procedureNumber = x3::uint_parser<std::uint32_t, 10, 1, -1>();
const auto restOfLine = x3::omit[*x3::char_];

// Line ends, then a double quote, any run of other characters (line ends among them skipped), and
// the closing double quote. The run is found with one search rather than character by character:
// a list file holds some 330 characters a record. The text is a view into the line, or into scratch
// when line ends had to be taken out of it.
bool parseQuoted(std::string_view::const_iterator &first, std::string_view::const_iterator last, std::string &scratch,
                 std::string_view &text)
{
    auto at = first;
    if (!x3::parse(at, last, lineEnds >> '"'))
        return false;
    const auto close = std::find(at, last, '"');
    if (close == last)
        return false;
    text = std::string_view(&*at, static_cast<std::size_t>(close - at));
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        scratch.assign(text);
        std::erase_if(scratch, [](char c) { return c == '\r' || c == '\n'; });
        text = scratch;
    }
    first = close + 1;
    return true;
}

// The eq.dat grammar over a line: the control number as read, and the number.
bool parseEq(std::string_view line, std::string &scratch, std::string_view &control, std::uint32_t &number)
{
    const auto setNumber = [&number](auto &ctx) { number = x3::_attr(ctx); };
    auto first = line.begin();
    return parseQuoted(first, line.end(), scratch, control)
           && x3::parse(first, line.end(), lineEnds >> ',' >> lineEnds >> procedureNumber[setNumber] >> restOfLine);
}

// The eqinfo.dat grammar over a line: take(field, text) for each of the seven texts in turn, the
// line not yet known to be whole. scratch holds one text at a time.
template <typename Take>
bool parseEqInfo(std::string_view line, std::string &scratch, Take take)
{
    auto first = line.begin();
    for (int field = 0; field < TequipRec::FieldCount; ++field) {
        std::string_view text;
        if (field > 0 && !x3::parse(first, line.end(), lineEnds >> ','))
            return false;
        if (!parseQuoted(first, line.end(), scratch, text))
            return false;
        take(field, text);
    }
    return true;
}

bool inProcedureRange(std::uint32_t number)
{
    return number >= FirstTestProc && number <= LastTestProc;
}

// Sets a record's field from a text that need not end in a NUL; cut as setField cuts it.
void setFieldText(TequipRec &record, int field, std::string_view text)
{
    char buffer[64] = {};
    const std::size_t size = TequipRec::FieldSizes[static_cast<std::size_t>(field)];
    text.copy(buffer, std::min(text.size(), size - 1));
    record.setField(buffer, field);
}

// The steps both readers share: open, skip empty lines, refuse lines beyond the limit before they
// are parsed, drop corrupt ones. The file is read in pieces as the text line reader takes them, never
// whole, and however large it is: what bounds the read is its lines. Besides the limit's own overflow
// (a non-empty line once the limit's records are taken), a file that held more dropped lines than the
// list holds records, or a run without a line end longer than any text, is no list of this kind
// either and is refused the same way: so a file of megabytes with no line end (a preallocated or
// damaged file, a terabyte of zeros) is given up early, not read to its end.
//
// List: clear(), reserve(lines), size(), and take(line), which parses a line and keeps it, or
// returns false and keeps nothing.
template <typename List>
std::uint8_t readListFile(List &list, std::uint32_t limit, const std::string &path,
                          kv::DataFileReader::Status *status = nullptr)
{
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (status)
        *status = file.status();
    if (!file.isOpen())
        return ER1STFILENOTFOUND;
    list.clear();
    // Room for as many entries as the file can hold lines (six characters at least), so that the
    // list is not moved while it grows.
    list.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit, file.size() / 6 + 1)));
    std::uint8_t result = ERNOERROR;
    std::uint32_t dropped = 0;
    bool overflow = false;
    TextLineReader reader(file, EqLinePieceLength);
    std::string line;
    while (!overflow && reader.next(line)) {
        if (isEmptyLine(line))
            continue;
        if (list.size() >= limit) {
            overflow = true;
            break;
        }
        if (list.take(line))
            continue;
        if (dropped == limit) {
            overflow = true;
            break;
        }
        result = ERINVALIDRECORDS;
        ++dropped;
    }
    // A run without a line end longer than any text is no list of this kind either.
    overflow = overflow || reader.stoppedInLongLine();
    if (!overflow && !file.ok())
        throw TERException("Unspecified Exception and the read failed", EREXCEPTION);
    return overflow ? static_cast<std::uint8_t>(EREXCEPTION) : result;
}

// A list of parsed entries as the public readers return it.
template <typename Entry, typename Parse>
struct EntryList {
    std::vector<Entry> &entries;
    Parse parse;

    void clear() { entries.clear(); }
    void reserve(std::size_t n) { entries.reserve(n); }
    std::size_t size() const { return entries.size(); }
    bool take(std::string_view line)
    {
        Entry entry;
        if (!parse(line, entry))
            return false;
        entries.push_back(std::move(entry));
        return true;
    }
};
template <typename Entry, typename Parse>
EntryList(std::vector<Entry> &, Parse) -> EntryList<Entry, Parse>;

// The loader's lists keep what the load needs and no more, without a string a text: each line's
// control number whole (the pair is matched on them), all in one block of text, and what else the
// line gives (Item). A list of 18,432 lines then costs a few allocations instead of 150,000.
template <typename Item>
class KeyedLines {
public:
    void clear()
    {
        text_.clear();
        ends_.clear();
        items_.clear();
    }
    void reserve(std::size_t n)
    {
        ends_.reserve(n);
        items_.reserve(n);
    }
    std::size_t size() const { return items_.size(); }
    std::string_view control(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(begin, ends_[i] - begin);
    }
    const Item &item(std::size_t i) const { return items_[i]; }
    std::vector<Item> &items() { return items_; }

protected:
    void add(std::string_view control, const Item &item)
    {
        text_.append(control);
        ends_.push_back(text_.size());
        items_.push_back(item);
    }

    std::string scratch_; // a text from which line ends were taken out

private:
    std::string text_;
    std::vector<std::size_t> ends_;
    std::vector<Item> items_;
};

// eq.dat: each line's control number and procedure.
class EqList : public KeyedLines<std::uint16_t> {
public:
    bool take(std::string_view line)
    {
        std::string_view control;
        std::uint32_t number = 0;
        if (!parseEq(line, scratch_, control, number) || !inProcedureRange(number))
            return false;
        add(control, static_cast<std::uint16_t>(number));
        return true;
    }
    // The record of entry i: its control number and procedure, no texts.
    TequipRec record(std::size_t i) const
    {
        TequipRec record;
        setFieldText(record, 0, control(i));
        record.setTestProc(item(i));
        return record;
    }
};

// eqinfo.dat: each line's control number, and its six texts as a record holds them.
class EqInfoList : public KeyedLines<TequipRec> {
public:
    bool take(std::string_view line)
    {
        TequipRec record;
        const bool whole = parseEqInfo(line, scratch_, [&](int field, std::string_view text) {
            if (field == 0)
                control_.assign(text);
            else
                setFieldText(record, field, text);
        });
        if (whole)
            add(control_, record);
        return whole;
    }

private:
    std::string control_; // the line's control number while its texts are read
};

// Copies the six texts of info into record, keeping its control number and procedure.
void setTexts(TequipRec &record, const TequipRec &info)
{
    for (int field = 1; field < TequipRec::FieldCount; ++field)
        record.setField(info.field(field), field);
}

bool filesMatch(const EqList &eq, const EqInfoList &info)
{
    if (eq.size() != info.size())
        return false;
    for (std::size_t i = 0; i < eq.size(); ++i)
        if (eq.control(i) != info.control(i))
            return false;
    return true;
}

// Pairs each eq.dat entry with the first eqinfo.dat entry of its control number not taken yet.
void pairByControlNumber(const EqList &eq, const EqInfoList &info, std::vector<TequipRec> &records)
{
    std::unordered_map<std::string_view, std::vector<std::size_t>> byControl;
    for (std::size_t i = info.size(); i-- > 0;)
        byControl[info.control(i)].push_back(i); // last pushed = first in file
    for (std::size_t i = 0; i < eq.size(); ++i) {
        records.push_back(eq.record(i));
        auto found = byControl.find(eq.control(i));
        if (found != byControl.end() && !found->second.empty()) {
            setTexts(records.back(), info.item(found->second.back()));
            found->second.pop_back();
        }
    }
}

[[noreturn]] void writeFailed(const std::string &message)
{
    throw TERException(message, ERUNKNOWN);
}

} // namespace

bool isEmptyLine(std::string_view line)
{
    return line.empty() || line.front() == '\r' || line.front() == '\n';
}

bool parseEqLine(std::string_view line, _EQDAT &entry)
{
    std::string scratch;
    std::string_view control;
    std::uint32_t number = 0;
    if (!parseEq(line, scratch, control, number))
        return false;
    entry.controlNumber = std::string(control);
    entry.testProc = number;
    return true;
}

bool parseEqInfoLine(std::string_view line, _EQINFO &entry)
{
    std::string scratch;
    _EQINFO parsed;
    if (!parseEqInfo(line, scratch, [&parsed](int field, std::string_view text) { parsed.texts[field] = text; }))
        return false;
    entry = std::move(parsed);
    return true;
}

std::string eqLine(const TequipRec &record)
{
    return "\"" + std::string(record.field(0)) + "\"," + std::to_string(record.testProcedure()) + "\r\n";
}

std::string eqInfoLine(const TequipRec &record)
{
    std::string line;
    for (int field = 0; field < TequipRec::FieldCount; ++field) {
        line += field == 0 ? "\"" : ",\"";
        line += record.field(field);
        line += '"';
    }
    return line + "\r\n";
}

std::uint8_t readEqFile(std::vector<_EQDAT> &entries, std::uint32_t limit, const std::string &path)
{
    EntryList list{entries, [](std::string_view line, _EQDAT &entry) {
                       return parseEqLine(line, entry) && inProcedureRange(entry.testProc);
                   }};
    return readListFile(list, limit, path);
}

std::uint8_t readEqInfoFile(std::vector<_EQINFO> &entries, std::uint32_t limit, const std::string &path)
{
    EntryList list{entries, [](std::string_view line, _EQINFO &entry) { return parseEqInfoLine(line, entry); }};
    return readListFile(list, limit, path);
}

std::uint8_t compareEqFiles(const std::vector<_EQDAT> &eq, const std::vector<_EQINFO> &info)
{
    if (eq.size() != info.size())
        return ERFILESDIFFER;
    for (std::size_t i = 0; i < eq.size(); ++i)
        if (eq[i].controlNumber != info[i].texts[0])
            return ERFILESDIFFER;
    return ERFILESMATCH;
}

std::uint8_t TequipRecFromFile(std::vector<TequipRec> &records, std::uint32_t limit, const std::string &eqPath,
                               const std::string &eqInfoPath)
{
    EqList eq;
    EqInfoList info;
    const std::uint8_t eqResult = readListFile(eq, limit, eqPath);
    if (eqResult != ERNOERROR && eqResult != ERINVALIDRECORDS)
        return ERUNKNOWN;
    kv::DataFileReader::Status infoStatus = kv::DataFileReader::Status::Missing;
    const std::uint8_t infoResult = readListFile(info, limit, eqInfoPath, &infoStatus);
    const bool dropped = eqResult == ERINVALIDRECORDS || infoResult == ERINVALIDRECORDS;
    const bool infoMissing = infoResult == ER1STFILENOTFOUND && infoStatus == kv::DataFileReader::Status::Missing;
    // An eqinfo.dat that is there but cannot be read is not eq.dat alone: its texts are still the
    // user's, so the pair does not load and is kept as it is.
    if (!infoMissing && infoResult != ERNOERROR && infoResult != ERINVALIDRECORDS)
        return ERUNKNOWN;

    std::uint8_t result;
    if (!infoMissing && filesMatch(eq, info)) {
        // The records are eqinfo.dat's, each with its eq.dat control number and procedure.
        std::vector<TequipRec> &loaded = info.items();
        for (std::size_t i = 0; i < eq.size(); ++i) {
            setFieldText(loaded[i], 0, eq.control(i));
            loaded[i].setTestProc(eq.item(i));
        }
        records = std::move(loaded);
        return dropped ? ERINVALIDRECORDS : ERNOERROR;
    }
    std::vector<TequipRec> loaded;
    loaded.reserve(eq.size());
    if (infoMissing || (!dropped && isImportedEqFile(eqPath))) {
        // eq.dat written alone by the data import (no eqinfo.dat, or the import's hand-over beside
        // the descriptions of the list it replaced): control numbers and procedures only.
        for (std::size_t i = 0; i < eq.size(); ++i)
            loaded.push_back(eq.record(i));
        result = ERDATAONLY;
    } else {
        // Lines dropped, or a pair mixed otherwise (a save stopped between its two files): the
        // texts that still find their record stay with it, and the files count as damaged, so that
        // the first save keeps them beside the new pair.
        pairByControlNumber(eq, info, loaded);
        result = ERINVALIDRECORDS;
    }
    records = std::move(loaded);
    return result;
}

std::uint8_t TequipRecToFile(const std::vector<TequipRec> &records, std::uint32_t count, const char *eqPath,
                             const char *eqInfoPath)
{
    if (!eqPath)
        throw TERException(" Equipment Data Filename is NULL", ERUNKNOWN);
    if (!eqInfoPath)
        throw TERException("Equipment Info Filename is NULL", ERUNKNOWN);
    // One set: neither file is renamed before both are written whole.
    kv::FileSetWriter files;
    kv::SafeFileWriter &eqFile = files.add(eqPath);
    if (!eqFile.isOpen())
        return ER1STFILENOTFOUND;
    kv::SafeFileWriter &infoFile = files.add(eqInfoPath);
    if (!infoFile.isOpen())
        return ER2NDFILENOTFOUND;

    const std::size_t n = std::min<std::size_t>(count, records.size());
    // Lines go out in blocks; a failed block names the first record in it.
    constexpr std::size_t BlockRecords = 256;
    std::string eqBlock, infoBlock;
    for (std::size_t first = 0; first < n; first += BlockRecords) {
        eqBlock.clear();
        infoBlock.clear();
        for (std::size_t i = first; i < std::min(n, first + BlockRecords); ++i) {
            eqBlock += eqLine(records[i]);
            infoBlock += eqInfoLine(records[i]);
        }
        if (!eqFile.write(eqBlock))
            writeFailed("fprintf returned EOF on eq file where i=" + std::to_string(first));
        if (!infoFile.write(infoBlock))
            writeFailed("fprintf() returned EOF on eq info file where i=" + std::to_string(first));
    }
    if (!files.commit())
        writeFailed(files.failedTarget() == eqInfoPath ? "fclose() failed on eq info file"
                                                       : "fclose() failed on eq file");
    removeImportNote(eqPath);
    return ERNOERROR;
}
