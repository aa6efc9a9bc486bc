#pragma once
// One Perfuva autosequence as the analyzer stores it: 88 bytes, the file record of "Data\perfuva.asq"
// and the wire record of its transfers alike.
//
//   bytes   content
//    0-18   title 1: 18 characters blank-padded, then 0
//   19-37   title 2: the same
//   38-85   24 step words (16-bit little-endian); the list ends at the first 0 word
//   86-87   port word: 16 + tester port (17 to 22 for ports 1 to 6)
//
// A step names a slot k of the Perfuva test table with the word 0x8079 + k: the channel head
// (slot channels - 1) first, then two words per test n (slots 5 + 2n and 6 + 2n), then the closing
// head (slot 4). Every operation works on the raw bytes, so any 88 bytes read back the same.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TPerAutoSeq {
public:
    static constexpr std::size_t Size = 88;
    static constexpr int StepWords = 24;
    static constexpr std::uint16_t FirstSlotWord = 0x8079;
    static constexpr std::uint16_t ClosingHeadWord = 0x807D;
    static constexpr std::uint16_t FirstTestWord = 0x807E;
    static constexpr int MaxTest = 49;

    // One channel, no tests, tester port 1.
    TPerAutoSeq();
    TPerAutoSeq(const TPerAutoSeq &other) = default;
    TPerAutoSeq &operator=(const TPerAutoSeq &other) = default;
    ~TPerAutoSeq();

    void clear();
    bool isEmpty() const;
    void assign(const TPerAutoSeq &other) { bytes = other.bytes; }

    std::string getTitle1() const;
    std::string getTitle2() const;
    void setTitles(const std::string &title1, const std::string &title2);
    // "title 1 - title 2"; the separator only when both titles have text.
    std::string getListText() const;

    // The table slot word i names; i outside 0 to 23 gives 0.
    int getStep(int i) const;
    void setStep(int i, int slot);
    // The test (0 to 49) word i names; 0 for anything that names no test.
    int getTest(int i) const;
    // Words i and i + 1 name test n.
    void setTest(int i, int n);
    int getStepCount() const;
    int getChannels() const;
    int getTesterPort() const;
    void setTesterPort(int port);

    std::uint16_t word(int i) const;
    void setWord(int i, std::uint16_t value);
    std::uint16_t portWord() const;

    std::array<std::uint8_t, Size> bytes{};
};
