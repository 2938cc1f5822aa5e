#pragma once
// Compact JSON written straight into a string, for output that streams: no document is
// built. The bytes are those QJsonDocument's compact form gives for the same values, so the
// output stays what it was when it was built with QJsonObject.

#include <string>
#include <string_view>

namespace quovel {

// Values, keys and containers in the order they are to appear; commas come by themselves.
// Keys are written as given: write an object's keys in sorted order to keep QJsonObject's
// order, which every object printed so far has had.
//
//     JsonWriter json(out);
//     json.beginObject().member("error", message).endObject();
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    // The name of the object member whose value comes next.
    JsonWriter& key(std::string_view name);

    // Bytes that are not UTF-8 are written as U+FFFD, one per byte, as QString::fromUtf8
    // would read them: the output stays valid UTF-8 and JSON.
    JsonWriter& value(std::string_view utf8);
    // Whole numbers up to 2^53 as integers, others as the shortest decimal that reads back
    // as the same double, in exponent form where that is shorter; NaN and infinities as null.
    JsonWriter& value(double number);
    // Not value(bool): a string literal would pick it over value(std::string_view).
    JsonWriter& boolean(bool v);
    // A number already written as JSON wants it, such as an exact decimal ("4831.4").
    JsonWriter& number(std::string_view digits);

    template <typename T>
    JsonWriter& member(std::string_view name, const T& v) {
        return key(name).value(v);
    }

private:
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    void beginElement() {
        if (!first_ && !afterKey_) out_ += ',';
        first_ = false;
        afterKey_ = false;
    }

    std::string& out_;
    bool first_ = true;      // the next element is the first of its container
    bool afterKey_ = false;  // the next element is a member's value
};

// The parts, for writers of other formats that quote JSON.
void appendJsonString(std::string& out, std::string_view utf8);
void appendJsonNumber(std::string& out, double number);

}  // namespace quovel
