#pragma once
// One computed case: its texts, the twenty figures and the cells the table shows.

#include "engine/simulation.h"

namespace quovel {

struct CalcResult {
    Preconditions texts;
    ScenarioValues values;
    ResultGrid grid;
};

// As the results command does it: no validation, so "abc" counts as 0 and "-5" as -5.
inline CalcResult calculate(const Preconditions& texts) {
    CalcResult result{texts, computeScenarios(texts), {}};
    result.grid = fillResultGrid(result.values);
    return result;
}

}  // namespace quovel
