#pragma once
// The equipment list on disk: "eq.dat" (control number and test procedure, all the analyzer needs)
// and "eqinfo.dat" (the control number again and the six descriptive texts), one record per line in
// the same order, CR LF line ends. The data import plug-in writes eq.dat alone, so the loader
// accepts an eq.dat whose partner no longer matches: as the import's hand-over when the import's
// note says it wrote eq.dat as it stands (EquipImportNote.h), else as a damaged pair.
//
// Line forms, the only place they are written or read:
//   eq.dat      "<control number>",<procedure>
//   eqinfo.dat  "<control>","<description>","<manufacturer>","<model>","<custom 1>","<custom 2>","<custom 3>"

#include "INSTR/TextLineReader.h"
#include "Plugins/Assetbook/TequipRec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct _EQDAT {
    std::string controlNumber;
    std::uint32_t testProc = 0;
};

struct _EQINFO {
    std::string texts[TequipRec::FieldCount];
};

// The longest piece of a line one read takes; the rest of a longer line is read as a line of its own.
inline constexpr std::size_t EqLinePieceLength = TextLineReader::PieceLength;

bool isEmptyLine(std::string_view line);
// The eq.dat grammar; true with the control number as read and the number (any 32-bit value: the
// caller checks the procedure range).
bool parseEqLine(std::string_view line, _EQDAT &entry);
bool parseEqInfoLine(std::string_view line, _EQINFO &entry);

// The line forms, line end included.
std::string eqLine(const TequipRec &record);
std::string eqInfoLine(const TequipRec &record);

// Reads one file: 0 all lines taken, 9 some dropped as corrupt, 2 the file cannot be opened (missing,
// unreadable, or not a regular file; the list is kept), 1 a non-empty line once the limit's records
// are taken, or once as many lines as the limit were dropped (a file that holds no list, such as
// megabytes without a line end). A file has no largest size: its lines bound the read. Throws
// TERException (code 1) when a read fails.
std::uint8_t readEqFile(std::vector<_EQDAT> &entries, std::uint32_t limit, const std::string &path);
std::uint8_t readEqInfoFile(std::vector<_EQINFO> &entries, std::uint32_t limit, const std::string &path);

// 5 when both lists have the same length and each control number equals its partner's; else 6.
std::uint8_t compareEqFiles(const std::vector<_EQDAT> &eq, const std::vector<_EQINFO> &info);

// Loads the pair into records (replaced only on success), with its result:
//   0   the files agree, every line taken;
//   9   damaged: corrupt lines dropped, or files that disagree when eq.dat is not the data import's
//       (a save stopped between its two files, a file put back by hand). Each eq.dat entry then
//       takes the texts of the first unused eqinfo.dat entry with its control number, so that a
//       bad line or a mixed pair costs only the texts that lost their record; the caller keeps the
//       files beside the first save over them;
//   10  eq.dat alone: eqinfo.dat is missing (not there at all: one that is there but cannot be
//       opened or read, a link whose file cannot be reached among them, fails the load with 8), or
//       the files disagree and eq.dat holds exactly what the data import wrote (its note beside
//       eq.dat says so): control numbers and procedures only, the old descriptions dropped as the
//       import meant;
//   8   nothing loaded, records kept.
// Throws TERException (code 1) from a reader.
std::uint8_t TequipRecFromFile(std::vector<TequipRec> &records, std::uint32_t limit, const std::string &eqPath,
                               const std::string &eqInfoPath);

// Writes the first count records (at most all) as a new pair: both files are written beside the old
// ones and replace them only when both are complete, so a failure keeps the previous pair (only a
// stop between the two renames mixes them, which the loader then takes as damaged). A saved pair
// agrees, so the data import's note beside eq.dat is removed. 0, 2 (eq.dat cannot be created) or 3
// (eqinfo.dat cannot be created); throws TERException (code 8) on a null path or a failed write.
std::uint8_t TequipRecToFile(const std::vector<TequipRec> &records, std::uint32_t count, const char *eqPath,
                             const char *eqInfoPath);
