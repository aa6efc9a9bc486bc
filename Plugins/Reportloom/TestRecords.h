#pragma once
// The analyzer's test data as it comes over the link, byte for byte: the identification block KVI,
// the test record TEST_REC and the procedure item PR_DATA. Each is a little-endian raw image that
// is stored, copied and written to files unchanged; every offset below is checked at compile time.
//
// Text fields are fixed-size character arrays that the analyzer ends with a NUL inside the field -
// but a field filled to its last byte has none, so every text is read with recordText(), which
// stops at the first NUL or at the field's end, whichever comes first.
//
// A measurement word of 0xFFFF means "not measured".

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little, "records are read in place as little-endian images");

constexpr std::uint16_t NOT_MEASURED = 0xFFFF;
constexpr int MAX_TEST_RECORDS = 170;
constexpr int MAX_PROCEDURE_ITEMS = 3072;
constexpr int MASTER_INSTRUCTION_RECORDS = 1044;
constexpr int PROPRIETARY_INSTRUCTION_RECORDS = 1488;
constexpr int INSTRUCTION_RECORD_SIZE = 44;
constexpr int TEST_RECORD_BLOCKS = 6; // 264-byte blocks per record

#pragma pack(push, 1)

struct KVI {
    char analyzerId[18];
    char serialNumber[12];
    char firmwareVersion[230];
    std::uint16_t recordCount; // test records held, valid 0..170
    std::uint16_t itemCount;   // procedure items held, valid 0..3072
};

struct PR_DATA {
    // 1..32768: master instruction n-1; 32769..35840: proprietary instruction n-32769; else none.
    std::uint16_t step;
    char result; // 'P' pass, 'F' fail, 'S' skip, 'C' repair, 'K' OK; anything else: no result
    char text[41];
};

struct ECG_STEP {
    std::uint8_t code; // 0: no step; 1..120: waveform (c-1) mod 40 at scale (c-1) div 40
    char result;       // 'P', 'F', 'S', 'C'; anything else: none
};

struct APPLIED_PART_GROUP {
    char name[8];
    std::uint16_t inUse;
    std::uint16_t partCount;
    std::uint16_t firstPart; // part indexes 0..9 of the group, inclusive
    std::uint16_t lastPart;
    std::uint16_t type; // 0 B non-isolated, 1 BF isolated, 2 CF isolated
};

// Leakage records.
struct LEAKAGE_RMS_DC {     // earth leakage, touch current
    std::uint16_t rms;     // uA
    std::uint16_t dc;      // uA
    std::uint16_t limit;   // uA
    std::uint16_t flags;   // condition flags in the low byte
};
struct PATIENT_LEAKAGE {
    std::uint16_t value;
    std::uint16_t limit;
    std::uint16_t info;    // bits 0-3 applied part number, bits 8-15 condition flags
};
struct AUX_LEAKAGE {
    std::uint16_t value;
    std::uint16_t limit;   // bits 0-14 limit, bit 15 condition ON
};
struct DEVICE_LEAKAGE {
    std::uint16_t rms;
    std::uint16_t dc;
    std::uint16_t limit;
};
struct ENCLOSURE_LEAKAGE {
    std::uint16_t rmsValue;
    std::uint16_t rmsLimit;
    std::uint16_t dcValue;
    std::uint16_t dcLimit;
};

// Standards 0 and 1, and the battery standards 4 and 5 (first records of each group or part only).
struct LEAKAGE_IEC60601 {
    LEAKAGE_RMS_DC earth[4];
    LEAKAGE_RMS_DC touch[8];
    PATIENT_LEAKAGE patientRms[5][8];
    PATIENT_LEAKAGE patientDc[5][8];
    AUX_LEAKAGE auxRms[10][6];
    AUX_LEAKAGE auxDc[10][6];
};

// Standards 2, 3, 6 and 7: device leakage and patient leakage by the direct and alternative methods.
struct LEAKAGE_VDE0751 {
    DEVICE_LEAKAGE device[3];
    PATIENT_LEAKAGE patientRms[5][5];
    PATIENT_LEAKAGE patientDc[5][5];
    std::uint8_t notInterpreted[258];
    AUX_LEAKAGE auxRms[10][6];
    AUX_LEAKAGE auxDc[10][6];
};

// Standard 8.
struct LEAKAGE_IEC61010 {
    ENCLOSURE_LEAKAGE enclosure[6];
    ENCLOSURE_LEAKAGE pointToPoint[6];
    std::uint8_t notInterpreted[960];
};

union LEAKAGE_AREA {
    std::uint8_t raw[1056];
    LEAKAGE_IEC60601 iec60601;
    LEAKAGE_VDE0751 vde0751;
    LEAKAGE_IEC61010 iec61010;
};

struct TEST_REC {
    char deviceId[18];
    char description[18];
    char make[18];
    char model[18];
    char serialNo[18];
    char facility[18];
    char location[18];
    char techCode[6];
    char parentId[18];
    char date[12]; // "Jan 05 2004"
    char time[10]; // "hh:mm:ss"
    std::uint16_t techTime; // seconds
    std::uint16_t newEquipment;
    std::uint16_t verdict; // non-zero: passed
    std::uint16_t safetyPresent;
    std::uint16_t safetyAutoseq;
    std::uint16_t ecgPresent;
    std::uint16_t ecgAutoseq;
    std::uint16_t procPresent;
    std::uint16_t procType; // index into the sequence names
    std::uint16_t procNumber;
    std::uint16_t firstItem; // first and last (inclusive) PR_DATA of the record
    std::uint16_t lastItem;
    ECG_STEP ecgSteps[24];
    char ecgComment[42];

    // Safety block.
    std::uint16_t standard; // TSafetyStandardType
    std::uint16_t limits;   // 0 per standard, 1 user-defined
    std::uint16_t eqClass;  // 0 "I ", 1 "II", 2 "--"
    std::uint16_t leakagePresent;
    std::uint16_t appliedPartPresent;
    std::uint16_t auxPresent;
    std::uint16_t directMethod;
    std::uint16_t pointToPointPresent;
    APPLIED_PART_GROUP groups[5];
    char partNames[10][8];
    std::uint16_t groundFault;
    std::uint16_t voltL1L2; // tenths of a volt
    std::uint16_t voltL1Gnd;
    std::uint16_t voltL2Gnd;
    std::uint16_t loadCurrent; // hundredths of an ampere
    std::uint16_t insulationMains; // tenths of a megohm
    std::uint16_t insulationMainsLimit;
    std::uint16_t insulationAp;
    std::uint16_t insulationApLimit;
    std::uint16_t pe[10]; // milliohms
    std::uint16_t peLimit;
    std::uint16_t peCurrent; // 25: 25 A AC
    std::uint16_t peOffset;
    std::uint8_t peFlags; // bit 0 multiple PE, bit 1 line cord, bit 2 point-to-point
    std::uint8_t notInterpreted517;
    std::uint16_t peCount;
    std::uint16_t thirdConditionSelector; // 1 selects "IOE"
    std::uint8_t notInterpreted522[6];
    LEAKAGE_AREA leakage;
};

#pragma pack(pop)

static_assert(sizeof(KVI) == 264);
static_assert(offsetof(KVI, serialNumber) == 18 && offsetof(KVI, firmwareVersion) == 30);
static_assert(offsetof(KVI, recordCount) == 260 && offsetof(KVI, itemCount) == 262);

static_assert(sizeof(PR_DATA) == 44);
static_assert(offsetof(PR_DATA, result) == 2 && offsetof(PR_DATA, text) == 3);

static_assert(sizeof(APPLIED_PART_GROUP) == 18);
static_assert(sizeof(LEAKAGE_IEC60601) == 1056 && sizeof(LEAKAGE_VDE0751) == 1056 && sizeof(LEAKAGE_IEC61010) == 1056);
static_assert(sizeof(LEAKAGE_AREA) == 1056);

static_assert(sizeof(TEST_REC) == 1584);
static_assert(offsetof(TEST_REC, description) == 18 && offsetof(TEST_REC, make) == 36);
static_assert(offsetof(TEST_REC, model) == 54 && offsetof(TEST_REC, serialNo) == 72);
static_assert(offsetof(TEST_REC, facility) == 90 && offsetof(TEST_REC, location) == 108);
static_assert(offsetof(TEST_REC, techCode) == 126 && offsetof(TEST_REC, parentId) == 132);
static_assert(offsetof(TEST_REC, date) == 150 && offsetof(TEST_REC, time) == 162);
static_assert(offsetof(TEST_REC, techTime) == 172 && offsetof(TEST_REC, newEquipment) == 174);
static_assert(offsetof(TEST_REC, verdict) == 176 && offsetof(TEST_REC, safetyPresent) == 178);
static_assert(offsetof(TEST_REC, safetyAutoseq) == 180 && offsetof(TEST_REC, ecgPresent) == 182);
static_assert(offsetof(TEST_REC, ecgAutoseq) == 184 && offsetof(TEST_REC, procPresent) == 186);
static_assert(offsetof(TEST_REC, procType) == 188 && offsetof(TEST_REC, procNumber) == 190);
static_assert(offsetof(TEST_REC, firstItem) == 192 && offsetof(TEST_REC, lastItem) == 194);
static_assert(offsetof(TEST_REC, ecgSteps) == 196 && offsetof(TEST_REC, ecgComment) == 244);
static_assert(offsetof(TEST_REC, standard) == 286 && offsetof(TEST_REC, limits) == 288);
static_assert(offsetof(TEST_REC, eqClass) == 290 && offsetof(TEST_REC, leakagePresent) == 292);
static_assert(offsetof(TEST_REC, appliedPartPresent) == 294 && offsetof(TEST_REC, auxPresent) == 296);
static_assert(offsetof(TEST_REC, directMethod) == 298 && offsetof(TEST_REC, pointToPointPresent) == 300);
static_assert(offsetof(TEST_REC, groups) == 302 && offsetof(TEST_REC, partNames) == 392);
static_assert(offsetof(TEST_REC, groundFault) == 472 && offsetof(TEST_REC, voltL1L2) == 474);
static_assert(offsetof(TEST_REC, voltL1Gnd) == 476 && offsetof(TEST_REC, voltL2Gnd) == 478);
static_assert(offsetof(TEST_REC, loadCurrent) == 480 && offsetof(TEST_REC, insulationMains) == 482);
static_assert(offsetof(TEST_REC, insulationMainsLimit) == 484 && offsetof(TEST_REC, insulationAp) == 486);
static_assert(offsetof(TEST_REC, insulationApLimit) == 488 && offsetof(TEST_REC, pe) == 490);
static_assert(offsetof(TEST_REC, peLimit) == 510 && offsetof(TEST_REC, peCurrent) == 512);
static_assert(offsetof(TEST_REC, peOffset) == 514 && offsetof(TEST_REC, peFlags) == 516);
static_assert(offsetof(TEST_REC, peCount) == 518 && offsetof(TEST_REC, thirdConditionSelector) == 520);
static_assert(offsetof(TEST_REC, leakage) == 528);
// The leakage areas, as offsets in the record.
static_assert(528 + offsetof(LEAKAGE_IEC60601, touch) == 560);
static_assert(528 + offsetof(LEAKAGE_IEC60601, patientRms) == 624);
static_assert(528 + offsetof(LEAKAGE_IEC60601, patientDc) == 864);
static_assert(528 + offsetof(LEAKAGE_IEC60601, auxRms) == 1104);
static_assert(528 + offsetof(LEAKAGE_IEC60601, auxDc) == 1344);
static_assert(528 + offsetof(LEAKAGE_VDE0751, patientRms) == 546);
static_assert(528 + offsetof(LEAKAGE_VDE0751, patientDc) == 696);
static_assert(528 + offsetof(LEAKAGE_VDE0751, auxRms) == 1104);
static_assert(528 + offsetof(LEAKAGE_VDE0751, auxDc) == 1344);
static_assert(528 + offsetof(LEAKAGE_IEC61010, pointToPoint) == 576);

// A text field up to its first NUL or its end, never further.
template <std::size_t N>
std::string recordText(const char (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != '\0')
        ++length;
    return std::string(field, length);
}
