// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a modal dialog ended: the old end codes, the id of the button that closed it.

namespace quovel {

enum class DialogResult { Ok = 1, Cancel = 2 };

}  // namespace quovel
