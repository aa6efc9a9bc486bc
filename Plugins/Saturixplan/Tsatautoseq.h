#pragma once
// One Saturix autosequence as this side keeps it: 92 bytes, the record of "Data\saturix.asq".
//
//   bytes   content
//    0-18   title 1: up to 18 characters, blank-padded by setTitles, then 0
//   19-37   title 2: the same
//   38-85   24 step words (16-bit little-endian)
//   86-87   port word: 16 + tester port (17 to 22 for ports 1 to 6)
//   88-91   firmware index (32-bit little-endian): the firmware chosen in the editor; kept on this
//           side only, never sent
//
// The first 88 bytes are what the analyzer holds. Step word 0 is the set-up step: 0x8001 is Manual
// mode, 0x8001 + n the set-up entry of sequence n (Automatic). Words 1 to 23 are the tests: test i
// (0 to 62) is 0x800E + i; the first 0 word ends the list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Tsatautoseq {
public:
    static constexpr std::size_t Size = 92;
    static constexpr std::size_t RecordSize = 88;
    static constexpr std::uint16_t ManualWord = 0x8001;
    static constexpr std::uint16_t FirstTestWord = 0x800E;

    // Manual, no tests, tester port 1, firmware index 0; empty titles.
    Tsatautoseq();
    Tsatautoseq(const Tsatautoseq &other) = default;
    Tsatautoseq &operator=(const Tsatautoseq &other) = default;
    ~Tsatautoseq();

    void assign(const Tsatautoseq &other) { bytes = other.bytes; }
    // Record part and firmware index zero.
    void clear();
    // True when the 88 bytes of the record part are zero; the firmware index is not looked at.
    bool isEmpty() const;

    std::string getTitle1() const;
    std::string getTitle2() const;
    void setTitles(const std::string &title1, const std::string &title2);
    std::string getListText() const;

    // The value of step word index: the word + 32754, in 16 bits (a test index for words 1 to 23).
    // Indexes outside 0 to 23 read 32754 and store nothing.
    std::uint16_t getStep(int index) const;
    void setStep(int index, std::uint16_t value);
    bool isManual() const;
    int getTesterPort() const;
    void setTesterPort(int port);

    std::uint16_t word(int index) const;
    void setWord(int index, std::uint16_t value);
    std::uint16_t portWord() const;
    std::uint32_t firmwareIndex() const;
    void setFirmwareIndex(std::uint32_t index);

    std::array<std::uint8_t, Size> bytes{};
};
