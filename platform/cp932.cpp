// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp932.h"

#include <iconv.h>

#include <utility>

namespace quovel {

namespace {

// Text is drawn a character at a time, and opening a descriptor costs more than converting
// one: each thread keeps one per direction and resets its shift state before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns the output and how many input bytes were taken.
    std::pair<std::string, std::size_t> run(std::string_view input) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(input.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* dst = out.data();
        std::size_t outLeft = out.size();
        iconv(cd_, &in, &inLeft, &dst, &outLeft);
        out.resize(out.size() - outLeft);
        return {std::move(out), input.size() - inLeft};
    }

private:
    iconv_t cd_;
};

}  // namespace

std::optional<std::string> encodeCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    if (!converter.valid()) return std::nullopt;
    auto [out, taken] = converter.run(utf8);
    if (taken != utf8.size()) return std::nullopt;
    return std::move(out);
}

std::string decodeCp932(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    std::string result;
    if (!converter.valid()) return result;
    while (!cp932.empty()) {
        auto [out, taken] = converter.run(cp932);
        result += out;
        cp932.remove_prefix(taken);
        if (!cp932.empty()) {
            result += "\xEF\xBF\xBD";  // U+FFFD for a byte that does not decode
            cp932.remove_prefix(1);
        }
    }
    return result;
}

}  // namespace quovel
