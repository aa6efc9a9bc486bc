#include "Plugins/Assetbook/EquipFiles.h"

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
// a list file holds some 330 characters a record.
bool parseQuoted(std::string_view::const_iterator &first, std::string_view::const_iterator last, std::string &text)
{
    auto at = first;
    if (!x3::parse(at, last, lineEnds >> '"'))
        return false;
    const auto close = std::find(at, last, '"');
    if (close == last)
        return false;
    text.assign(at, close);
    if (text.find_first_of("\r\n") != std::string::npos)
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    first = close + 1;
    return true;
}

// Where the next line end (CR or LF) stands in the first `within` characters from start, or npos.
// Two searches of the library's own: a damaged file can hold megabytes without a line end.
std::size_t lineEndIn(std::string_view text, std::size_t start, std::size_t within)
{
    const std::size_t length = std::min(within, text.size() - start);
    const char *first = text.data() + start;
    const void *lf = std::memchr(first, '\n', length);
    const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char *>(lf) - first) : length;
    const void *cr = std::memchr(first, '\r', lfAt);
    const std::size_t at = cr ? static_cast<std::size_t>(static_cast<const char *>(cr) - first) : lfAt;
    return at < length ? start + at : std::string_view::npos;
}

// The next line of text from offset, without its line end, as a read of at most EqLinePieceLength
// characters takes it: CR LF, LF or a lone CR end a line, and a longer line comes in pieces. False
// when the text holds no whole piece yet (more may follow unless atEnd) or nothing is left.
bool nextPiece(std::string_view text, std::size_t &offset, bool atEnd, std::string_view &line)
{
    const std::size_t start = offset;
    if (start >= text.size())
        return false;
    const std::size_t end = lineEndIn(text, start, EqLinePieceLength);
    if (end != std::string_view::npos) {
        const char c = text[end];
        if (c == '\r' && end + 1 == text.size() && !atEnd)
            return false; // its LF may follow
        line = text.substr(start, end - start);
        offset = end + 1;
        if (c == '\r' && offset < text.size() && text[offset] == '\n')
            ++offset;
        return true;
    }
    const std::size_t length = std::min(text.size() - start, EqLinePieceLength);
    if (length < EqLinePieceLength && !atEnd)
        return false;
    line = text.substr(start, length);
    offset = start + length;
    return true;
}

// The steps both readers share: open, skip empty lines, refuse lines beyond the limit before they
// are parsed, drop corrupt ones. The file is read in blocks, never whole, and however large it is:
// what bounds the read is its lines. Besides the limit's own overflow (a non-empty line once the
// limit's records are taken), a file that held more dropped lines than the list holds records is
// no list of this kind either, and is refused the same way: so a file of megabytes with no line end
// (a preallocated or damaged file, a terabyte of zeros) is given up after the limit's count of
// pieces, not read to its end.
template <typename Entry, typename Parse>
std::uint8_t readListFile(std::vector<Entry> &entries, std::uint32_t limit, const std::string &path, Parse parse,
                          kv::DataFileReader::Status *status = nullptr)
{
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (status)
        *status = file.status();
    if (!file.isOpen())
        return ER1STFILENOTFOUND;
    entries.clear();
    // Room for as many entries as the file can hold lines (six characters at least), so that the
    // list is not moved while it grows.
    entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit, file.size() / 6 + 1)));
    std::uint8_t result = ERNOERROR;
    std::uint32_t dropped = 0;
    bool overflow = false;
    std::string text;
    std::size_t offset = 0;
    char block[65536];
    bool atEnd = false;
    while (!atEnd && !overflow) {
        const std::size_t n = file.read(block, sizeof block);
        atEnd = n == 0;
        text.erase(0, offset);
        offset = 0;
        text.append(block, n);
        std::string_view line;
        while (nextPiece(text, offset, atEnd, line)) {
            if (isEmptyLine(line))
                continue;
            if (entries.size() >= limit) {
                overflow = true;
                break;
            }
            Entry entry;
            if (parse(line, entry)) {
                entries.push_back(std::move(entry));
            } else if (dropped == limit) {
                overflow = true;
                break;
            } else {
                result = ERINVALIDRECORDS;
                ++dropped;
            }
        }
    }
    if (!overflow && !file.ok())
        throw TERException("Unspecified Exception and the read failed", EREXCEPTION);
    return overflow ? static_cast<std::uint8_t>(EREXCEPTION) : result;
}

TequipRec recordFrom(const _EQDAT &entry)
{
    TequipRec record;
    record.setField(entry.controlNumber.c_str(), 0);
    record.setTestProc(static_cast<std::uint16_t>(entry.testProc));
    return record;
}

void setTexts(TequipRec &record, const _EQINFO &info)
{
    for (int field = 1; field < TequipRec::FieldCount; ++field)
        record.setField(info.texts[field].c_str(), field);
}

// Pairs each eq.dat entry with the first eqinfo.dat entry of its control number not taken yet.
std::vector<TequipRec> pairedByControlNumber(const std::vector<_EQDAT> &eq, const std::vector<_EQINFO> &info)
{
    std::unordered_map<std::string, std::vector<std::size_t>> byControl;
    for (std::size_t i = info.size(); i-- > 0;)
        byControl[info[i].texts[0]].push_back(i); // last pushed = first in file
    std::vector<TequipRec> records;
    records.reserve(eq.size());
    for (const _EQDAT &entry : eq) {
        TequipRec record = recordFrom(entry);
        auto found = byControl.find(entry.controlNumber);
        if (found != byControl.end() && !found->second.empty()) {
            setTexts(record, info[found->second.back()]);
            found->second.pop_back();
        }
        records.push_back(record);
    }
    return records;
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
    std::string control;
    std::uint32_t number = 0;
    const auto setNumber = [&number](auto &ctx) { number = x3::_attr(ctx); };
    auto first = line.begin();
    if (!parseQuoted(first, line.end(), control))
        return false;
    if (!x3::parse(first, line.end(), lineEnds >> ',' >> lineEnds >> procedureNumber[setNumber] >> restOfLine))
        return false;
    entry.controlNumber = std::move(control);
    entry.testProc = number;
    return true;
}

bool parseEqInfoLine(std::string_view line, _EQINFO &entry)
{
    auto first = line.begin();
    _EQINFO parsed;
    for (int field = 0; field < TequipRec::FieldCount; ++field) {
        if (field > 0 && !x3::parse(first, line.end(), lineEnds >> ','))
            return false;
        if (!parseQuoted(first, line.end(), parsed.texts[field]))
            return false;
    }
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
    return readListFile(entries, limit, path, [](std::string_view line, _EQDAT &entry) {
        return parseEqLine(line, entry) && entry.testProc >= FirstTestProc && entry.testProc <= LastTestProc;
    });
}

std::uint8_t readEqInfoFile(std::vector<_EQINFO> &entries, std::uint32_t limit, const std::string &path)
{
    return readListFile(entries, limit, path, parseEqInfoLine);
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
    std::vector<_EQDAT> eq;
    std::vector<_EQINFO> info;
    const std::uint8_t eqResult = readEqFile(eq, limit, eqPath);
    if (eqResult != ERNOERROR && eqResult != ERINVALIDRECORDS)
        return ERUNKNOWN;
    kv::DataFileReader::Status infoStatus = kv::DataFileReader::Status::Missing;
    const std::uint8_t infoResult = readListFile(info, limit, eqInfoPath, parseEqInfoLine, &infoStatus);
    const bool dropped = eqResult == ERINVALIDRECORDS || infoResult == ERINVALIDRECORDS;

    std::vector<TequipRec> loaded;
    loaded.reserve(eq.size());
    std::uint8_t result;
    if (infoResult == ER1STFILENOTFOUND && infoStatus == kv::DataFileReader::Status::Missing) {
        // eq.dat written alone by the data import: control numbers and procedures only. An
        // eqinfo.dat that is there but cannot be read is no such case: its texts are still the
        // user's, so the pair fails to load below and is kept as it is.
        for (const _EQDAT &entry : eq)
            loaded.push_back(recordFrom(entry));
        result = ERDATAONLY;
    } else if (infoResult != ERNOERROR && infoResult != ERINVALIDRECORDS) {
        return ERUNKNOWN;
    } else if (compareEqFiles(eq, info) == ERFILESMATCH) {
        for (std::size_t i = 0; i < eq.size(); ++i) {
            loaded.push_back(recordFrom(eq[i]));
            setTexts(loaded.back(), info[i]);
        }
        result = dropped ? ERINVALIDRECORDS : ERNOERROR;
    } else if (!dropped && isImportedEqFile(eqPath)) {
        // The data import's hand-over: its eq.dat beside the descriptions of the list it replaced.
        for (const _EQDAT &entry : eq)
            loaded.push_back(recordFrom(entry));
        result = ERDATAONLY;
    } else {
        // Lines dropped, or a pair mixed otherwise (a save stopped between its two files): the
        // texts that still find their record stay with it, and the files count as damaged, so that
        // the first save keeps them beside the new pair.
        loaded = pairedByControlNumber(eq, info);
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
