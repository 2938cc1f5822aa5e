// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/export_file.h"

#include <QCoreApplication>
#include <QFile>

#include <string_view>

#include "document/replace_file.h"

namespace quovel {

QString cannotWriteText(const QString& where) {
    return QCoreApplication::translate("ExportFile", "%1 に書き込めません").arg(where);
}

std::optional<QString> exportFile(const QString& path, QByteArrayView bytes) {
    const std::string_view content(bytes.data(), std::size_t(bytes.size()));
    ReplaceOptions options;
    options.redrawable = true;  // exported again at will
    if (replaceFile(QFile::encodeName(path).toStdString(), content, options)) return std::nullopt;
    return cannotWriteText(path);
}

}  // namespace quovel
