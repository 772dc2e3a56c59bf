#include "engine/core/number_text.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// strtod reads the locale's decimal mark; the texts here always use '.'.
std::string WithLocaleDecimalMark(std::string_view text) {
    std::string copy(text);
    const char* mark = std::localeconv()->decimal_point;
    if (mark != nullptr && mark[0] != '.' && mark[0] != '\0') {
        for (char& c : copy) {
            if (c == '.') {
                c = mark[0];
            }
        }
    }
    return copy;
}

// printf writes the locale's decimal mark; the texts here always use '.'.
std::string DotDecimal(const char* text) {
    std::string copy(text);
    for (char& c : copy) {
        if (c == ',') {
            c = '.';
        }
    }
    return copy;
}

template <class Number, class Parse>
bool ParseWhole(std::string_view text, Number& out, Parse parse) {
    // from_chars accepts no leading space or '+', and neither do we.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0 ||
        text.front() == '+') {
        return false;
    }
    const std::string copy = WithLocaleDecimalMark(text);
    char* end = nullptr;
    errno = 0;
    const Number value = parse(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool ParseFloat(std::string_view text, float& out) {
    return ParseWhole(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

bool ParseDouble(std::string_view text, double& out) {
    return ParseWhole(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::string ShortestText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The fewest significant digits that read back the same; then the shorter of the plain and the
    // exponent notation ("10", not "1e+01"; "1e-300", not three hundred zeros).
    char scientific[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        const std::string exponentForm = DotDecimal(scientific);
        double back = 0.0;
        if (!ParseDouble(exponentForm, back) || back != value) {
            continue;
        }
        const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
        char plain[400];
        std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), value);
        const std::string plainForm = DotDecimal(plain);
        return plainForm.size() <= exponentForm.size() ? plainForm : exponentForm;
    }
    return DotDecimal(scientific);
}

}  // namespace engine
