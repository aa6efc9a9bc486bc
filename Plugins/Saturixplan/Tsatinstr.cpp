#include "Plugins/Saturixplan/Tsatinstr.h"

#include "Platform/AnsiText.h"
#include "Plugins/Perfuvaplan/RecordFields.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t TextOffset = 2;
constexpr std::size_t TextLength = 41;

} // namespace

Tsatinstr::~Tsatinstr()
{
    clear();
}

void Tsatinstr::clear()
{
    bytes.fill(0);
}

Tsatinstr &Tsatinstr::assign(const Tsatinstr &other)
{
    bytes = other.bytes;
    return *this;
}

std::string Tsatinstr::text() const
{
    const auto *begin = bytes.data() + TextOffset;
    const auto *end = std::find(begin, begin + TextLength, std::uint8_t{0});
    return std::string(begin, end);
}

int Tsatinstr::getTestType() const
{
    if (bytes[1] == 'E')
        return SensorElectrical;
    if (bytes[1] != 'o')
        return Unknown;
    if (bytes[2] == 'S')
        return Simulation;
    if (bytes[2] != 'A')
        return Unknown;
    switch (bytes[3]) {
    case 'S': return Spo2Alarm;
    case 'R': return RateAlarm;
    case 'L': return SignalAlarm;
    case 'M': return MotionAlarm;
    default: return Unknown;
    }
}

std::string Tsatinstr::getTestTypeName() const
{
    static const char *const names[] = {"Simulation",           "SpO2 Alarm",       "Heart Rate Alarm",
                                        "Low Signal Alarm",     "Motion Artifact Alarm", "Sensor Electrical"};
    const int type = getTestType();
    if (type != Unknown)
        return names[type];
    // The byte that made the record unknown, as one character; a zero byte shows nothing, and
    // neither does a byte the analyzer never wrote.
    const bool alarm = bytes[1] == 'o' && bytes[2] == 'A';
    std::string name = alarm ? "Error getting alarm type: " : "Error getting test type: ";
    const std::uint8_t culprit = alarm ? bytes[3] : bytes[2];
    if (culprit != 0)
        name += kv::beforeUnwritten(std::string(1, char(culprit)));
    return name;
}

std::string Tsatinstr::getTask() const
{
    std::string task = kv::beforeUnwritten(text());
    if (bytes[1] == 'o' || bytes[1] == 'C') {
        const auto tab = task.find('\t');
        if (tab != std::string::npos)
            task.erase(0, tab + 1);
    }
    return trimText(task);
}

void Tsatinstr::setTask(const std::string &task)
{
    std::string result;
    if (bytes[1] == 'o') {
        result = text();
        const auto tab = result.find('\t');
        if (tab != std::string::npos)
            result.resize(tab + 1);
        else
            result = trimText(result) + '\t';
        result += task;
    } else {
        result = task;
    }
    std::memset(bytes.data() + TextOffset, ' ', TextLength);
    std::memcpy(bytes.data() + TextOffset, result.data(), std::min(result.size(), TextLength));
    bytes[43] = 0;
}

const std::vector<int> &Tsatinstr::spo2Values()
{
    static const std::vector<int> values = {97, 93, 90, 80, 70, 55};
    return values;
}

const std::vector<int> &Tsatinstr::rateValues()
{
    static const std::vector<int> values = [] {
        std::vector<int> rates;
        for (int rate = 20; rate <= 250; rate += 10)
            rates.push_back(rate);
        return rates;
    }();
    return values;
}

const std::vector<int> &Tsatinstr::pulseValues()
{
    static const std::vector<int> values = {100, 50, 30, 20, 15, 10, 8, 6, 5, 4, 3, 2, 0};
    return values;
}

const std::vector<int> &Tsatinstr::signalValues()
{
    static const std::vector<int> values = {10, 8, 6, 5, 4, 3, 2, 0};
    return values;
}

const std::vector<std::string> &Tsatinstr::motionNames()
{
    static const std::vector<std::string> names = {"Off", "Movement", "Spike", "Tremor", "Sinewave"};
    return names;
}

const std::vector<std::string> &Tsatinstr::artifactNames()
{
    static const std::vector<std::string> names = {"Movement", "Spike", "Tremor"};
    return names;
}

const std::vector<std::string> &Tsatinstr::patientNames()
{
    static const std::vector<std::string> names = {"Adult", "Neonate"};
    return names;
}
