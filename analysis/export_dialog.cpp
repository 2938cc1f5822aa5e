// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/export_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace quovel {

QString filterSuffix(const QString& filter) {
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (star < 0) return {};
    return filter.mid(star + 2).section(u')', 0, 0).section(u' ', 0, 0).toLower();
}

QString chooseExportPath(QWidget* parent, const QString& caption, const QString& suggested, const QStringList& filters) {
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // Qt's own dialog adds the suffix before it asks about an existing file.
    dialog.setDefaultSuffix(filterSuffix(filters.value(0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(filterSuffix(filter)); });
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString path = dialog.selectedFiles().constFirst();
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    // A dialog of the desktop's that gave the name as typed: the suffix, and the question, here.
    path += u'.' + filterSuffix(dialog.selectedNameFilter());
    if (QFileInfo::exists(path) &&
        QMessageBox::question(parent, caption,
                              QCoreApplication::translate("ExportDialog", "%1 は既にあります.\n置き換えますか？")
                                  .arg(QDir::toNativeSeparators(path))) != QMessageBox::Yes) {
        return {};
    }
    return path;
}

}  // namespace quovel
