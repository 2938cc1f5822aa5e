#include "tools/quovel-calc/single.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/exit_status.h"

namespace quovel {

int runSingle(const std::array<std::string, Preconditions::kFieldCount>& utf8Texts,
              OutputFormat format) {
    std::array<std::string_view, Preconditions::kFieldCount> views;
    for (std::size_t i = 0; i < views.size(); ++i) views[i] = utf8Texts[i];

    Preconditions texts;
    if (const auto problem = textsToPreconditions(views, texts)) {
        std::fprintf(stderr, "quovel-calc: %s\n", problem->c_str());
        return kExitUsage;
    }
    std::string out;
    appendHeader(out, format, false);
    appendCase(out, format, calculate(texts), std::nullopt);

    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "quovel-calc: cannot write the standard output: %s\n", std::strerror(errno));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace quovel
