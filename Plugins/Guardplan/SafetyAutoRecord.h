#pragma once
// One safety autosequence of the analyzer: the 264-byte record that is the unit of the data file
// "safetyas.dat", of the analyzer's SAF wire blocks and of the standard order the test records repeat.
//
// The record is stored and sent as a raw little-endian image, so its layout is fixed here byte for byte
// and proved by the static_asserts below. Every numeric field is an unsigned 16-bit number. The text
// fields are Windows-1252: a title line is 20 characters blank-padded and a NUL; a group or applied
// part name is 7 characters blank-padded and a NUL. Records that come from outside the editor (the
// analyzer, an old file) need not keep these forms: every reader of a text field bounds itself by the
// field's size.

#include <cstddef>
#include <cstdint>

// The nine standard profiles, always in this order; the value is the record's `standard`.
enum TSafetyStandardType : std::uint16_t {
    IEC60601 = 0,
    AAMIES1 = 1,
    VDE0751 = 2,
    IEC62353 = 3,
    IEC601BAT = 4,
    AAMIBAT = 5,
    VDEBAT = 6,
    IEC353BAT = 7,
    IEC61010 = 8,
};
inline constexpr int SafetyStandardCount = 9;

// The item of every page's standard selector, in standard order.
extern const char *const SafetyStandardSelectorTexts[SafetyStandardCount];
// What a printout shows after "Standard: ".
extern const char *const SafetyStandardPrintedNames[SafetyStandardCount];
// The limit set a printout names when the record uses the standard's own limits.
extern const char *const SafetyStandardLimitNames[SafetyStandardCount];

inline constexpr int SafetyTitleSize = 21;      // 20 characters and a NUL
inline constexpr int SafetyNameSize = 8;        // 7 characters and a NUL
inline constexpr int SafetyGroupCount = 5;
inline constexpr int SafetyAppliedPartCount = 10;
inline constexpr int SafetyAutoCount = 24;      // sequences in the file and on the analyzer

#pragma pack(push, 1)
// One applied part group of a record.
struct _SAFETY_AUTO_GROUP {
    char name[SafetyNameSize];
    std::uint16_t enabled;   // 1 = switched on
    std::uint16_t partCount; // 0..10
    std::uint16_t firstPart; // index into appliedPartNames, 0 when partCount is 0
    std::uint16_t lastPart;
    std::uint16_t type;      // B/BF/CF profiles 0 B, 1 BF, 2 CF; BF/CF profiles 1 BF, 2 CF;
                             // AAMI profiles 1 isolated, 0 non-isolated
};

struct _SAFETY_AUTO {
    char title1[SafetyTitleSize];
    char title2[SafetyTitleSize];
    std::uint16_t standard;               // TSafetyStandardType
    std::uint16_t userLimits;             // 1 = user-defined limits
    std::uint16_t equipmentClass;         // 0 Class I, 1 Class II, 2 battery
    std::uint16_t lineVoltage;
    std::uint16_t loadCurrent;
    std::uint16_t insulationLine;
    std::uint16_t insulationAppliedParts;
    std::uint16_t protectiveEarth;        // 0 skip, 1 at 1 A (or measure), 2 at 25 A
    std::uint16_t leakageCurrent;
    std::uint16_t devicePower;            // 0 On, 1 On/Off
    std::uint16_t polarity;               // 0 Normal, 1 Normal/Reverse
    std::uint16_t line2;                  // 0 Normal, 1 Normal/Open
    std::uint16_t ground;                 // 0 Normal, 1 Normal/Open
    std::uint16_t patientAppliedParts;
    std::uint16_t auxiliaryLeakage;
    std::uint16_t isolatedIO;
    std::uint16_t exposedMetal;
    std::uint16_t protocol;               // 0 Alternate Method, 1 Direct Method, 2 IEC60601
    std::uint16_t pointToPoint;
    _SAFETY_AUTO_GROUP groups[SafetyGroupCount];
    char appliedPartNames[SafetyAppliedPartCount][SafetyNameSize];
    std::uint8_t fill[14];                // always 0xFF
};
#pragma pack(pop)

static_assert(sizeof(_SAFETY_AUTO_GROUP) == 18);
static_assert(offsetof(_SAFETY_AUTO_GROUP, enabled) == 8);
static_assert(offsetof(_SAFETY_AUTO_GROUP, partCount) == 10);
static_assert(offsetof(_SAFETY_AUTO_GROUP, firstPart) == 12);
static_assert(offsetof(_SAFETY_AUTO_GROUP, lastPart) == 14);
static_assert(offsetof(_SAFETY_AUTO_GROUP, type) == 16);
static_assert(sizeof(_SAFETY_AUTO) == 264);
static_assert(offsetof(_SAFETY_AUTO, title2) == 21);
static_assert(offsetof(_SAFETY_AUTO, standard) == 42);
static_assert(offsetof(_SAFETY_AUTO, userLimits) == 44);
static_assert(offsetof(_SAFETY_AUTO, equipmentClass) == 46);
static_assert(offsetof(_SAFETY_AUTO, lineVoltage) == 48);
static_assert(offsetof(_SAFETY_AUTO, loadCurrent) == 50);
static_assert(offsetof(_SAFETY_AUTO, insulationLine) == 52);
static_assert(offsetof(_SAFETY_AUTO, insulationAppliedParts) == 54);
static_assert(offsetof(_SAFETY_AUTO, protectiveEarth) == 56);
static_assert(offsetof(_SAFETY_AUTO, leakageCurrent) == 58);
static_assert(offsetof(_SAFETY_AUTO, devicePower) == 60);
static_assert(offsetof(_SAFETY_AUTO, polarity) == 62);
static_assert(offsetof(_SAFETY_AUTO, line2) == 64);
static_assert(offsetof(_SAFETY_AUTO, ground) == 66);
static_assert(offsetof(_SAFETY_AUTO, patientAppliedParts) == 68);
static_assert(offsetof(_SAFETY_AUTO, auxiliaryLeakage) == 70);
static_assert(offsetof(_SAFETY_AUTO, isolatedIO) == 72);
static_assert(offsetof(_SAFETY_AUTO, exposedMetal) == 74);
static_assert(offsetof(_SAFETY_AUTO, protocol) == 76);
static_assert(offsetof(_SAFETY_AUTO, pointToPoint) == 78);
static_assert(offsetof(_SAFETY_AUTO, groups) == 80);
static_assert(offsetof(_SAFETY_AUTO, appliedPartNames) == 170);
static_assert(offsetof(_SAFETY_AUTO, fill) == 250);

// Writes "%s - %s" of the two title lines, each cut to 20 characters and stripped of trailing
// blanks, into text, which is first cleared to length zero bytes and receives at most length - 1
// characters. 1 (touching nothing) when record or text is null or length is below 2; else 0.
int getSafetyAutoTitle(const _SAFETY_AUTO *record, char *text, unsigned length);

// Fills the default record: "(unused)", an IEC60601 sequence with standard limits, Class I, line
// voltage, load current and protective earth at 1 A, nothing else, all groups off. 1 for a null
// record, else 0.
int setSafetyAutoDefault(_SAFETY_AUTO *record);
