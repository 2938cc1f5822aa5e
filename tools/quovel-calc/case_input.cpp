#include "tools/quovel-calc/case_input.h"

#include <cstdio>

#include "document/case_file.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/exit_status.h"

namespace quovel {

std::optional<Preconditions> readCaseInput(const CaseInput& input, int& status) {
    if (input.caseFile) {
        CaseDocument doc;
        if (readCaseFile(doc, *input.caseFile) == CaseFileResult::Failed) {
            std::fprintf(stderr, "%s が\n見つかりません.\n", input.caseFile->c_str());
            status = kExitFailed;
            return std::nullopt;
        }
        return doc.preconditions;
    }
    std::array<std::string_view, Preconditions::kFieldCount> views;
    for (std::size_t i = 0; i < views.size(); ++i) views[i] = input.texts ? std::string_view((*input.texts)[i]) : "";
    Preconditions texts;
    if (const auto problem = textsToPreconditions(views, texts)) {
        std::fprintf(stderr, "quovel-calc: %s\n", problem->c_str());
        status = kExitUsage;
        return std::nullopt;
    }
    return texts;
}

}  // namespace quovel
