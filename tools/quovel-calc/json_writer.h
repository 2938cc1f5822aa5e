// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compact JSON written straight into a string, for output that streams: no document is
// built. The bytes are those QJsonDocument's compact form gives for the same values, so the
// output stays what it was when it was built with QJsonObject.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quovel {

// A text spelt out in the program (a key, a fixed value), checked when the program is built:
// it needs no escaping, so it is copied as it is. Keys are most of a line's strings.
class JsonLiteral {
public:
    consteval JsonLiteral(const char* text) : text_(text) {
        if (text_.size() > 256) throw "a literal of at most 256 bytes";  // it must fit the writer's buffer
        for (const char c : text_) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' || static_cast<unsigned char>(c) >= 0x80) {
                throw "a literal must be printable ASCII without quotes or backslashes";
            }
        }
    }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// A number as JsonWriter::value(double) writes it, into out, which has room for 32 bytes;
// returns the end of the text. For a text that goes to more than one place.
char* writeJsonNumber(char* out, double number);
inline constexpr std::size_t kJsonNumberRoom = 32;

// Values, keys and containers in the order they are to appear; commas come by themselves.
// Keys are written as given: write an object's keys in sorted order to keep QJsonObject's
// order, which every object printed so far has had. The text is gathered in the writer and
// reaches out when the writer is destroyed or flushed: a line is many small pieces, and
// each append to a string has its own bookkeeping.
//
//     JsonWriter(out).beginObject().member("error", message).endObject();
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    // The name of the object member whose value comes next. Literals are always inlined: their
    // length is then known where they are written and the copy is a few moves.
    [[gnu::always_inline]] JsonWriter& key(JsonLiteral name) {
        putLiteral(name, ":");
        afterKey_ = true;
        return *this;
    }

    // A key that is data rather than spelt in the program (an engine's key), escaped as a value is.
    JsonWriter& textKey(std::string_view name) {
        value(name);
        put(':');
        afterKey_ = true;
        return *this;
    }

    // Bytes that are not UTF-8 are written as U+FFFD, one per byte, as QString::fromUtf8
    // would read them: the output stays valid UTF-8 and JSON.
    JsonWriter& value(std::string_view utf8);
    // Whole numbers up to 2^53 as integers, others as the shortest decimal that reads back
    // as the same double, in exponent form where that is shorter; NaN and infinities as null.
    JsonWriter& value(double number);
    // The shortest decimal that reads back as the same double, as std::to_chars writes it
    // (1e+06 for a million): the form the sweep's rows have always had.
    JsonWriter& shortest(double number);
    // Not value(std::int64_t): an int would be ambiguous between it and value(double).
    JsonWriter& integer(std::int64_t number);
    JsonWriter& null() {
        beginElement();
        put(std::string_view("null"));
        return *this;
    }
    // Not value(bool): a string literal would pick it over value(std::string_view).
    JsonWriter& boolean(bool v);
    // A number already written as JSON wants it, such as an exact decimal ("4831.4").
    JsonWriter& number(std::string_view digits);
    // The same from a buffer whose first length bytes are the text (writeJsonNumber's): all N
    // bytes are copied at once, a fixed move being cheaper than a copy of the length.
    template <std::size_t N>
    JsonWriter& number(const std::array<char, N>& text, std::size_t length) {
        beginElement();
        char* const at = room(N);
        std::copy(text.begin(), text.end(), at);
        cursor_ = at + length;
        return *this;
    }
    // A string that needs no escaping, such as a number's text (a table's cell), in the same way.
    template <std::size_t N>
    JsonWriter& plainValue(const std::array<char, N>& text, std::size_t length) {
        beginElement();
        char* const at = room(N + 2);
        at[0] = '"';
        std::copy(text.begin(), text.end(), at + 1);
        at[length + 1] = '"';
        cursor_ = at + length + 2;
        return *this;
    }
    [[gnu::always_inline]] JsonWriter& value(JsonLiteral text) {
        putLiteral(text, "");
        return *this;
    }

    template <typename T>
    [[gnu::always_inline]] JsonWriter& member(JsonLiteral name, const T& v) {
        return key(name).value(v);
    }

    // Appends what has been written so far to out.
    void flush() {
        out_.append(buffer_.data(), static_cast<std::size_t>(cursor_ - buffer_.data()));
        cursor_ = buffer_.data();
    }

private:
    JsonWriter& open(char bracket) {
        beginElement();
        put(bracket);
        first_ = true;
        return *this;
    }
    JsonWriter& close(char bracket) {
        put(bracket);
        first_ = false;  // the container was an element of the one around it
        return *this;
    }
    void beginElement() {
        if (!first_ && !afterKey_) put(',');
        first_ = false;
        afterKey_ = false;
    }

    // Room for n more bytes (n at most the buffer's size).
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(buffer_.data() + buffer_.size() - cursor_) < n) flush();
        return cursor_;
    }
    void put(char c) {
        *room(1) = c;
        ++cursor_;
    }
    void put(std::string_view text) {
        if (text.size() > buffer_.size()) return putLong(text);
        cursor_ = std::copy(text.begin(), text.end(), room(text.size()));
    }
    void putLong(std::string_view text);
    [[gnu::always_inline]] void putLiteral(JsonLiteral literal, std::string_view after) {
        beginElement();
        const std::string_view text = literal.text();
        char* at = room(text.size() + 2 + after.size());
        *at++ = '"';
        at = std::copy(text.begin(), text.end(), at);
        *at++ = '"';
        cursor_ = std::copy(after.begin(), after.end(), at);
    }

    std::string& out_;
    std::array<char, 4096> buffer_;
    char* cursor_ = buffer_.data();
    bool first_ = true;      // the next element is the first of its container
    bool afterKey_ = false;  // the next element is a member's value
};

}  // namespace quovel
