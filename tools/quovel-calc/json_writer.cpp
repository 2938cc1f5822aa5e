// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/printable_text.h"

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

// The same rule for eight bytes at once, for the short texts that are most of a line.
constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101;
constexpr std::uint64_t kHighBits = kOnes * 0x80;

// Nonzero when some byte of x is below n (n at most 0x80): the classic test for a zero byte.
constexpr std::uint64_t someByteBelow(std::uint64_t x, std::uint64_t n) { return (x - kOnes * n) & ~x & kHighBits; }

constexpr bool someNeedsCare(std::uint64_t bytes) {
    return ((bytes & kHighBits) | someByteBelow(bytes, 0x20) | someByteBelow(bytes ^ (kOnes * '"'), 1) |
            someByteBelow(bytes ^ (kOnes * '\\'), 1)) != 0;
}

std::uint32_t load4(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store4(char* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

// Copies n <= 8 bytes if none needs care; from four bytes on, two overlapping 4-byte moves
// check and copy them all.
bool copiedPlain(const char* from, std::size_t n, char* to) {
    if (n < 4) {
        if (std::any_of(from, from + n, [](char c) { return needsCare(static_cast<unsigned char>(c)); })) return false;
        std::copy(from, from + n, to);
        return true;
    }
    const std::uint32_t head = load4(from);
    const std::uint32_t tail = load4(from + n - 4);
    if (someNeedsCare(head | std::uint64_t{tail} << 32)) return false;
    store4(to, head);
    store4(to + n - 4, tail);
    return true;
}

// The escape for an ASCII byte that JSON does not take as it is.
std::string_view escaped(unsigned char b, char (&buffer)[6]) {
    switch (b) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: break;
    }
    constexpr char kDigits[] = "0123456789abcdef";
    buffer[0] = '\\';
    buffer[1] = 'u';
    buffer[2] = '0';
    buffer[3] = '0';
    buffer[4] = kDigits[b >> 4];
    buffer[5] = kDigits[b & 0x0F];
    return {buffer, sizeof buffer};
}

// Room enough for any number below: a sign, 17 digits, a point and "e-308".
constexpr std::size_t kNumberRoom = kJsonNumberRoom;

// The shortest digits in the form printf's %g would choose for them if it could pick the
// shorter of the two forms, as QByteArray::number(v, 'g', QLocale::FloatingPointShortest)
// does: the decimal form unless the exponent form is shorter. Unlike std::to_chars, a
// decimal form past the shortest digits is filled with zeros rather than exact digits.
char* writeShortest(char* out, double v) {
    char buffer[kNumberRoom];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific).ptr;
    const char* p = buffer;
    if (*p == '-') *out++ = *p++;
    const char* const e = std::find(p, end, 'e');
    char digits[20];
    std::size_t count = 0;
    for (const char* c = p; c != e; ++c) {
        if (*c != '.') digits[count++] = *c;
    }
    int exponent = 0;
    std::from_chars(e + 2, end, exponent);  // past "e" and its sign, which to_chars always writes
    if (e[1] == '-') exponent = -exponent;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const long n = static_cast<long>(count);
    const long point = exponent + 1;  // digits before the decimal point
    const long exponentLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const long decimalLength = point <= 0 ? 2 - point + n : point < n ? n + 1 : point;
    if (decimalLength > exponentLength) return std::copy(p, end, out);
    const char* const all = digits;
    if (point <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -point, '0');
        return std::copy(all, all + n, out);
    }
    if (point < n) {
        out = std::copy(all, all + point, out);
        *out++ = '.';
        return std::copy(all + point, all + n, out);
    }
    out = std::copy(all, all + n, out);
    return std::fill_n(out, point - n, '0');
}

// Figures in thousands of yen mostly have one to three decimals (a tax of 18951.075). Below
// 2^31 a double is closer than 10^-3 to its neighbours, so a decimal of at most three places
// whose last digit is not 0 and that reads back as the number (u / 1000 in double arithmetic
// is the correctly rounded reading of u thousandths) is the only decimal that short: the
// shortest, which to_chars would write too, in the same fixed form. Written with integer
// conversions at a fraction of the cost. Null when the number, not whole, is not such a
// decimal or the multiplication missed it.
char* writeFewDecimals(char* out, double number) {
    constexpr double kLimit = 2147483648.0;  // 2^31
    constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000};
    const double magnitude = std::fabs(number);
    const double thousandths = magnitude * 1000;
    if (!(magnitude < kLimit) || thousandths != std::trunc(thousandths) || thousandths / 1000 != magnitude) {
        return nullptr;
    }
    auto units = static_cast<std::uint64_t>(thousandths);
    int places = 3;
    for (; places > 0 && units % 10 == 0; --places) units /= 10;
    if (places == 0) return nullptr;  // whole: not this function's
    // The whole part cannot be off by one: the decimal is at least 10^-3 from a whole number.
    const auto whole = static_cast<std::uint64_t>(magnitude);
    std::uint64_t fraction = units - whole * kPowers[places];
    if (number < 0) *out++ = '-';
    out = std::to_chars(out, out + kNumberRoom, whole).ptr;
    *out++ = '.';
    for (int i = places; i > 0; --i, fraction /= 10) out[i - 1] = static_cast<char>('0' + fraction % 10);
    return out + places;
}

char* writeNumber(char* out, double number) {
    if (!std::isfinite(number)) return std::copy_n("null", 4, out);
    if (std::fabs(number) > kLargestExactInteger) return writeShortest(out, number);
    const auto whole = static_cast<long long>(number);
    // -0 comes out as 0, as QJsonValue's integer does. A fraction is below 2^52, and there
    // to_chars's shortest form is QJsonDocument's: the two part only where a decimal form
    // runs past the shortest digits, which takes a whole number above 2^53.
    if (static_cast<double>(whole) == number) return std::to_chars(out, out + kNumberRoom, whole).ptr;
    if (char* const end = writeFewDecimals(out, number)) return end;
    return std::to_chars(out, out + kNumberRoom, number).ptr;
}

}  // namespace

char* writeJsonNumber(char* out, double number) { return writeNumber(out, number); }

void JsonWriter::putLong(std::string_view text) {
    flush();
    out_ += text;
}

JsonWriter& JsonWriter::value(std::string_view utf8) {
    beginElement();
    if (const std::size_t n = utf8.size(); n <= 8) {
        char* const at = room(n + 2);
        if (copiedPlain(utf8.data(), n, at + 1)) {
            at[0] = '"';
            at[n + 1] = '"';
            cursor_ = at + n + 2;
            return *this;
        }
    }
    put('"');
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p != end) {
        // Plain bytes are copied while they are scanned, as many as the buffer has room for.
        char* out = room(1);
        const auto fits = static_cast<std::size_t>(buffer_.data() + buffer_.size() - out);
        const char* const stop = p + std::min(static_cast<std::size_t>(end - p), fits);
        while (p != stop && !needsCare(static_cast<unsigned char>(*p))) *out++ = *p++;
        cursor_ = out;
        if (p == stop) continue;
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x80) {
            char buffer[6];
            put(escaped(b, buffer));
            ++p;
        } else if (const std::size_t n = utf8CharLength({p, static_cast<std::size_t>(end - p)}); n > 0) {
            put({p, n});
            p += n;
        } else {
            put("\xEF\xBF\xBD");
            ++p;
        }
    }
    put('"');
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    beginElement();
    cursor_ = writeNumber(room(kNumberRoom), number);
    return *this;
}

JsonWriter& JsonWriter::shortest(double number) {
    beginElement();
    char* const at = room(kNumberRoom);
    cursor_ = std::to_chars(at, at + kNumberRoom, number).ptr;
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t number) {
    beginElement();
    char* const at = room(kNumberRoom);
    cursor_ = std::to_chars(at, at + kNumberRoom, number).ptr;
    return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
    beginElement();
    put(v ? std::string_view("true") : std::string_view("false"));
    return *this;
}

JsonWriter& JsonWriter::number(std::string_view digits) {
    beginElement();
    put(digits);
    return *this;
}

}  // namespace quovel
