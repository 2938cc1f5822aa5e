// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's exports (the report, the chart, the figures) are saved as a case file is:
// whole or not at all, so a full disk leaves the old file as it was.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quovel {

// "PATH に書き込めません"
QString cannotWriteText(const QString& where);

// None once the bytes are on disk, else the message to show.
std::optional<QString> exportFile(const QString& path, QByteArrayView bytes);

}  // namespace quovel
