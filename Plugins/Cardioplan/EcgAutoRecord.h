#pragma once
// One sequence of the analyzer's ECG simulator: the 88-byte record that is the unit of the data file
// "ecgas.dat" and of the analyzer's ECG wire blocks (six records, two blocks of 264 bytes), and the
// waveform codes its steps hold.
//
//   bytes   field          content
//   0-18    title line 1   18 characters, blank-padded, byte 18 NUL
//   19-37   title line 2   the same
//   38-87   wave codes     25 unsigned 16-bit little-endian codes in playing order
//
// A waveform code is waveform index (0-39) + 1 + 40 x scale index (0 x1.0, 1 x2.0, 2 x0.5), so 1 to
// 120; 0 ends the list of steps and 0xFFFF fills the slots behind it. Only slots 0 to 23 hold steps;
// slot 24 never does. The record is stored and sent as its raw image, so the layout is fixed here and
// proved by the static_asserts below. Records from outside (an old file, the analyzer) need not keep
// these rules: every reader of a title bounds itself by the field, every code without a name is
// named by nothing.
//
// Result codes of the name and title functions, 0 being success:
//
//   ECGwaveName      1 null buffer or size below 2; 9 the code has no name (nothing written)
//   ECGstepName      1 null buffer or length 0; 7 a kind other than 1; else ECGwaveName's
//   getEcgAutoTitle  1 null record or buffer, or length below 2
//   setEcgAutoDefault 1 null record

#include <bit>
#include <cstddef>
#include <cstdint>

inline constexpr int EcgTitleSize = 19;      // 18 characters and a NUL
inline constexpr int EcgTitleLength = 18;
inline constexpr int EcgSlotCount = 25;
inline constexpr int EcgStepCapacity = 24;   // slots 0 to 23
inline constexpr int EcgAutoCount = 6;       // sequences in the file and on the analyzer
inline constexpr int EcgWaveformCount = 40;
inline constexpr int EcgScaleCount = 3;
inline constexpr std::uint16_t EcgEndOfList = 0;
inline constexpr std::uint16_t EcgFiller = 0xFFFF;
inline constexpr int EcgStepNameSize = 64;   // the buffer every caller names a step into
inline constexpr int EcgWaveStepKind = 1;    // the one kind of step a sequence holds

#pragma pack(push, 1)
struct _ECG_AUTO {
    char title1[EcgTitleSize];
    char title2[EcgTitleSize];
    std::uint16_t waveCodes[EcgSlotCount];
};
#pragma pack(pop)

static_assert(sizeof(_ECG_AUTO) == 88);
static_assert(offsetof(_ECG_AUTO, title2) == 19);
static_assert(offsetof(_ECG_AUTO, waveCodes) == 38);
static_assert(std::endian::native == std::endian::little, "records are kept as their little-endian image");

// The waveform names in index order, as code texts name them.
extern const char *const EcgWaveformNames[EcgWaveformCount];
// The same in the spelling of the editor's waveform list.
extern const char *const EcgWaveformListNames[EcgWaveformCount];

// The code of waveform `index` (0-39) at scale `scale` (0-2).
constexpr std::uint16_t ecgWaveCode(int index, int scale)
{
    return static_cast<std::uint16_t>(index + 1 + EcgWaveformCount * scale);
}
// True for a code that is a step: 1 to 120.
constexpr bool isEcgWaveCode(std::uint16_t code)
{
    return code >= 1 && code <= EcgWaveformCount * EcgScaleCount;
}

int ECGwaveName(char *buffer, unsigned size, std::uint16_t code);
int ECGstepName(char *buffer, unsigned length, std::uint16_t code, int kind);
// "%s - %s" of the two lines, each its first 18 characters without trailing blanks; the buffer is
// cleared over its whole length first and receives at most length - 1 characters.
int getEcgAutoTitle(const _ECG_AUTO *record, char *buffer, unsigned length);
// "(unused)" and 10 blanks, 18 blanks, slot 0 = 0, every later byte 0xFF.
int setEcgAutoDefault(_ECG_AUTO *record);
