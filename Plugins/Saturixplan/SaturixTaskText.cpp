/*
 * Builds the operator task texts from the editor's values and reads tolerances back out of them.
 * simulationTask picks one of three forms by artifact and amplitude, and writes each value with a
 * tolerance as a low-high range. taskTolerance finds a key in such a text, reads the low bound
 * with numberOr0, and returns its distance from the value.
 */
#include "Plugins/Saturixplan/SaturixTaskText.h"

#include "Platform/AnsiText.h"

#include <cctype>

namespace {

std::string range(int value, int tolerance)
{
    // A tolerance index outside 1 to 3 writes the bare value: range(97, 2) gives "95-99" and
    // range(97, 0) gives "97".
    if (tolerance < 1 || tolerance > 3)
        return std::to_string(value);
    return std::to_string(value - tolerance) + "-" + std::to_string(value + tolerance);
}

// A whole decimal number with an optional sign and leading blanks; 0 when the text is anything else.
int numberOr0(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // An empty text or a lone sign reads as 0, as does any non-digit after the sign, so "9%" gives
    // 0.
    if (at == text.size())
        return 0;
    int value = 0;
    for (; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at])))
            return 0;
        value = value * 10 + (text[at] - '0');
    }
    return negative ? -value : value;
}

} // namespace

std::string simulationTask(int spo2, int spo2Tol, int rate, int rateTol, int amplitude, std::string_view motion)
{
    const std::string artifact = kv::AnsiUpperCase(motion);
    std::string task = "CHECK SPO2=";
    // The artifact is upper-cased before the comparison, so "Off" and "off" both choose the Off
    // forms.
    if (artifact != "OFF")
        return task + std::to_string(spo2) + "%,RATE=" + std::to_string(rate) + ",(" + artifact + ")";
    // Below 30 the rate is written exact and the amplitude is added; from 30 on, both values are
    // written as ranges.
    if (amplitude < 30)
        return task + range(spo2, spo2Tol) + "%,RATE=" + std::to_string(rate) + ",AMP=" + std::to_string(amplitude) + "%";
    return task + range(spo2, spo2Tol) + "%,RATE=" + range(rate, rateTol) + " BPM";
}

std::string spo2AlarmTask(bool adult, std::string_view level)
{
    return std::string(adult ? "TEST SPO2 ALARM: ADULT 97%->" : "TEST SPO2 ALARM: NEONATE 93%->") + std::string(level);
}

std::string rateAlarmTask(bool adult, std::string_view level)
{
    std::string item(level);
    // Only the first blank is removed, so "60 BPM" becomes "60BPM".
    if (const auto blank = item.find(' '); blank != std::string::npos)
        item.erase(blank, 1);
    return std::string(adult ? "TEST RATE ALARM: ADULT 72->" : "TEST RATE ALARM: NEONATE 145->") + item;
}

std::string signalAlarmTask(bool adult, std::string_view level)
{
    return std::string(adult ? "TEST LOW SIGNAL ALM: ADULT 100->" : "TEST LOW SIGNAL ALM: NEONATE 40->") +
           std::string(level);
}

std::string motionAlarmTask(bool adult, std::string_view level)
{
    // The artifact level is upper-cased, while the other alarm texts use their level as given.
    return std::string(adult ? "TEST ARTIFACT ALM: ADULT " : "TEST ARTIFACT ALM: NEONATE ") + kv::AnsiUpperCase(level);
}

int taskTolerance(std::string_view task, std::string_view key, int value)
{
    const std::size_t found = task.find(key);
    // Behind the key; without it, from the fifth character on, as a missing key reads position 0.
    const std::size_t from = found == std::string_view::npos ? 4 : found + key.size();
    // A third character that is not a digit is dropped. In "CHECK SPO2=95-99%", the text behind
    // "SPO2=" reads "95", so the value 97 gives 2.
    std::string_view digits = from < task.size() ? task.substr(from, 3) : std::string_view{};
    if (digits.size() == 3 && !std::isdigit(static_cast<unsigned char>(digits[2])))
        digits = digits.substr(0, 2);
    const long difference = long(value) - numberOr0(digits);
    // A difference outside 0 to 3 gives 0. An exact "97%" reads 97, gives a difference of 0, and
    // so gives none.
    return difference >= 0 && difference <= 3 ? int(difference) : 0;
}
