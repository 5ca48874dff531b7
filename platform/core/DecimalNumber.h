// SPDX-License-Identifier: MIT
#pragma once

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace suminosuke {

// Whether the standard library reads a double with std::from_chars. Some
// (the one that WebAssembly builds use) have from_chars for integers only.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
constexpr bool LibraryReadsDoubles = true;
#else
constexpr bool LibraryReadsDoubles = false;
#endif

// Fixed: digits with an optional fraction. General: an exponent may follow.
enum class DecimalFormat { Fixed, General };

// The end of the decimal number that starts at `first`: an optional "-",
// digits with an optional "." among or after them (at least one digit), and
// in the general format an optional exponent ("e" or "E", an optional sign,
// digits). Returns first when no number starts there.
inline const char* DecimalNumberEnd(const char* first, const char* last, DecimalFormat format)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    bool digits = false;
    for (; p != last && isDigit(*p); ++p)
        digits = true;
    if (p != last && *p == '.')
        for (++p; p != last && isDigit(*p); ++p)
            digits = true;
    if (!digits)
        return first;
    if (format == DecimalFormat::General && p != last && (*p == 'e' || *p == 'E')) {
        const char* exponent = p + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        if (exponent != last && isDigit(*exponent)) {
            while (exponent != last && isDigit(*exponent))
                ++exponent;
            p = exponent;
        }
    }
    return p;
}

// The reading of a decimal number for libraries without from_chars for
// doubles: strtod, which rounds to the nearest double as from_chars does,
// given the number with the decimal point of the C library's current locale
// in place of ".", so that a desktop set to write "1,5" still reads "1.5".
inline std::from_chars_result PortableDecimalFromChars(const char* first, const char* last, double& value,
                                                       DecimalFormat format = DecimalFormat::General)
{
    const char* const end = DecimalNumberEnd(first, last, format);
    if (end == first)
        return {first, std::errc::invalid_argument};
    const char* const point = std::localeconv()->decimal_point;
    std::string number;
    for (const char* p = first; p != end; ++p) {
        if (*p == '.')
            number += point;
        else
            number += *p;
    }
    errno = 0;
    char* stop = nullptr;
    const double read = std::strtod(number.c_str(), &stop);
    if (stop != number.c_str() + number.size())
        return {first, std::errc::invalid_argument};
    // Too large, or too small for anything but zero: a result beyond the
    // range, as from_chars reports it, with value untouched. The C library
    // also reports the numbers below the normal ones, which from_chars reads.
    if (errno == ERANGE && !(std::isfinite(read) && read != 0))
        return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

// Reads a decimal number (see DecimalNumberEnd) from the characters at
// first, as std::from_chars does for a double, whatever the locale: the
// result's ptr is the end of the number; no number there is
// invalid_argument, one beyond the range of a double result_out_of_range,
// and value is then left as it was. A leading "+", spaces, "inf", "nan" and
// hexadecimal are not numbers here.
inline std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value,
                                               DecimalFormat format = DecimalFormat::General)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const char* const end = DecimalNumberEnd(first, last, format);
    if (end == first)
        return {first, std::errc::invalid_argument};
    return std::from_chars(first, end, value,
                           format == DecimalFormat::Fixed ? std::chars_format::fixed : std::chars_format::general);
#else
    return PortableDecimalFromChars(first, last, value, format);
#endif
}

} // namespace suminosuke
