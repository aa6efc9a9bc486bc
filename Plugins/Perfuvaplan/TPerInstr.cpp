/*
 * Encodes and decodes one Perfuva test held as 88 raw bytes. The setters build the set and check
 * texts from numbers through the static formatters, and the getters find the numbers again by
 * searching those texts for fixed keys. The type letter decides which texts a setter writes and
 * which keys a getter looks for, so setType must run before setSetText and setCheckText. The check
 * instruction's text field starts at the type byte, so it also covers the channel, time, tab and
 * check text, and the limit and unit getters read through it. The two free parsers accept a text
 * only when the whole trimmed text is one number.
 */
#include "Plugins/Perfuvaplan/TPerInstr.h"

#include "Platform/AnsiText.h"
#include "Platform/FormatFloat.h"
#include "Plugins/Perfuvaplan/RecordFields.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t SetTextOffset = 2;
// The set text field covers bytes 2 to 43, but reading takes one byte less (bytes 2 to 42), so the
// trailing 0 never becomes part of the text.
constexpr std::size_t SetTextField = 42; // 41 characters and the 0
// This starts at the type byte, so the check instruction's text (bytes 46 to 86) holds the type
// letter, channel digit, test time, tab and check text together, which is why getUnits finds the
// unit at position 34 of it.
constexpr std::size_t CheckInstrTextOffset = 46;
constexpr std::size_t CheckInstrTextField = 42;
constexpr std::size_t TypeOffset = 46;
constexpr std::size_t ChannelOffset = 47;
constexpr std::size_t TimeOffset = 48;
constexpr std::size_t TabOffset = 52;
constexpr std::size_t CheckTextOffset = 53;
constexpr std::size_t CheckTextField = 35; // 34 characters and the 0

// Indexed by Type: position t holds the letter stored for type t, so getType and setType convert
// both ways through this one table.
constexpr char TypeLetters[] = {'R', 'V', 'P', 'O'};
constexpr const char *TypeNames[] = {"Rate", "Volume", "PCA", "Occlusion"};
// Indexed as pressureUnitIndex and getPressureUnit return: 0 psi, 1 mmHg, 2 bar.
constexpr const char *PressureUnits[] = {"psi", "mmHg", "bar"};
// Same order as the table editor's tolerance list, so getToleranceIndex returns a position in that
// list.
constexpr double Tolerances[] = {5.0, 5.5, 6.0, 6.5, 8.0, 10.0, 15.0};

// The count characters of text after the first key; empty when the key is not there.
std::string after(const std::string &text, const char *key, std::size_t count)
{
    const auto at = text.find(key);
    if (at == std::string::npos)
        return {};
    // The key is found inside text, so the start is in range; substr stops at the end of text, so
    // fewer than count characters come back near the end: after("RATE=5.0", "RATE=", 5) gives
    // "5.0".
    return text.substr(at + std::strlen(key), count);
}

// Returns the bytes of a fixed-size field up to its first 0, or all size bytes when there is no 0;
// it never reads past size.
std::string fieldText(const std::uint8_t *field, std::size_t size)
{
    std::size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char *>(field), length);
}

} // namespace

bool parseWholeNumber(const std::string &text, long &value)
{
    const std::string trimmed = trimText(text);
    if (trimmed.empty())
        return false;
    // A lone sign counts as no number.
    std::size_t i = (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    if (i == trimmed.size())
        return false;
    for (std::size_t k = i; k < trimmed.size(); ++k)
        if (trimmed[k] < '0' || trimmed[k] > '9')
            return false;
    // strtol sets errno to ERANGE when the digits overflow long, so errno is cleared first and
    // checked afterwards.
    errno = 0;
    value = std::strtol(trimmed.c_str(), nullptr, 10);
    return errno == 0;
}

bool parseNumber(const std::string &text, double &value)
{
    const std::string trimmed = trimText(text);
    if (trimmed.empty())
        return false;
    // Only plain decimal notation: no hexadecimal, infinities or not-a-number spellings.
    for (const char c : trimmed)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    char *end = nullptr;
    value = std::strtod(trimmed.c_str(), &end);
    // strtod must consume every character, so texts such as "1.2.3" or "5-" that pass the
    // character check still fail; a value too large for double gives an infinity and is refused as
    // well.
    return end == trimmed.c_str() + trimmed.size() && std::isfinite(value);
}

TPerInstr::TPerInstr()
{
    clear();
    // Bytes 1 and 44 are the two op codes. A new test gets 'i' in both and a TAB at 52, while the
    // type and channel bytes stay blank, so it reads as Undefined and its channel byte is mended
    // to 1 on the first getChannels.
    bytes[1] = 'i';
    bytes[44] = 'i';
    bytes[TabOffset] = '\t';
}

TPerInstr::~TPerInstr()
{
    clear();
}

void TPerInstr::clear()
{
    // All 88 bytes are zeroed first, then bytes 2 to 42 and 46 to 86 are blanked. Bytes 43 and 87
    // stay 0 as the terminators, and the type, channel, time and tab bytes become blanks too.
    bytes.fill(0);
    std::memset(bytes.data() + 2, ' ', 41);
    std::memset(bytes.data() + 46, ' ', 41);
}

int TPerInstr::getType() const
{
    // Any byte other than the four letters, including the blank left by clear, reads as Undefined.
    for (int t = 0; t < 4; ++t)
        if (bytes[TypeOffset] == std::uint8_t(TypeLetters[t]))
            return t;
    return Undefined;
}

void TPerInstr::setType(int type)
{
    // Out-of-range values, Undefined among them, leave the type byte unchanged.
    if (type >= 0 && type < 4)
        bytes[TypeOffset] = std::uint8_t(TypeLetters[type]);
}

std::string TPerInstr::getTypeName() const
{
    const int type = getType();
    return type == Undefined ? "Type Undefined" : TypeNames[type];
}

int TPerInstr::getChannels()
{
    const std::uint8_t digit = bytes[ChannelOffset];
    if (digit >= '1' && digit <= '4')
        return digit - '0';
    // Writing the mended digit back is why this getter is not const; const callers work on a copy.
    bytes[ChannelOffset] = '1';
    return 1;
}

void TPerInstr::setChannels(int channels)
{
    bytes[ChannelOffset] = (channels >= 1 && channels <= 4) ? std::uint8_t('0' + channels) : std::uint8_t('1');
}

int TPerInstr::getTestTime() const
{
    long value = 0;
    // The four time bytes must trim to a whole number; blanks or any stray byte read as 10
    // seconds.
    if (!parseWholeNumber(std::string(reinterpret_cast<const char *>(bytes.data() + TimeOffset), 4), value))
        return 10;
    return int(value);
}

void TPerInstr::setTestTime(int seconds)
{
    std::string text = std::to_string(seconds);
    // Results longer than four characters become 9999, and single digits 0 to 9 become 10. Zeros
    // are then added on the left, so 30 is stored as 0030 and 7 as 0010.
    if (text.size() > 4)
        text = "9999";
    else if (text.size() < 2)
        text = "10";
    text.insert(0, 4 - text.size(), '0');
    std::memcpy(bytes.data() + TimeOffset, text.data(), 4);
}

std::string TPerInstr::setText() const
{
    return fieldText(bytes.data() + SetTextOffset, SetTextField - 1);
}

std::string TPerInstr::checkInstructionText() const
{
    return fieldText(bytes.data() + CheckInstrTextOffset, CheckInstrTextField - 1);
}

std::string TPerInstr::getTask() const
{
    return trimText(kv::beforeUnwritten(setText()));
}

std::string TPerInstr::getRate() const
{
    const int type = getType();
    // Rate, Volume and Occlusion share one set text layout, so all three read the rate after
    // "RATE="; PCA and Undefined have no rate.
    if (type == Rate || type == Volume || type == Occlusion)
        return after(setText(), "RATE=", 5);
    return {};
}

std::string TPerInstr::getVolume() const
{
    const int type = getType();
    if (type == Rate || type == Volume || type == Occlusion)
        return after(setText(), "VTBI=", 5);
    // For PCA the volume is the bolus volume.
    if (type == PCA)
        return after(setText(), "BOLUS=", 5);
    return {};
}

std::string TPerInstr::getLockout() const
{
    return getType() == PCA ? after(setText(), "LOCKOUT=", 3) : std::string();
}

std::string TPerInstr::getLowerLimit() const
{
    switch (getType()) {
    case Rate:
    case Volume:
        // The first "= " is the one after "CHECK RATE" or "CHECK VOLUME", because the bytes in
        // front of the check text hold no '='. PCA's "VOL=" has no blank after it, hence the other
        // key.
        return after(checkInstructionText(), "= ", 5);
    case PCA:
        return after(checkInstructionText(), "=", 5);
    case Occlusion:
        // Occlusion checks only an upper pressure, so its lower limit is a fixed zero.
        return "0.0";
    default:
        return {};
    }
}

std::string TPerInstr::getUpperLimit() const
{
    switch (getType()) {
    case Rate:
    case Volume:
    case PCA:
        return after(checkInstructionText(), "TO ", 5);
    case Occlusion:
        // After "< " come the four characters formatPressure writes.
        return after(checkInstructionText(), "< ", 4);
    default:
        return {};
    }
}

std::string TPerInstr::getUnits() const
{
    switch (getType()) {
    case Rate:
        return "ml/h";
    case Volume:
    case PCA:
        return "ml";
    case Occlusion: {
        const std::string text = checkInstructionText();
        // "CHECK OCCL PRESSURE < " has 22 characters; after it come a four-character pressure and
        // a blank, so the unit starts at check text position 27. That is byte 80, position 34 of
        // this text. Four characters cover "mmHg", and trimming drops the padding after "psi" or
        // "bar".
        return text.size() > 34 ? trimText(text.substr(34, 4)) : std::string();
    }
    default:
        return {};
    }
}

int TPerInstr::getPressureUnit() const
{
    // Other types and unknown units both give 0, the same index as psi.
    return getType() == Occlusion ? pressureUnitIndex(getUnits()) : 0;
}

int TPerInstr::pressureUnitIndex(const std::string &unit)
{
    for (int i = 0; i < 3; ++i)
        if (unit == PressureUnits[i])
            return i;
    return 0;
}

void TPerInstr::setSetText(const std::string &a, const std::string &b)
{
    std::string text;
    switch (getType()) {
    case Rate:
    case Volume:
    case Occlusion:
        // This text has 40 characters. The PCA text below has 41 and fills the field up to its
        // terminator. An Undefined type writes an empty text.
        text = "SET PUMP RATE=" + formatValue(a, 5) + "ml/h AND VTBI=" + formatValue(b, 5) + "ml";
        break;
    case PCA:
        text = "SET PCA BOLUS=" + formatValue(a, 5) + "ml AND LOCKOUT=" + formatLockout(b, 3) + " min";
        break;
    default:
        break;
    }
    setPaddedField(bytes.data() + SetTextOffset, SetTextField, text);
}

void TPerInstr::setCheckText(const std::string &a, const std::string &b)
{
    std::string text;
    switch (getType()) {
    case Rate:
        text = "CHECK RATE = " + formatValue(a, 5) + " TO " + formatValue(b, 5) + " ml/h";
        break;
    case Volume:
        text = "CHECK VOLUME = " + formatValue(a, 5) + " TO " + formatValue(b, 5) + " ml";
        break;
    case PCA:
        text = "CHECK BOLUS VOL=" + formatValue(a, 5) + " TO " + formatValue(b, 5) + " ml";
        break;
    case Occlusion:
        // b is the unit text itself: its index picks how the pressure is padded, and b is then
        // written after it.
        text = "CHECK OCCL PRESSURE < " + formatPressure(a, pressureUnitIndex(b)) + " " + b;
        break;
    default:
        break;
    }
    // The TAB at byte 52 separates the time from the check text; writing it here restores it in a
    // test read with another byte there.
    bytes[TabOffset] = '\t';
    setPaddedField(bytes.data() + CheckTextOffset, CheckTextField, text);
}

int TPerInstr::getToleranceIndex() const
{
    double lower = 0;
    double upper = 0;
    if (!parseNumber(cleanNumber(getLowerLimit()), lower) || !parseNumber(cleanNumber(getUpperLimit()), upper))
        return 0;
    // Limits that add up to nothing make no tolerance.
    if (upper + lower <= 0)
        return 0;
    // Limits 4.75 and 5.25 give 0.5 / 10 * 100 = 5, index 0; limits 4.5 and 5.5 give 10, index 5.
    // An Occlusion test with lower limit 0 always gives 100, index 6.
    const double tolerance = (upper - lower) / (upper + lower) * 100.0;
    int best = 0;
    for (int i = 1; i < 7; ++i)
        if (std::fabs(Tolerances[i] - tolerance) < std::fabs(Tolerances[best] - tolerance))
            best = i;
    return best;
}

std::string TPerInstr::cleanNumber(const std::string &text)
{
    std::string cleaned = text;
    // Every character other than a digit, point or minus becomes a blank, so unit suffixes drop
    // out after trimming: "4.75 ml/h" gives "4.75". Blanks left inside the number make parseNumber
    // fail.
    for (char &c : cleaned)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            c = ' ';
    return trimText(cleaned);
}

std::string TPerInstr::formatValue(const std::string &text, std::size_t width)
{
    double x = 0;
    // Text that is not a number is written as "0.000".
    if (!parseNumber(cleanNumber(text), x))
        return "0.000";
    std::string result;
    // The pattern is chosen by magnitude. Values of 1000 and above get a leading blank in front of
    // their whole-number digits.
    if (x < 10)
        result = kv::formatFloat("0.000", x);
    else if (x < 100)
        result = kv::formatFloat("#0.00", x);
    else if (x < 1000)
        result = kv::formatFloat("##0.0", x);
    else
        result = " " + kv::formatFloat("####", x);
    // Longer results are cut and shorter ones filled with '0' on the right, so the result is
    // always exactly width characters.
    if (result.size() > width)
        result.resize(width);
    else
        result.append(width - result.size(), '0');
    return result;
}

std::string TPerInstr::formatLockout(const std::string &text, std::size_t width)
{
    std::string result = text;
    // Leading zeros go but one character is kept, so "005" becomes "5" and "0" stays. A fraction
    // is cut at the point, then blanks are added on the left: "12.5" becomes " 12".
    while (result.size() > 1 && result[0] == '0')
        result.erase(0, 1);
    const auto point = result.find('.');
    if (point != std::string::npos)
        result.resize(point);
    if (result.size() > width)
        result.resize(width);
    result.insert(0, width - result.size(), ' ');
    return result;
}

std::string TPerInstr::formatPressure(const std::string &text, int unitIndex)
{
    std::string result = cleanNumber(text);
    const bool hasPoint = result.find('.') != std::string::npos;
    switch (unitIndex) {
    // psi: "5" becomes "5.0", then " 5.0".
    case 0:
        if (result.size() == 1 && !hasPoint)
            result += ".0";
        if (result.size() < 4)
            result.insert(0, 4 - result.size(), ' ');
        break;
    // mmHg: right-aligned in four places, so "250" becomes " 250".
    case 1:
        if (result.size() < 4)
            result.insert(0, 4 - result.size(), ' ');
        break;
    // bar: "1" becomes "1.", then "1.00". In every unit, values of four or more characters are
    // left as they are.
    case 2:
        if (!hasPoint)
            result += '.';
        if (result.size() < 4)
            result.append(4 - result.size(), '0');
        break;
    default:
        break;
    }
    return result;
}
