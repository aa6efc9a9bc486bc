#pragma once
// One Defira autosequence as the analyzer stores it: 88 bytes, the file record of "Data\defira.asq"
// and the wire record of its transfers alike.
//
//   bytes   content
//    0-18   title 1: 18 characters blank-padded, then 0
//   19-37   title 2: the same
//   38-85   24 step words (16-bit little-endian); the list ends at the first 0 word
//   86-87   port word: 16 + tester port (17 to 22 for ports 1 to 6)
//
// A step names slot k of the Defira test table with the word 0x80F1 + k (entry 240 + k of the
// analyzer's proprietary instruction table). There is no head and no closing step: the steps are a
// plain list of slots. Every operation works on the raw bytes, so any 88 bytes read back the same.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TDefAutoSeq {
public:
    static constexpr std::size_t Size = 88;
    static constexpr int StepWords = 24;
    static constexpr std::uint16_t FirstSlotWord = 0x80F1;

    // No titles, no steps, tester port 3.
    TDefAutoSeq();
    TDefAutoSeq(const TDefAutoSeq &other) = default;
    TDefAutoSeq &operator=(const TDefAutoSeq &other) = default;
    ~TDefAutoSeq();

    void clear();
    // All 88 bytes zero: a default record is not empty, its port word is 19.
    bool isEmpty() const;
    void assign(const TDefAutoSeq &other) { bytes = other.bytes; }

    std::string getTitle1() const;
    std::string getTitle2() const;
    void setTitles(const std::string &title1, const std::string &title2);
    // "title 1 - title 2"; the separator only when both titles have text.
    std::string getListText() const;

    // The table slot step word i names, (word + 32527) modulo 65536.
    int getStep(int i) const;
    void setStep(int i, int slot);
    // The steps run from word 0 up to the first 0 word, 24 at most.
    int getStepCount() const;
    // 1 to 6; 0 for a port word outside 17 to 22. Storing a port outside 1 to 6 stores port 1.
    int getTesterPort() const;
    void setTesterPort(int port);

    std::uint16_t word(int i) const;
    void setWord(int i, std::uint16_t value);

    std::array<std::uint8_t, Size> bytes{};
};
