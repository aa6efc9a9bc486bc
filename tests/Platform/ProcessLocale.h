#pragma once
// Runs a test under a process locale: the C library's (decimal comma, German month names under
// de_DE) and Qt's default. A locale the machine does not have skips the test with a note.

#include <QLocale>
#include <cctype>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace kvtest {

class ProcessLocaleTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, GetParam())) {
            GTEST_SKIP() << "the machine has no locale " << GetParam();
        }
        savedQt_ = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        if (std::string(GetParam()).rfind("de_DE", 0) == 0) {
            ASSERT_STREQ(",", std::localeconv()->decimal_point) << "the German locale is in effect";
        }
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, saved_.c_str());
        QLocale::setDefault(savedQt_);
    }

private:
    std::string saved_;
    QLocale savedQt_;
};

// The locales every such test runs under: the neutral one and a German one (built for the tests by
// tests/Platform/CMakeLists.txt where the machine has the locale sources).
inline const char *const processLocales[] = {"C", "de_DE.UTF-8"};

inline std::string localeTestName(const ::testing::TestParamInfo<const char *> &info)
{
    std::string name;
    for (const char *p = info.param; *p; ++p)
        name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return name;
}

} // namespace kvtest
