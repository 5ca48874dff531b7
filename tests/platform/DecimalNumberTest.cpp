// SPDX-License-Identifier: MIT
// Reading decimal numbers: the standard library's from_chars where it reads
// doubles, the portable reading otherwise; both give the same results, and
// neither depends on the locale's decimal point.

#include "DecimalNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace suminosuke {
namespace {

using Read = std::from_chars_result (*)(const char*, const char*, double&, DecimalFormat);

// The name appears in failure messages only, to tell which of the two functions misread a text.
struct Reading {
    const char* name;
    Read read;
};

const std::vector<Reading>& Readings()
{
    static const std::vector<Reading> readings{{"portable", &PortableDecimalFromChars},
                                               {"the program's", &DecimalFromChars}};
    return readings;
}

struct Case {
    // Also the storage that the reader's pointers point into, so a case must stay in place while
    // it is read.
    std::string text;
    DecimalFormat format;
    std::errc error;
    std::size_t length; // characters taken
    double value;       // when read; otherwise the value stays as it was
};

// No row expects this number as a result, so finding it afterwards shows that a failed reading
// wrote nothing.
const double Untouched = -7.25;

// The rows fix where reading stops as well as what it yields. "1e+" gives 1 and takes one
// character, since an exponent without digits is not part of the number; "1e3" in fixed format
// also stops at the e. A leading plus or blank, "inf" and "nan" are refused, and "0x10" reads as
// the 0 before the x.
const std::vector<Case>& Cases()
{
    using F = DecimalFormat;
    static const std::vector<Case> cases{
        {"1.5", F::General, std::errc(), 3, 1.5},
        {"-0.25", F::General, std::errc(), 5, -0.25},
        {"12", F::Fixed, std::errc(), 2, 12},
        {".5", F::General, std::errc(), 2, 0.5},
        {"5.", F::General, std::errc(), 2, 5},
        {"0.1", F::General, std::errc(), 3, 0.1},
        {"1.5x", F::General, std::errc(), 3, 1.5},
        {"1,5", F::General, std::errc(), 1, 1},
        {"1e3", F::General, std::errc(), 3, 1000},
        {"1e3", F::Fixed, std::errc(), 1, 1},
        {"2.5E-1", F::General, std::errc(), 6, 0.25},
        {"1e", F::General, std::errc(), 1, 1},
        {"1e+", F::General, std::errc(), 1, 1},
        {"0x10", F::General, std::errc(), 1, 0},
        {"123456789012345678901234567890", F::General, std::errc(), 30, 123456789012345678901234567890.0},
        {"4.9e-324", F::General, std::errc(), 8, std::numeric_limits<double>::denorm_min()},
        {"1e400", F::General, std::errc::result_out_of_range, 5, Untouched},
        {"1e-400", F::General, std::errc::result_out_of_range, 6, Untouched},
        {"", F::General, std::errc::invalid_argument, 0, Untouched},
        {"-", F::General, std::errc::invalid_argument, 0, Untouched},
        {".", F::General, std::errc::invalid_argument, 0, Untouched},
        {"+1", F::General, std::errc::invalid_argument, 0, Untouched},
        {" 1", F::General, std::errc::invalid_argument, 0, Untouched},
        {"inf", F::General, std::errc::invalid_argument, 0, Untouched},
        {"nan", F::General, std::errc::invalid_argument, 0, Untouched},
        {"e5", F::General, std::errc::invalid_argument, 0, Untouched},
    };
    return cases;
}

void ExpectReadsTheTable(const Reading& reading)
{
    for (const Case& c : Cases()) {
        double value = Untouched;
        const char* first = c.text.data();
        // The end is passed explicitly, so the reader must stop there and needs no terminating
        // zero.
        const auto result = reading.read(first, first + c.text.size(), value, c.format);
        EXPECT_EQ(result.ec, c.error) << reading.name << " reading \"" << c.text << "\"";
        // After invalid_argument the pointer must still be at the start. After result_out_of_range
        // it stands behind the whole number: 5 characters for "1e400", although no value was
        // stored.
        EXPECT_EQ(result.ptr - first, std::ptrdiff_t(c.error == std::errc::invalid_argument ? 0 : c.length))
            << reading.name << " reading \"" << c.text << "\"";
        // Exact equality is meant, since a result one step away from the nearest double is an
        // error.
        EXPECT_EQ(value, c.value) << reading.name << " reading \"" << c.text << "\"";
    }
}

TEST(DecimalNumberTest, BothReadingsReadTheTable)
{
    for (const Reading& reading : Readings())
        ExpectReadsTheTable(reading);
}

// Every number of the stroke files' shape, with up to 17 significant digits,
// reads as the standard library reads it: the nearest double.
TEST(DecimalNumberTest, PortableReadingRoundsAsFromCharsDoes)
{
    // The run-time check reports the skip; the #if below is needed as well, because the call to
    // std::from_chars would not compile where the library lacks it for doubles.
    if (!LibraryReadsDoubles)
        GTEST_SKIP() << "this standard library has no from_chars for doubles to compare with";
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // A fixed start makes the same 20000 numbers on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps round on overflow, which is well defined.
    unsigned state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        // Widened before the shift, or the upper bits would be lost. The result has up to 52 bits,
        // the low ones filled from the state itself.
        const unsigned long long digits = (static_cast<unsigned long long>(state) << 20) ^ (state >> 3);
        // At most 5 digits here and 12 in the fraction make the 17 significant digits.
        const std::string whole = std::to_string(digits % 100000);
        // to_string writes no leading zeros, so a remainder of 42 becomes ".42". Both readers get
        // the same text, so this does not disturb the comparison.
        const std::string fraction = std::to_string(digits / 7 % 1000000000000ULL);
        const std::string text = (i % 3 == 0 ? "-" : "") + whole + "." + fraction;
        double expected = 0, portable = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        PortableDecimalFromChars(text.data(), text.data() + text.size(), portable);
        ASSERT_EQ(portable, expected) << text;
    }
#endif
}

// A locale whose decimal point is a comma, made for the test in `made`
// where the machine has none set up; empty when it cannot be had.
std::string CommaLocale(std::filesystem::path& made)
{
    // setlocale() both tests for a locale and switches to it, so on success the comma is already
    // in force when this returns. The caller has to switch back.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            return name;
    // The process number keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("suminosuke-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Handed over before localedef runs, so the caller can remove the folder even when the attempt
    // fails.
    made = folder;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // Only a shell that could not be started counts as -1. localedef's own exit status is not
    // consulted; what decides is whether the locale's folder is there.
    if (std::system(command.c_str()) == -1 || !std::filesystem::exists(folder / "de_DE.UTF-8"))
        return {};
    ::setenv("LOCPATH", folder.c_str(), 1);
    // glibc looks in LOCPATH for locales, so the variable has to be set before this call.
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

TEST(DecimalNumberTest, ADesktopThatWritesACommaStillReadsThePoint)
{
    std::filesystem::path made;
    const std::string locale = CommaLocale(made);
    if (!locale.empty()) {
        // Proves that the comma is really in force; otherwise the table would pass without testing
        // anything new.
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << locale;
        for (const Reading& reading : Readings())
            ExpectReadsTheTable(reading);
        // The locale belongs to the whole process, so it is put back before any other test runs.
        std::setlocale(LC_NUMERIC, "C");
    }
    // Comes before the skip below, because GTEST_SKIP returns from the test at once.
    if (!made.empty())
        std::filesystem::remove_all(made);
    if (locale.empty())
        GTEST_SKIP() << "no locale with a decimal comma: neither installed nor made with localedef";
}

} // namespace
} // namespace suminosuke
