#include "Platform/Clock.h"
#include "Platform/DateText.h"
#include "tests/Platform/ProcessLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class DateText : public kvtest::ProcessLocaleTest {
protected:
    void TearDown() override
    {
        kv::resetClock();
        ProcessLocaleTest::TearDown();
    }

    static void setNow(QDate date, QTime time)
    {
        kv::setClock([=] { return QDateTime(date, time); });
    }
};

TEST_P(DateText, BothFormatsFromASetClock)
{
    struct Case {
        QDate date;
        QTime time;
        const char *longText, *shortText;
    };
    const Case cases[] = {
        {{2004, 1, 5}, {14, 30, 0}, "January 05 2004 - 14:30:00", "Jan 05 2004 14:30:00"},
        {{1999, 12, 31}, {23, 59, 59}, "December 31 1999 - 23:59:59", "Dec 31 1999 23:59:59"},
        {{2026, 3, 1}, {0, 0, 7}, "March 01 2026 - 00:00:07", "Mar 01 2026 00:00:07"},
        {{2030, 5, 9}, {9, 5, 0}, "May 09 2030 - 09:05:00", "May 09 2030 09:05:00"},
        {{2011, 10, 22}, {12, 0, 0}, "October 22 2011 - 12:00:00", "Oct 22 2011 12:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shortText);
        setNow(c.date, c.time);
        EXPECT_EQ(c.longText, kv::longDateTimeText(kv::now()));
        EXPECT_EQ(c.shortText, kv::shortDateTimeText(kv::now()));
    }
}

TEST_P(DateText, EveryMonthNameAndItsLookup)
{
    const char *const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(names[month - 1], kv::longMonthName(month));
        EXPECT_EQ(std::string(names[month - 1], 3), kv::shortMonthName(month));
        EXPECT_EQ(month, kv::monthFromShortName(kv::shortMonthName(month)));
        const std::string text = kv::shortDateTimeText(QDateTime(QDate(2020, month, 28), QTime(1, 2, 3)));
        EXPECT_EQ(month, kv::monthFromShortName(std::string_view(text).substr(0, 3)));
    }
    for (const int none : {0, 13, -1}) {
        EXPECT_EQ("", kv::shortMonthName(none));
        EXPECT_EQ("", kv::longMonthName(none));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, DateText, ::testing::ValuesIn(kvtest::processLocales), kvtest::localeTestName);

TEST(MonthLookup, AnyCaseOfTheExactNameOnly)
{
    struct Case {
        std::string text;
        int month;
    };
    const Case cases[] = {
        {"Jan", 1}, {"jan", 1}, {"JAN", 1}, {"dEC", 12}, {"sep", 9},
        {"", 0}, {"Ja", 0}, {"Janu", 0}, {"Jnu", 0}, {" Jan", 0}, {"Mai", 0}, {"Okt", 0},
        {std::string("Jan\0", 4), 0}, {"\xC9\xFF\x9A", 0}, {"J\xC1N", 0}, {"\x8A\x45P", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.month, kv::monthFromShortName(c.text));
    }
}

TEST(MonthLookup, ReadsNoFurtherThanTheText)
{
    // Three bytes and no terminator on the heap: a read past them stops the test under the sanitizers.
    const auto bytes = std::make_unique<char[]>(3);
    std::memcpy(bytes.get(), "Nov", 3);
    EXPECT_EQ(11, kv::monthFromShortName(std::string_view(bytes.get(), 3)));
    EXPECT_EQ(0, kv::monthFromShortName(std::string_view(bytes.get(), 2)));
}

TEST(DateTextInvalid, AnInvalidDateGivesNoText)
{
    EXPECT_EQ("", kv::longDateTimeText(QDateTime()));
    EXPECT_EQ("", kv::shortDateTimeText(QDateTime()));
}

TEST(Clock, ASetClockHoldsUntilReset)
{
    const QDateTime fixed(QDate(2004, 1, 5), QTime(14, 30, 0));
    kv::setClock([=] { return fixed; });
    EXPECT_EQ(fixed, kv::now());
    kv::resetClock();
    const QDateTime machine = QDateTime::currentDateTime();
    EXPECT_LE(std::abs(machine.secsTo(kv::now())), 5);
    kv::setClock([=] { return fixed; });
    kv::setClock({});
    EXPECT_NE(fixed, kv::now()) << "an empty clock brings the machine's back";
}

} // namespace
