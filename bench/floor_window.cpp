// The startup benchmark's floor: the least a Qt Widgets program with a menu does before its
// window shows. startup.sh times it beside quovel.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bench_floor_window"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
    QObject::connect(menu->addAction(QStringLiteral("E&xit")), &QAction::triggered, &window, &QWidget::close);
    window.resize(612, 341);
    window.show();
    return QApplication::exec();
}
