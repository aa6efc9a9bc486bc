#pragma once
// One Perfuva test: the two 44-byte instruction slots a test occupies in the Perfuva test table
// ("Data\pfv.dat"), 88 bytes in file order.
//
//   bytes   content
//       0   designator of the set instruction (carried unchanged)
//       1   op code of the set instruction (carried unchanged)
//    2-42   set text, blank-padded; 43 is 0
//      44   designator of the check instruction (carried unchanged)
//      45   op code of the check instruction (carried unchanged)
//      46   test type: 'R' Rate, 'V' Volume, 'P' PCA, 'O' Occlusion
//      47   channels: '1' to '4'
//   48-51   test time in seconds, 4 digits with leading zeros
//      52   TAB
//   53-86   check text, blank-padded; 87 is 0
//
// The texts by type ((5) a number written by formatValue with width 5):
//
//   Rate, Volume, Occlusion  "SET PUMP RATE=" rate(5) "ml/h AND VTBI=" volume(5) "ml"
//   PCA                      "SET PCA BOLUS=" bolus(5) "ml AND LOCKOUT=" lockout(3) " min"
//   Rate                     "CHECK RATE = " lower(5) " TO " upper(5) " ml/h"
//   Volume                   "CHECK VOLUME = " lower(5) " TO " upper(5) " ml"
//   PCA                      "CHECK BOLUS VOL=" lower(5) " TO " upper(5) " ml"
//   Occlusion                "CHECK OCCL PRESSURE < " pressure " " unit ("psi", "mmHg", "bar")
//
// Every getter reads inside its field only, so any 88 bytes can be decoded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TPerInstr {
public:
    static constexpr std::size_t Size = 88;
    enum Type { Rate = 0, Volume = 1, PCA = 2, Occlusion = 3, Undefined = 4 };

    TPerInstr();
    TPerInstr(const TPerInstr &other) = default;
    TPerInstr &operator=(const TPerInstr &other) = default;
    ~TPerInstr();

    // Both halves zero, both texts blank.
    void clear();

    int getType() const;
    void setType(int type);
    std::string getTypeName() const;
    // A byte that is no channel digit is mended to '1'.
    int getChannels();
    void setChannels(int channels);
    int getTestTime() const;
    void setTestTime(int seconds);

    std::string getTask() const;
    std::string getRate() const;
    std::string getVolume() const;
    std::string getLockout() const;
    std::string getLowerLimit() const;
    std::string getUpperLimit() const;
    std::string getUnits() const;
    int getPressureUnit() const;
    static int pressureUnitIndex(const std::string &unit);

    // Rate, Volume, Occlusion: a = rate, b = volume; PCA: a = bolus, b = lockout.
    void setSetText(const std::string &a, const std::string &b);
    // Rate, Volume, PCA: a = lower limit, b = upper limit; Occlusion: a = pressure, b = unit.
    void setCheckText(const std::string &a, const std::string &b);

    // The index (0 to 6) of the tolerance of 5, 5.5, 6, 6.5, 8, 10 or 15 per cent nearest to the
    // one the two limits make; 0 when the limits make none.
    int getToleranceIndex() const;

    static std::string cleanNumber(const std::string &text);
    static std::string formatValue(const std::string &text, std::size_t width);
    static std::string formatLockout(const std::string &text, std::size_t width = 3);
    static std::string formatPressure(const std::string &text, int unitIndex);

    // The set instruction's text (bytes 2-42) and the check instruction's (bytes 46-86), each up to
    // its first 0.
    std::string setText() const;
    std::string checkInstructionText() const;

    std::array<std::uint8_t, Size> bytes{};
};

// The whole number a text holds, or nothing: optional blanks around, an optional sign, digits.
bool parseWholeNumber(const std::string &text, long &value);
// The number a text holds as a whole (blanks around allowed), or nothing.
bool parseNumber(const std::string &text, double &value);
