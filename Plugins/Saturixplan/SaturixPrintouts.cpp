/*
 * Each printout fills a GridListing with its head lines and their line numbers, the lines for the
 * column head and first row, and a job title. It copies a grid's rows in with takeGridRows, then
 * returns what printGridListing gives on the current printer.
 */
#include "Plugins/Saturixplan/SaturixPrintouts.h"

#include "Platform/Printer.h"
#include "Plugins/Perfuvaplan/TesterListingPrint.h"

bool printSaturixAutosequence(const TkvStringGrid &steps, int sequenceNumber, const std::string &title1,
                              const std::string &title2)
{
    GridListing listing;
    listing.top = {{0, "KV480 Saturix Autosequence #" + std::to_string(sequenceNumber)},
                   {2, "Title 1: " + title1},
                   {3, "Title 2: " + title2}};
    listing.headerLine = 5;
    listing.firstRowLine = 6;
    listing.jobTitle = "Saturix Autosequence";
    takeGridRows(steps, listing);
    return printGridListing(kv::currentPrinter(), listing);
}

bool printSaturixTestListing(const TkvStringGrid &tests)
{
    GridListing listing;
    listing.top = {{0, "KV480 Saturix Test Listing"}};
    listing.headerLine = 2;
    listing.firstRowLine = 3;
    listing.jobTitle = "Saturix Test Listing";
    takeGridRows(tests, listing);
    return printGridListing(kv::currentPrinter(), listing);
}
