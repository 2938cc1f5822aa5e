// The startup benchmark's floor: the least a Qt Widgets program with quovel's menu bar does
// before its window shows. The same five Japanese titles, the help title in a bar of its own
// at the right end, so the CJK font fallback that drawing them needs is in the floor too.
// startup.sh times it beside quovel.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "resources/menu.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bench_floor_window"));
    auto* rightBar = new QMenuBar(window.menuBar());
    for (const quovel::MenuPopup& popup : quovel::mainMenu()) {
        QMenuBar* bar = popup.atRightEnd ? rightBar : window.menuBar();
        bar->addMenu(QString::fromUtf8(popup.text.data(), qsizetype(popup.text.size())));
    }
    window.menuBar()->setCornerWidget(rightBar, Qt::TopRightCorner);
    window.resize(612, 341);
    window.show();
    return QApplication::exec();
}
