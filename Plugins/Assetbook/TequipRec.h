#pragma once
// One device of the equipment list: its control number, six descriptive texts and the number of the
// test procedure the analyzer runs for it. Texts are Windows-1252 bytes, each NUL-terminated in a
// zero-filled buffer of its own size; the sizes are the contract of the list files and the analyzer
// slot, kept in FieldSizes only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Result codes of the list files' readers, loader and writer, also carried by TERException.
enum TERResult : std::uint8_t {
    ERNOERROR = 0,
    EREXCEPTION = 1,
    ER1STFILENOTFOUND = 2,
    ER2NDFILENOTFOUND = 3,
    ERINVALIDINPUT = 4,
    ERFILESMATCH = 5,
    ERFILESDIFFER = 6,
    ERDATAOVERFLOW = 7,
    ERUNKNOWN = 8,
    ERINVALIDRECORDS = 9,
    ERDATAONLY = 10,
    ERINVALIDFIELD = 11,
};

class TERException {
public:
    TERException(std::string message, std::uint8_t code) : message(std::move(message)), code(code) {}

    std::string message;
    std::uint8_t code;
};

// The analyzer's equipment slot: the control number blank-padded to 17 bytes, a NUL, the test
// procedure number (little-endian) and two bytes 0xFF.
#pragma pack(push, 1)
struct EQUIP_RECORD {
    char controlNumber[17];
    std::uint8_t terminator;
    std::uint8_t testProc[2];
    std::uint8_t filler[2];
};
#pragma pack(pop)
static_assert(sizeof(EQUIP_RECORD) == 22);
static_assert(offsetof(EQUIP_RECORD, testProc) == 18);

// Equipment list limits.
inline constexpr std::uint32_t EquipRecordLimit = 18432;
inline constexpr std::uint16_t FirstTestProc = 1;
inline constexpr std::uint16_t LastTestProc = 500;

class TequipRec {
public:
    static constexpr int FieldCount = 7;
    // Buffer sizes by field designator: control number, description, manufacturer, model, custom 1-3.
    static constexpr std::array<std::size_t, FieldCount> FieldSizes{18, 64, 22, 22, 64, 64, 64};

    TequipRec();

    // Stores text (cut to the buffer size less one) into the field. A double quote becomes an
    // apostrophe, because the list files have no way to carry one. False for a null text; throws
    // TERException (code 11) for a designator outside 0 to 6.
    bool setField(const char *text, int designator);
    // The field's own buffer; throws TERException (code 11) for a designator outside 0 to 6.
    bool getField(int designator, const char *&text) const;
    const char *field(int designator) const;
    // 1 to 500 only.
    bool setTestProc(std::uint16_t number);
    std::uint16_t testProcedure() const { return testProc; }
    void clear();
    bool toEquipRecord(EQUIP_RECORD &slot) const;

    bool operator==(const TequipRec &other) const;

private:
    static std::size_t checkedField(int designator);
    char *buffer(std::size_t field);
    const char *buffer(std::size_t field) const;

    char controlNumber[18];
    char description[64];
    char manufacturer[22];
    char model[22];
    char custom1[64];
    char custom2[64];
    char custom3[64];
    std::uint16_t testProc;
};
