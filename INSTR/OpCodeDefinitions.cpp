#include "INSTR/OpCodeDefinitions.h"

#include "Platform/DataFileReader.h"
#include "Platform/Paths.h"
#include "TInstrPanel/DefinitionFile.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <istream>
#include <sstream>
#include <ios>
#include <iterator>

namespace {

constexpr std::size_t LineBufferSize = 1024; // at most 1023 characters and a NUL

// Reads a definition file the way a text-mode stream with end-of-file raising getline would: CR LF
// (and a lone CR) end a line like LF, a line end counts as taken but is not stored, more than 1023
// characters fail the stream, and reaching the end of the file raises the stream failure.
class DefinitionLines {
public:
    explicit DefinitionLines(std::istream &in) : in_(in) {}

    // Fills buffer (zeroed before) and returns how many characters were taken.
    std::size_t getline(char (&buffer)[LineBufferSize])
    {
        std::memset(buffer, 0, sizeof buffer);
        if (failed_)
            return 0;
        std::size_t stored = 0;
        std::size_t taken = 0;
        for (;;) {
            const int c = next();
            if (c == EOF)
                throw std::ios_base::failure("end of file while reading an op-code definition");
            if (c == '\n')
                return taken + 1;
            if (stored == LineBufferSize - 1) {
                pending_ = c;
                failed_ = true;
                return taken;
            }
            buffer[stored++] = static_cast<char>(c);
            ++taken;
        }
    }

private:
    int next()
    {
        if (pending_ != EOF) {
            const int c = pending_;
            pending_ = EOF;
            return c;
        }
        const int c = in_.get();
        if (c == std::char_traits<char>::eof())
            return EOF;
        if (c == '\r') {
            if (in_.peek() == '\n')
                in_.get();
            return '\n';
        }
        return c;
    }

    std::istream &in_;
    int pending_ = EOF;
    bool failed_ = false;
};

// "%c%c%d" after the flag and the blank: white space, an optional sign, digits. No digits gives
// the default sort number; a number beyond int is clamped.
int sortNumberOf(const char *line)
{
    const char *p = line + 2;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return DefaultSortNumber;
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

using Pair = std::pair<char, int>;

// Lets x rise from the hole while the parent's sort number is greater, then puts it there: the end of
// both a push and a take.
void riseFrom(std::vector<Pair> &h, std::size_t hole, Pair x)
{
    while (hole > 0) {
        const std::size_t p = (hole - 1) / 2;
        if (!comparePair()(h[p], x))
            break;
        h[hole] = h[p];
        hole = p;
    }
    h[hole] = x;
}

void pushPair(std::vector<Pair> &h, Pair x)
{
    h.push_back(x);
    riseFrom(h, h.size() - 1, x);
}

Pair takeTop(std::vector<Pair> &h)
{
    const Pair top = h.front();
    const Pair x = h.back();
    h.pop_back();
    const std::size_t n = h.size();
    if (n == 0)
        return top;
    std::size_t hole = 0;
    std::size_t c = 2;
    while (c < n) {
        if (comparePair()(h[c], h[c - 1]))
            --c; // between equal children the right one is taken
        h[hole] = h[c];
        hole = c;
        c = 2 * c + 2;
    }
    if (c == n) {
        h[hole] = h[c - 1];
        hole = c - 1;
    }
    riseFrom(h, hole, x);
    return top;
}

} // namespace

const char NoDefinitionFilesText[] = "Warning!\nInstruction List Files Cannot Be Found Or Are Corrupt!\nPlease restart "
                                     "program.\nIf this problem persists, contact your software vendor.";

std::string corruptDefinitionFileText(const std::string &path)
{
    return "An unexpected error occured while processing " + path
        + ".\nThe file is corrupt.  Please contact your product's distributor immediately.";
}

std::vector<std::string> listInstructionDefinitionFiles()
{
    const std::string dataDir = kv::programPath("Data\\");
    std::vector<std::string> paths;
    for (const std::string &name : kv::listDirectory(dataDir, "*.in"))
        paths.push_back(dataDir + name);
    return paths;
}

char loadInstructionDefinition(const std::string &path, TinstStruct &definition,
                               TsortNumberMap &sortNumbers)
{
    const kv::DataFileBytes file = kv::readDataFile(path, LargestDefinitionFile);
    if (!file.ok())
        return 0;
    std::istringstream in(file.bytes);
    DefinitionLines lines(in);
    char buffer[LineBufferSize];

    if (lines.getline(buffer) < 3)
        return 0;
    definition.opCode = buffer[0];
    definition.name = buffer;

    if (lines.getline(buffer) == 0)
        return 0;
    const bool numbered = std::strlen(buffer) >= 3 && buffer[1] == ' ';
    sortNumbers.emplace(definition.opCode, numbered ? sortNumberOf(buffer) : DefaultSortNumber);
    definition.flag = buffer[0] == 'Y';
    return definition.opCode;
}

std::vector<char> opCodeOrder(const TsortNumberMap &sortNumbers)
{
    return opCodeOrderOfPairs(std::vector<Pair>(sortNumbers.begin(), sortNumbers.end()));
}

std::vector<char> opCodeOrderOfPairs(const std::vector<std::pair<char, int>> &pairsInPushOrder)
{
    std::vector<Pair> heap;
    for (const Pair &pair : pairsInPushOrder)
        pushPair(heap, pair);
    std::vector<char> order;
    while (!heap.empty())
        order.push_back(takeTop(heap).first);
    return order;
}
