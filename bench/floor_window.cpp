// SPDX-License-Identifier: GPL-3.0-or-later
// The startup benchmark's floor: the least a Qt Widgets program with quovel's menu bar does
// before its window shows. The same six Japanese titles in one bar (the analysis menu's too), a separator before help as
// quovel has it, so the CJK font fallback that drawing them needs is in the floor too.
// startup.sh times it beside quovel.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "resources/menu.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bench_floor_window"));
    for (const quovel::MenuPopup& popup : quovel::mainMenu()) {
        if (popup.atRightEnd) window.menuBar()->addSeparator();
        window.menuBar()->addMenu(QString::fromUtf8(popup.text.data(), qsizetype(popup.text.size())));
    }
    window.resize(612, 341);
    window.show();
    return QApplication::exec();
}
