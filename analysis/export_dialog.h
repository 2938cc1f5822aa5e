// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog of the window's exports. A name typed without an extension gets the chosen
// format's before anything is checked, so that the question before replacing a file is about
// the file that would be written.

#include <QString>
#include <QStringList>

class QWidget;

namespace quovel {

// filters as "PNG (*.png)"; the first is chosen at first. The final path, or empty when the
// user cancelled or would not replace the file.
QString chooseExportPath(QWidget* parent, const QString& caption, const QString& suggested, const QStringList& filters);

// The extension a filter such as "PNG (*.png)" stands for: "png".
QString filterSuffix(const QString& filter);

}  // namespace quovel
