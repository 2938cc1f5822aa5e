// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exit statuses of quovel-calc.

namespace quovel {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a batch line was refused, or reading or writing failed
inline constexpr int kExitUsage = 2;   // bad options, or a command-line text that does not fit

}  // namespace quovel
