// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file quovel-calc draws into (a picture, a chart, a report): saved as a case file is, whole
// or not at all; what is no regular file (a pipe, /dev/stdout, a device) takes it as a stream.

#include <QByteArrayView>
#include <QIODevice>

#include <functional>
#include <string>
#include <string_view>

namespace quovel {

// Writes bytes to the file at path (native bytes). The exit status; a failure is named first
// as "quovel-calc: cannot write the <what> to <path>: <reason>".
int writeOutputFile(std::string_view what, const std::string& path, QByteArrayView bytes);

// Draws into memory first, so that a failure leaves no part of a file behind, and then
// writes the bytes as above; a drawing that fails is named as "cannot draw the <what>".
int drawOutputFile(std::string_view what, const std::string& path, const std::function<bool(QIODevice&)>& draw);

}  // namespace quovel
