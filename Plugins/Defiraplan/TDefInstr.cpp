/*
 * Reads and edits one 44-byte Defira test record in place. The type letters near the start pick
 * the test type, and single code bytes after them hold the options: range, bank, wave, scale,
 * trigger and timer. From byte 2 on, the same bytes also form the record's text, where a tab
 * separates the code letters from a readable command such as "CHECK ENERGY=150J+/-10%". Getters
 * find each option's byte from the test type and map its letter to a row of a static name list,
 * giving -1 when the type lacks the field or the letter is out of range. Setters ignore rows
 * outside the list. Numeric limits are parsed back out of the command text, which the
 * set...Command methods write in the fixed widths those parsers expect.
 */
#include "Plugins/Defiraplan/TDefInstr.h"

#include "Platform/AnsiText.h"
#include "Platform/FormatFloat.h"
#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// Separates a record's code letters from its command text.
constexpr std::uint8_t Tab = 9;
// The text begins at byte 2, so it starts with the code letters themselves, and the tab that
// writeCommand places lies inside it.
constexpr std::size_t TextStart = 2;

// The command texts' number fields: blanks in front to three characters, zeros in front to two.
std::string lpad3(int n)
{
    std::string s = std::to_string(n);
    // 5 gives "  5" and 150 gives "150"; a longer number such as 1000 is kept whole rather than
    // cut.
    return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
}

std::string zpad2(int n)
{
    std::string s = std::to_string(n);
    // 5 gives "05" and 12 gives "12".
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// A whole decimal number, sign allowed, nothing else around it.
int integerOr(const std::string &text, int fallback)
{
    const std::string t = trimText(text);
    const char *first = t.data();
    const char *last = t.data() + t.size();
    // std::from_chars rejects a leading '+', so it is skipped first: "+12" gives 12, while "12a",
    // "" and a bare "+" give the fallback.
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    return (error == std::errc() && end == last && first != last) ? value : fallback;
}

double realOr(const std::string &text, double fallback)
{
    const std::string t = trimText(text);
    double value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole trimmed text must be the number: "2.50" gives 2.5, while an empty field or "2.5mV"
    // gives the fallback.
    return (error == std::errc() && end == t.data() + t.size() && !t.empty()) ? value : fallback;
}

// Leading zeros become blanks, then the blanks go: "07" -> "7", "00" -> "".
std::string stripZeros(std::string text)
{
    for (char &c : text) {
        if (c != '0')
            break;
        c = ' ';
    }
    return trimText(text);
}

// count characters of text starting skip characters after the start of the first marker.
std::optional<std::string> behind(const std::string &text, const std::string &marker, std::size_t skip,
                                  std::size_t count)
{
    const std::size_t at = text.find(marker);
    // A missing marker, or a skip that runs past the end, gives no field; a field cut short by the
    // end of the text is returned short.
    if (at == std::string::npos || at + skip > text.size())
        return std::nullopt;
    return text.substr(at + skip, count);
}

std::optional<std::string> after(const std::string &text, const std::string &marker, std::size_t count)
{
    return behind(text, marker, marker.size(), count);
}

std::optional<std::string> before(const std::string &text, const std::string &marker, std::size_t count)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    // At most count characters before the marker; a marker nearer the start gives fewer, e.g. "%"
    // at index 1 with count 2 yields only the character at index 0.
    const std::size_t from = at > count ? at - count : 0;
    return text.substr(from, at - from);
}

int trimmedNumber(const std::optional<std::string> &field)
{
    // A missing or unparsable field reads as -1, the same value the getters give for a type
    // without the field.
    return field ? integerOr(*field, -1) : -1;
}

int zeroStrippedNumber(const std::optional<std::string> &field, int fallback = -1)
{
    // Parsing "05" directly would give 5 as well; stripping matters for all-zero fields, which
    // become empty and so yield the fallback instead of 0.
    return field ? integerOr(stripZeros(*field), fallback) : fallback;
}

std::string entry(const std::vector<std::string> &list, int index)
{
    // An index outside the list, such as the -1 of an unknown letter, names nothing.
    return (index >= 0 && index < int(list.size())) ? list[std::size_t(index)] : std::string();
}

// The index of letter in first..last, -1 outside.
int letterIndex(std::uint8_t letter, char first, char last)
{
    // Compares as unsigned bytes, so with 'A'..'K' the letter 'A' gives 0 and 'K' gives 10, while
    // a 0 byte or anything past 'K' gives -1.
    return (letter >= std::uint8_t(first) && letter <= std::uint8_t(last)) ? letter - std::uint8_t(first) : -1;
}

// The row of an ECG wave letter 'A' to 'K' in the wave list that starts with "None"; -1 for others.
int ecgWave(std::uint8_t letter)
{
    const int index = letterIndex(letter, 'A', 'K');
    // 'A' gives row 1 and 'K' row 11, leaving row 0 for "None".
    return index < 0 ? -1 : index + 1;
}

bool inList(int index, std::size_t size)
{
    return index >= 0 && index < int(size);
}

} // namespace

TDefInstr::TDefInstr()
{
    clear();
}

void TDefInstr::clear()
{
    // Ties the record size to the slot size that clearTableSlot writes, so clearing covers exactly
    // these bytes.
    static_assert(Size == TestTableSlotSize);
    clearTableSlot(bytes.data());
}

std::string TDefInstr::text() const
{
    const auto first = bytes.begin() + TextStart;
    const auto last = first + TextSize;
    // Stops at the first 0 byte within the TextSize bytes from byte 2; with no 0 byte all TextSize
    // bytes are taken.
    return std::string(first, std::find(first, last, std::uint8_t(0)));
}

bool TDefInstr::isType(std::initializer_list<int> types) const
{
    return std::find(types.begin(), types.end(), getTestType()) != types.end();
}

int TDefInstr::getTestType() const
{
    // The letter at index 1 names prompts ('K') and pacer loads ('C') directly; 'p' leaves the
    // choice to the letter at index 2, and any other letter is NoType.
    switch (at(1)) {
    case 'K':
        return Prompt;
    case 'C':
        return PacerLoad;
    case 'p':
        break;
    default:
        return NoType;
    }
    switch (at(2)) {
    case 'E': return Energy;
    case 'T': return ChargeTime;
    case 'C': return Cardioversion;
    case 'P': return PacerPulse;
    case 'R': return PacerRefractory;
    case 'N': return PacerNoise;
    case 'S': return PacerSensitivity;
    case 'A': return Aed;
    default: return NoType;
    }
}

std::string TDefInstr::getTestTypeName() const
{
    const int type = getTestType();
    if (type != NoType)
        return testTypeNames()[std::size_t(type)];
    // For an unknown type the message names the letter that failed: the one at index 2 for 'p'
    // records, otherwise the one at index 1. A 0 letter adds nothing.
    const bool alarm = at(1) == 'p';
    std::string name = alarm ? "Error getting alarm type: " : "Error getting test type: ";
    const char letter = char(alarm ? at(2) : at(1));
    if (letter != 0)
        name += kv::beforeUnwritten(std::string(1, letter));
    return name;
}

std::string TDefInstr::getTask() const
{
    const std::string all = text();
    const int type = getTestType();
    const std::size_t tab = all.find(char(Tab));
    // Prompts, unknown types and texts without a tab show the whole text; otherwise only the
    // command after the first tab is shown, which keeps the code letters out of the editors.
    if (type == Prompt || type == NoType || tab == std::string::npos)
        return trimText(kv::beforeUnwritten(all));
    return trimText(kv::beforeUnwritten(all.substr(tab + 1)));
}

void TDefInstr::setTask(const std::string &command)
{
    std::string result;
    // Pacer loads and 'p' tests keep their code letters: the text is cut just after its first tab
    // and the command appended, with a tab added in between when neither the text nor the command
    // has one. Other records take the command as their whole text from byte 2.
    if (at(1) == 'p' || at(1) == 'C') {
        result = text();
        const std::size_t tab = result.find(char(Tab));
        if (tab != std::string::npos)
            result.erase(tab + 1);
        else if (command.find(char(Tab)) == std::string::npos)
            result += char(Tab);
        result += command;
    } else {
        result = command;
    }
    // Blank-fills the whole text area and puts a 0 at byte 43, the record's last, before copying
    // at most TextSize characters, so a shorter command leaves nothing of the old one.
    std::fill(bytes.begin() + TextStart, bytes.begin() + TextStart + TextSize, std::uint8_t(' '));
    bytes[43] = 0;
    std::copy_n(result.begin(), std::min(result.size(), TextSize), bytes.begin() + TextStart);
}

void TDefInstr::writeCommand(std::size_t tabAt, const std::string &command)
{
    // The tab goes right after the type's last code byte (8 for Energy, whose timer is at 7), so
    // setTask, which cuts after the first tab, keeps exactly the code bytes.
    bytes[tabAt] = Tab;
    setTask(command);
}

std::size_t TDefInstr::scaleByte() const
{
    // Returns the position of the scale letter for the type. 0 means the type has none, since byte
    // 0 is never a field, so callers test the result before using it.
    switch (getTestType()) {
    case Energy:
    case PacerRefractory:
    case Aed:
        return 5;
    case ChargeTime:
        return 4;
    case Cardioversion:
        return 7;
    default:
        return 0;
    }
}

std::size_t TDefInstr::waveByte() const
{
    // Refractory and sensitivity tests keep their pulse letter at 4, behind the trigger bank at 3;
    // Cardioversion's wave at 6 follows its range, sync and bank bytes.
    switch (getTestType()) {
    case Energy:
    case PacerRefractory:
    case PacerSensitivity:
    case Aed:
        return 4;
    case ChargeTime:
        return 3;
    case Cardioversion:
        return 6;
    default:
        return 0;
    }
}

std::size_t TDefInstr::timerByte() const
{
    switch (getTestType()) {
    case Energy: return 7;
    case ChargeTime: return 6;
    case Cardioversion: return 8;
    default: return 0;
    }
}

std::size_t TDefInstr::triggerByte() const
{
    switch (getTestType()) {
    // Only Energy and Charge Time carry a trigger mode.
    case Energy: return 6;
    case ChargeTime: return 5;
    default: return 0;
    }
}

int TDefInstr::getEnergyRange()
{
    if (!isType({Energy, Cardioversion}))
        return -1;
    if (at(3) == 'L')
        return 0;
    // Whatever else stands there is high, and is written so.
    bytes[3] = 'H';
    return 1;
}

void TDefInstr::setEnergyRange(int range)
{
    if (isType({Energy, Cardioversion}))
        bytes[3] = range == 0 ? 'L' : 'H';
}

int TDefInstr::getWaveIndex() const
{
    // Types without a wave byte read a letter of 0, which none of the ranges below accepts.
    const std::uint8_t letter = waveByte() ? at(waveByte()) : 0;
    switch (getTestType()) {
    case Energy:
    case ChargeTime:
        // A scale letter of '0' marks "None", index 0; otherwise 'A'..'K' give 1..11, the matching
        // waveNames rows.
        return at(scaleByte()) == '0' ? 0 : ecgWave(letter);
    case Cardioversion:
        // The bank letter at index 5 picks the list: under 'B' (sinus) wave letters 'B'..'D' give
        // 0..2, under 'D' (advisory) 'A'..'B' give 0..1, and any other bank gives -1.
        if (at(5) == 'B')
            return letterIndex(letter, 'B', 'D');
        return at(5) == 'D' ? letterIndex(letter, 'A', 'B') : -1;
    case PacerRefractory:
        return letterIndex(letter, 'B', 'C');
    case PacerSensitivity:
        return letterIndex(letter, 'A', 'E');
    case Aed:
        // AED indexes count waveNames rows without "None", so 'A' is 0 and 'J' is 9 (row 10); an
        // 'E' record reads 9 only for 'J'.
        if (at(3) == 'E')
            return letter == 'J' ? 9 : -1;
        return letterIndex(letter, 'A', 'K');
    default:
        return -1;
    }
}

void TDefInstr::setWaveIndex(int index)
{
    const std::size_t wave = waveByte();
    switch (getTestType()) {
    case Energy:
    case ChargeTime:
        // None writes scale '0' and resets the wave to 'A'. While the scale stays '0' any wave
        // reads back as 0, so choosing another wave afterwards also needs setScaleIndex.
        if (index == 0) {
            bytes[scaleByte()] = '0';
            bytes[wave] = 'A';
        } else if (inList(index, waveNames().size())) {
            // Index 3 writes '@' + 3 = 'C', the inverse of ecgWave.
            bytes[wave] = std::uint8_t('@' + index);
        }
        break;
    case Cardioversion: {
        const bool sinus = at(5) == 'B';
        // The letter base follows the current bank, so the bank must be set before the wave: index
        // 1 writes 'C' under sinus and 'B' otherwise.
        if (inList(index, sinus ? 3 : 2))
            bytes[wave] = std::uint8_t((sinus ? 'B' : 'A') + index);
        break;
    }
    case PacerRefractory:
        if (inList(index, 2))
            bytes[wave] = std::uint8_t('B' + index);
        break;
    case PacerSensitivity:
        if (inList(index, 5))
            bytes[wave] = std::uint8_t('A' + index);
        break;
    case Aed:
        if (inList(index, 11))
            bytes[wave] = std::uint8_t('A' + index);
        break;
    default:
        break;
    }
}

std::string TDefInstr::getWaveName() const
{
    const std::uint8_t letter = waveByte() ? at(waveByte()) : 0;
    switch (getTestType()) {
    case Energy:
    case ChargeTime:
        if (at(scaleByte()) == '0')
            return waveNames()[0];
        return entry(waveNames(), ecgWave(letter));
    case Cardioversion:
        if (at(5) == 'B')
            return entry(cardioWaveNames(0), letterIndex(letter, 'B', 'D'));
        return at(5) == 'D' ? entry(cardioWaveNames(1), letterIndex(letter, 'A', 'B')) : std::string();
    case PacerPulse:
        return entry(methodNames(), getPulseMethod());
    case PacerRefractory:
    case PacerSensitivity: {
        // Refractory tests use the 25 and 40 msec pulses only.
        const int bank = letterIndex(at(3), 'E', 'G');
        const int refractory = letterIndex(letter, 'B', 'C');
        const int pulse = getTestType() != PacerRefractory ? letterIndex(letter, 'A', 'E')
                          : refractory < 0                ? -1
                                                          : refractory + 1;
        if (bank < 0 || pulse < 0)
            return {};
        // Bank 'F' with letter 'C' in a sensitivity test gives "Triangle Pacer Trigger Pulse, 40
        // msec"; in a refractory test 'C' gives the same name and 'B' the 25 msec one.
        return triggerBankNames()[std::size_t(bank)] + " " + pulseNames()[std::size_t(pulse)];
    }
    case PacerNoise:
        // 'A' and 'B' here match getNoiseFrequency's 1 and 0.
        return at(3) == 'A' ? "60 Hz" : at(3) == 'B' ? "50 Hz" : "";
    case Aed:
        if (at(3) == 'E')
            return waveNames()[10];
        return at(3) == 'W' ? entry(waveNames(), ecgWave(letter)) : std::string();
    default:
        return {};
    }
}

int TDefInstr::getWaveBank() const
{
    switch (getTestType()) {
    case Cardioversion:
        return at(5) == 'B' ? 0 : at(5) == 'D' ? 1 : -1;
    case PacerRefractory:
    case PacerSensitivity:
        return letterIndex(at(3), 'E', 'G');
    case Aed:
        return at(3) == 'E' ? 0 : at(3) == 'W' ? 1 : -1;
    default:
        return -1;
    }
}

void TDefInstr::setWaveBank(int bank)
{
    // Only the bank letter is written. The wave letter stays as it is, so after a bank change it
    // can fall outside the new bank's range until setWaveIndex runs.
    switch (getTestType()) {
    case Cardioversion:
        if (inList(bank, 2))
            bytes[5] = bank == 0 ? 'B' : 'D';
        break;
    case PacerRefractory:
    case PacerSensitivity:
        if (inList(bank, 3))
            bytes[3] = std::uint8_t('E' + bank);
        break;
    case Aed:
        if (inList(bank, 2))
            bytes[3] = bank == 0 ? 'E' : 'W';
        break;
    default:
        break;
    }
}

int TDefInstr::getScaleIndex() const
{
    // Scale '1'..'3' gives 0..2 (x1, x2, x0.5); the '0' of an Energy or Charge Time "None" wave
    // gives -1.
    return scaleByte() ? letterIndex(at(scaleByte()), '1', '3') : -1;
}

void TDefInstr::setScaleIndex(int index)
{
    if (scaleByte() && inList(index, scaleNames().size()))
        bytes[scaleByte()] = std::uint8_t('1' + index);
}

std::string TDefInstr::getScaleName() const
{
    return entry(scaleNames(), getScaleIndex());
}

int TDefInstr::getTriggerMode() const
{
    // '0'..'3' give 0..3 in triggerNames order.
    return triggerByte() ? letterIndex(at(triggerByte()), '0', '3') : -1;
}

void TDefInstr::setTriggerMode(int mode)
{
    if (triggerByte() && inList(mode, triggerNames().size()))
        bytes[triggerByte()] = std::uint8_t('0' + mode);
}

int TDefInstr::getTimer() const
{
    // Timer letters 'a'..'d' give 0..3: Off, 3, 5 and 9 seconds.
    return timerByte() ? letterIndex(at(timerByte()), 'a', 'd') : -1;
}

void TDefInstr::setTimer(int timer)
{
    if (timerByte() && inList(timer, timerNames().size()))
        bytes[timerByte()] = std::uint8_t('a' + timer);
}

int TDefInstr::getSyncWave() const
{
    if (!isType({Cardioversion}))
        return -1;
    // 'R' reads as 1; every other letter reads as 0, and setSyncWave writes 'Q' for 0.
    return at(4) == 'R' ? 1 : 0;
}

void TDefInstr::setSyncWave(int sync)
{
    if (isType({Cardioversion}))
        bytes[4] = sync == 1 ? 'R' : 'Q';
}

int TDefInstr::getPulseMethod() const
{
    if (!isType({PacerPulse}))
        return -1;
    static const std::string letters = "ALTP";
    // The letter's place in "ALTP" is its methodNames row, e.g. 'L' gives 1, Leading Edge.
    const std::size_t found = letters.find(char(at(3)));
    return (at(3) != 0 && found != std::string::npos) ? int(found) : -1;
}

void TDefInstr::setPulseMethod(int method)
{
    if (isType({PacerPulse}) && inList(method, 4))
        bytes[3] = std::uint8_t("ALTP"[method]);
}

int TDefInstr::getNoiseFrequency() const
{
    if (!isType({PacerNoise}))
        return -1;
    return at(3) == 'A' ? 1 : at(3) == 'B' ? 0 : -1;
}

void TDefInstr::setNoiseFrequency(int frequency)
{
    if (isType({PacerNoise}) && inList(frequency, 2))
        bytes[3] = frequency != 0 ? 'A' : 'B';
}

int TDefInstr::getAedShock() const
{
    if (!isType({Aed}))
        return -1;
    // 'S' at index 6 is checked before 'K' at index 4, so a record with both reads 1 ("Yes")
    // rather than 2 ("Report only"); with neither it reads 0 ("No").
    if (at(6) == 'S')
        return 1;
    return at(4) == 'K' ? 2 : 0;
}

int TDefInstr::getAedType() const
{
    if (!isType({Aed}))
        return -1;
    // Any letter other than 'E' at index 3 reads as type 1.
    return at(3) == 'E' ? 0 : 1;
}

int TDefInstr::getPacerLoad() const
{
    if (!isType({PacerLoad}))
        return -1;
    const int letter = letterIndex(at(5), 'A', 'e');
    // Letter 'A' is 50 ohms and each following character adds 50: 'F' is 300, and 'e', 36 past
    // 'A', is 1,850.
    return letter < 0 ? -1 : (letter + 1) * 50;
}

void TDefInstr::setPacerLoad(int ohms)
{
    // Only loads a letter can carry: 'A' (50 ohms) to 'e' (1,850 ohms).
    if (!isType({PacerLoad}) || ohms < 50 || ohms / 50 > 'e' - '@')
        return;
    // 300 ohms gives 6 and so letter 'F'; the command text keeps the ohms exactly as given.
    bytes[5] = std::uint8_t('@' + ohms / 50);
    writeCommand(6, "SET PACER LOAD=" + std::to_string(ohms) + " OHMS");
}

int TDefInstr::getEnergy() const
{
    if (!isType({Energy, ChargeTime, Cardioversion}))
        return -1;
    // Reads the three characters lpad3 writes after "ENERGY=": "CHECK ENERGY=150J+/-10%" gives
    // 150.
    return trimmedNumber(after(text(), "ENERGY=", 3));
}

int TDefInstr::getEnergyTolerancePercent() const
{
    if (!isType({Energy, ChargeTime, Cardioversion}))
        return -1;
    // Reads the two characters after the first "+/-": "10" gives 10, while "00" gives -1 because
    // stripZeros empties it.
    return zeroStrippedNumber(after(text(), "+/-", 2));
}

int TDefInstr::getEnergyTolerance() const
{
    // 5, 10, 15 and 20 percent give 0..3; any other percent, including -1, gives -1.
    return toleranceIndex(getEnergyTolerancePercent());
}

void TDefInstr::setEnergyCommand(int joules, int tolerancePercent)
{
    if (isType({Energy}))
        writeCommand(8, "CHECK ENERGY=" + lpad3(joules) + "J+/-" + zpad2(tolerancePercent) + "%");
}

int TDefInstr::getChargeTime() const
{
    if (!isType({ChargeTime}))
        return -1;
    // In "...TIME<05sec" the field "05" gives 5.
    return zeroStrippedNumber(after(text(), "TIME<", 2));
}

void TDefInstr::setChargeCommand(int joules, int tolerancePercent, int seconds)
{
    if (isType({ChargeTime}))
        writeCommand(7, "CHECK ENERGY=" + lpad3(joules) + "J+/-" + zpad2(tolerancePercent) + "%, TIME<"
                            + zpad2(seconds) + "sec");
}

void TDefInstr::setCardioCommand(int joules, int tolerancePercent)
{
    if (isType({Cardioversion}))
        writeCommand(9, "CHECK SYNC & ENERGY=" + lpad3(joules) + "J+/-" + zpad2(tolerancePercent) + "%");
}

int TDefInstr::getAmplitude() const
{
    return isType({PacerPulse}) ? trimmedNumber(after(text(), "AMPL=", 3)) : -1;
}

int TDefInstr::getAmplitudeTolerancePercent() const
{
    // Reads the two characters before the first "%": in "CHECK AMPL= 70mA+/-10%,RATE= 70+/-5PPM"
    // that is "10".
    return isType({PacerPulse}) ? zeroStrippedNumber(before(text(), "%", 2)) : -1;
}

int TDefInstr::getAmplitudeTolerance() const
{
    return toleranceIndex(getAmplitudeTolerancePercent());
}

int TDefInstr::getRate() const
{
    return isType({PacerPulse}) ? trimmedNumber(after(text(), "RATE=", 3)) : -1;
}

int TDefInstr::getRateTolerance() const
{
    if (!isType({PacerPulse}))
        return -1;
    // The single character before "PPM", "5" in that text, becomes index 4; "0" or a missing field
    // falls back to 0 and so gives -1.
    const int ppm = zeroStrippedNumber(before(text(), "PPM", 1), 0);
    return (ppm >= 1 && ppm <= 9) ? ppm - 1 : -1;
}

void TDefInstr::setPulseCommand(int milliamps, int tolerancePercent, int ppm, int ppmTolerance)
{
    if (isType({PacerPulse}))
        writeCommand(4, "CHECK AMPL=" + lpad3(milliamps) + "mA+/-" + zpad2(tolerancePercent) + "%,RATE="
                            + lpad3(ppm) + "+/-" + std::to_string(ppmTolerance) + "PPM");
}

int TDefInstr::getRefractoryLower() const
{
    // "CHECK REFRACTORY TIME= 80-120 msec" gives 80 here, and getRefractoryUpper reads 120 nine
    // characters past the marker's start.
    return isType({PacerRefractory}) ? trimmedNumber(after(text(), "TIME=", 3)) : -1;
}

int TDefInstr::getRefractoryUpper() const
{
    // Behind "TIME=", the lower limit and the "-".
    return isType({PacerRefractory}) ? trimmedNumber(behind(text(), "TIME=", 9, 3)) : -1;
}

void TDefInstr::setRefractoryCommand(int lowerMs, int upperMs)
{
    if (isType({PacerRefractory}))
        writeCommand(6, "CHECK REFRACTORY TIME=" + lpad3(lowerMs) + "-" + lpad3(upperMs) + " msec");
}

void TDefInstr::setNoiseCommand()
{
    if (isType({PacerNoise}))
        writeCommand(4, "CHECK NOISE IMMUNITY >= 6mV");
}

double TDefInstr::getSensitivity() const
{
    if (!isType({PacerSensitivity}))
        return -1;
    // Skips "<= " and reads four characters, enough for formatFloat's "2.50". A missing or
    // unparsable field gives 2.0, while a record of another type gives -1.
    const std::optional<std::string> field = behind(text(), "<=", 3, 4);
    return field ? realOr(*field, 2.0) : 2.0;
}

void TDefInstr::setSensitivityCommand(double millivolts)
{
    if (isType({PacerSensitivity}))
        writeCommand(5, "CHECK SENSITIVITY <= " + kv::formatFloat("0.00", millivolts) + "mV");
}

const std::vector<std::string> &TDefInstr::testTypeNames()
{
    static const std::vector<std::string> names = {"Prompt",           "Energy",
                                                   "Charge Time",      "Cardioversion",
                                                   "Pacer Pulse",      "Pacer Load",
                                                   "Pacer Refractory", "Pacer Noise Immunity",
                                                   "Pacer Sensitivity", "AED"};
    return names;
}

const std::vector<std::string> &TDefInstr::waveNames()
{
    static const std::vector<std::string> names = {
        "None",
        "Coarse AFIB (AFIB1)",
        "Fine AFIB (AFIB2)",
        "Asystole - Random Baseline (ASYS1)",
        "Asystole - Flatline (ASYS2)",
        "Supraventricular Tachycardia (SVTACH)",
        "Ventricular Tachycardia, 140 BPM (VTACH1)",
        "Ventricular Tachycardia, 160 BPM (VTACH2)",
        "Ventricular Tachycardia, 190 BPM (VTACH3)",
        "Torsades de Pointes (PVTACH)",
        "Coarse VFIB (VFIB1)",
        "Fine VFIB (VFIB2)",
    };
    return names;
}

const std::vector<std::string> &TDefInstr::cardioWaveNames(int bank)
{
    static const std::vector<std::string> sinus = {"ECG 60 BPM (ECG60)", "ECG 90 BPM (ECG90)",
                                                   "ECG 120 BPM (ECG120)"};
    static const std::vector<std::string> advisory = {"Coarse AFIB (AFIB1)", "Fine AFIB (AFIB2)"};
    // Any bank other than 1 gets the sinus list.
    return bank == 1 ? advisory : sinus;
}

const std::vector<std::string> &TDefInstr::cardioBankNames()
{
    static const std::vector<std::string> names = {"Normal Sinus Rhythm", "Shock Advisory / AED"};
    return names;
}

const std::vector<std::string> &TDefInstr::triggerBankNames()
{
    static const std::vector<std::string> names = {"Square Pacer Trigger", "Triangle Pacer Trigger",
                                                   "Haversine Pacer Trigger"};
    return names;
}

const std::vector<std::string> &TDefInstr::pulseNames()
{
    static const std::vector<std::string> names = {"Pulse, 10 msec", "Pulse, 25 msec", "Pulse, 40 msec",
                                                   "Pulse, 100 msec", "Pulse, 200 msec"};
    return names;
}

const std::vector<int> &TDefInstr::pulseWidths()
{
    static const std::vector<int> widths = {10, 25, 40, 100, 200};
    return widths;
}

std::string TDefInstr::pacerShortCode(int bank, int pulse)
{
    static const char *const codes[] = {"SQRP", "TRIP", "SSQP"};
    // Bank 1 with pulse 2 gives "TRIP40"; a bank or pulse out of range gives an empty code.
    if (!inList(bank, 3) || !inList(pulse, pulseWidths().size()))
        return {};
    return codes[bank] + std::to_string(pulseWidths()[std::size_t(pulse)]);
}

const std::vector<std::string> &TDefInstr::scaleNames()
{
    static const std::vector<std::string> names = {"x1  ", "x2  ", "x0.5"};
    return names;
}

const std::vector<std::string> &TDefInstr::triggerNames()
{
    static const std::vector<std::string> names = {"Do not respond to shock", "Change to NSR60 after shock",
                                                   "Play back waveform after shock",
                                                   "Play back waveform then change to NSR60"};
    return names;
}

const std::vector<std::string> &TDefInstr::timerNames()
{
    static const std::vector<std::string> names = {"Off", "3 Seconds", "5 Seconds", "9 Seconds"};
    return names;
}

const std::vector<std::string> &TDefInstr::methodNames()
{
    static const std::vector<std::string> names = {"Average", "Leading Edge", "Trailing Edge", "Peak Value"};
    return names;
}

const std::vector<std::string> &TDefInstr::aedShockNames()
{
    static const std::vector<std::string> names = {"No", "Yes", "Report only"};
    return names;
}

const std::vector<int> &TDefInstr::tolerances()
{
    static const std::vector<int> percents = {5, 10, 15, 20};
    return percents;
}

int TDefInstr::toleranceIndex(int percent)
{
    const auto &table = tolerances();
    const auto found = std::find(table.begin(), table.end(), percent);
    return found == table.end() ? -1 : int(found - table.begin());
}
