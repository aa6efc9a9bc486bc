// Reading the archiver's technical listing: what a backup check and a restore take from it.

#include "Host/ArchiveListing.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string describe(const std::vector<ArchiveEntry> &entries)
{
    std::ostringstream out;
    for (const ArchiveEntry &e : entries) {
        out << e.path << (e.folder ? " folder" : "") << (e.link ? " link" : "") << " size ";
        if (e.size)
            out << *e.size;
        else
            out << "none";
        out << ";";
    }
    return out.str();
}

TEST(ArchiveListingTest, EntriesOfTheTechnicalListing)
{
    struct Case {
        const char *name;
        const char *listing;
        const char *entries;
    } cases[] = {
        {"file made on Unix",
         "Path = Data/mit.dat\nFolder = -\nSize = 45936\nPacked Size = 1200\nAttributes =  -rw-r--r--\n\n",
         "Data/mit.dat size 45936;"},
        {"link", "Path = Data/eq.dat\nFolder = -\nSize = 6\nAttributes =  lrwxrwxrwx\n", "Data/eq.dat link size 6;"},
        {"folders by mark and by attributes",
         "Path = Data\nFolder = +\nSize = 0\n\nPath = Data/sub\nSize = 0\nAttributes = D drwxr-xr-x\n\n"
         "Path = Data/win\nAttributes = D\n",
         "Data folder size 0;Data/sub folder size 0;Data/win folder size none;"},
        {"made on Windows", "Path = Data/P.in\nFolder = -\nSize = 15\nAttributes = A\n", "Data/P.in size 15;"},
        {"sizes the listing does not give",
         "Path = a\nSize = \n\nPath = b\nSize = 12x\n\nPath = c\nSize = 99999999999999999999\n\nPath = d\n",
         "a size none;b size none;c size none;d size none;"},
        {"line ends of Windows", "Path = Data/mit.dat\r\nFolder = -\r\nSize = 7\r\n\r\nPath = x\r\n",
         "Data/mit.dat size 7;x size none;"},
        {"no blank line between entries", "Path = a\nSize = 1\nPath = b\nSize = 2\n", "a size 1;b size 2;"},
        {"lines before the first entry and lines without a value",
         "Size = 5\nFolder = +\nWARNING: something\n\nPath = a\nnonsense\nSize = 3\n", "a size 3;"},
        {"a value with the separator in it", "Path = Data/a = b.dat\nSize = 1\n", "Data/a = b.dat size 1;"},
        {"nothing", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.entries, describe(parseArchiveListing(c.listing))) << c.name;
}

} // namespace
