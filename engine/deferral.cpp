// SPDX-License-Identifier: GPL-3.0-or-later
// 措置法36条の2 (the deferral) and 36条の4 (the replacement home's acquisition cost).

#include "engine/deferral.h"

#include <algorithm>

#include "engine/sale_parts.h"

namespace quovel {

using namespace sale;

Deferral deferralOf(Yen R, Yen A, Yen E, Yen P) {
    if (R <= 0 || P <= 0) return {};
    const Yen reinvested = std::min(P, R);
    Deferral d;
    d.deferredGain = std::max<Yen>(0, floorDiv(Wide(R - A - E) * reinvested, R));
    d.carriedCost = P >= R ? A + E + (P - R) : floorDiv(Wide(A + E) * P, R);
    return d;
}

}  // namespace quovel
