#include "tools/quovel-calc/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "tools/quovel-calc/utf8.h"

namespace quovel {

namespace {

// Above this a double no longer holds every whole number, and QJsonValue keeps it a double.
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

// Bytes that are escaped, or that begin a character to be checked.
constexpr auto kNeedsCare = [] {
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = b < 0x20 || b == '"' || b == '\\' || b >= 0x80;
    return table;
}();

constexpr bool needsCare(unsigned char b) { return kNeedsCare[b]; }

void appendEscaped(std::string& out, unsigned char b) {
    switch (b) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\u00";
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
}

// The shortest digits in the form printf's %g would choose for them if it could pick the
// shorter of the two forms, as QByteArray::number(v, 'g', QLocale::FloatingPointShortest)
// does: the decimal form unless the exponent form is shorter. Unlike std::to_chars, a
// decimal form past the shortest digits is filled with zeros rather than exact digits.
void appendShortest(std::string& out, double v) {
    char buffer[40];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific).ptr;
    const char* p = buffer;
    if (*p == '-') out += *p++;
    const char* const e = std::find(p, end, 'e');
    std::string_view mantissa(p, static_cast<std::size_t>(e - p));
    char digits[20];
    std::size_t count = 0;
    for (char c : mantissa) {
        if (c != '.') digits[count++] = c;
    }
    int exponent = 0;
    std::from_chars(e + 2, end, exponent);  // past "e" and its sign, which to_chars always writes
    if (e[1] == '-') exponent = -exponent;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const long n = static_cast<long>(count);
    const long point = exponent + 1;  // digits before the decimal point
    const long exponentLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const long decimalLength = point <= 0 ? 2 - point + n : point < n ? n + 1 : point;
    if (decimalLength > exponentLength) {
        out.append(p, static_cast<std::size_t>(end - p));
        return;
    }
    const std::string_view all(digits, count);
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += all;
    } else if (point < n) {
        out += all.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += all.substr(static_cast<std::size_t>(point));
    } else {
        out += all;
        out.append(static_cast<std::size_t>(point - n), '0');
    }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p != end) {
        const char* plain = p;
        while (plain != end && !needsCare(static_cast<unsigned char>(*plain))) ++plain;
        out.append(p, static_cast<std::size_t>(plain - p));
        if ((p = plain) == end) break;
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x80) {
            appendEscaped(out, b);
            ++p;
        } else if (const std::size_t n = utf8CharLength({p, static_cast<std::size_t>(end - p)}); n > 0) {
            out.append(p, n);
            p += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++p;
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    if (std::fabs(number) > kLargestExactInteger) {
        appendShortest(out, number);
        return;
    }
    char buffer[32];
    const auto whole = static_cast<long long>(number);
    // -0 comes out as 0, as QJsonValue's integer does. A fraction is below 2^52, and there
    // to_chars's shortest form is QJsonDocument's: the two part only where a decimal form
    // runs past the shortest digits, which takes a whole number above 2^53.
    const char* const end = static_cast<double>(whole) == number
                                ? std::to_chars(buffer, buffer + sizeof buffer, whole).ptr
                                : std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

JsonWriter& JsonWriter::open(char bracket) {
    beginElement();
    out_ += bracket;
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    out_ += bracket;
    first_ = false;  // the container was an element of the one around it
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beginElement();
    appendJsonString(out_, name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view utf8) {
    beginElement();
    appendJsonString(out_, utf8);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    beginElement();
    appendJsonNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
    beginElement();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::number(std::string_view digits) {
    beginElement();
    out_ += digits;
    return *this;
}

}  // namespace quovel
