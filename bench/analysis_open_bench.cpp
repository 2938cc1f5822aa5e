// SPDX-License-Identifier: GPL-3.0-or-later
// The time from choosing 税制の比較 in the main window to the comparison window painted: the
// first time in a process (the analysis part opened then, its libraries loaded) and later
// times (the window shown again after it was closed). Each first time needs a process of its
// own, so the program runs itself once per sample; on bench/desktop_screen.h's screen.
//
// The floor of the first opening is the toolkit's own first use of the window's fonts: every
// text the window shows, in the font it is shown in, measured and drawn once by Qt alone into
// an image, with no widget, after the same start (--texts writes them from an opening,
// --text-floor FILE draws them, or with --measure only measures them: what any layout of the
// window needs; bench/figures.sh counts them with callgrind).
//
//   analysis_open_bench [processes (10)]
//   analysis_open_bench --once | --texts | --text-floor FILE [--measure]

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTableView>
#include <QTextDocumentFragment>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/simulation_window.h"
#include "bench/desktop_screen.h"

namespace {

using quovel::Command;

// Counts the paints of the comparison window once it exists.
class PaintWatch : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QStringLiteral("comparison")) ++paints;
        return false;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Chooses the item and runs events until the comparison window has painted; milliseconds.
double openComparison(QAction& item, PaintWatch& watch) {
    const int before = watch.paints;
    QElapsedTimer clock;
    clock.start();
    item.trigger();
    while (watch.paints == before) QCoreApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The main window shown and settled, as a user's start leaves it.
void settle(quovel::TSimulationWindow& window) {
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) QCoreApplication::processEvents();
}

QAction* comparisonItem(quovel::TSimulationWindow& window) {
    for (QAction* a : window.findChildren<QAction*>())
        if (a->data().toInt() == static_cast<int>(Command::ShowComparison)) return a;
    return nullptr;
}

// One shown text: its font, whether it is only measured (a header measures every heading in
// bold, in case it is highlighted), the width it is laid out in, and the text.
struct ShownText {
    QFont font;
    bool measuredOnly = false;
    int width = 0;
    QString text;
};

// A line each: the font, the flag, the width and the text, percent-encoded (it may hold lines).
QString lineOf(const ShownText& t) {
    return t.font.toString() + QLatin1Char('\t') + QString::number(int(t.measuredOnly)) + QLatin1Char('\t') +
           QString::number(t.width) + QLatin1Char('\t') + QString::fromLatin1(t.text.toUtf8().toPercentEncoding());
}

ShownText textOf(const QString& line) {
    const QStringList parts = line.split(QLatin1Char('\t'));
    ShownText t;
    if (parts.size() != 4) return t;
    t.font.fromString(parts[0]);
    t.measuredOnly = parts[1] == QLatin1String("1");
    t.width = parts[2].toInt();
    t.text = QString::fromUtf8(QByteArray::fromPercentEncoding(parts[3].toLatin1()));
    return t;
}

// What a widget's text is drawn without: a mnemonic's ampersand.
QString withoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Every text the window shows, in its font.
std::vector<ShownText> shownTexts(QWidget& window) {
    std::vector<ShownText> texts;
    const auto add = [&](const QWidget& w, const QFont& font, const QString& text, bool measuredOnly = false) {
        if (!text.isEmpty()) texts.push_back({font, measuredOnly, w.width(), text});
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            add(*l, l->font(), Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText
                                   ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                   : withoutMnemonic(l->text()));
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            add(*b, b->font(), withoutMnemonic(b->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            add(*g, g->font(), withoutMnemonic(g->title()));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            add(*e, e->font(), e->text());
            add(*e, e->font(), e->placeholderText());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) add(*c, c->font(), c->itemText(i), i != c->currentIndex());
        } else if (auto* v = qobject_cast<QTableView*>(w)) {
            const QAbstractItemModel* m = v->model();
            const auto fontOf = [&](const QVariant& given) {
                return given.canConvert<QFont>() ? qvariant_cast<QFont>(given).resolve(v->font()) : v->font();
            };
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QModelIndex i = m->index(r, c);
                    add(*v, fontOf(m->data(i, Qt::FontRole)), m->data(i).toString());
                }
            for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
                for (int s = 0; s < (o == Qt::Horizontal ? m->columnCount() : m->rowCount()); ++s) {
                    const QFont font = fontOf(m->headerData(s, o, Qt::FontRole));
                    const QString text = m->headerData(s, o).toString();
                    add(*v, font, text);
                    QFont bold = font;
                    bold.setBold(true);
                    if (!font.bold()) add(*v, bold, text, true);
                }
        }
    }
    return texts;
}

// The texts measured and drawn by Qt alone, counted as the first opening is.
int textFloor(const char* path, bool measureOnly) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    quovel::TSimulationWindow window;
    settle(window);
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    CALLGRIND_ZERO_STATS;
    std::vector<ShownText> texts;
    for (const QString& line : lines)
        if (ShownText t = textOf(line); !t.text.isEmpty()) texts.push_back(std::move(t));
    QPainter painter(&image);
    for (const ShownText& t : texts) {
        const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;
        const QRect room(0, 0, std::max(t.width, 1), 1080);
        const QRect needed = QFontMetrics(t.font).boundingRect(room, flags, t.text);
        if (t.measuredOnly || measureOnly) continue;
        painter.setFont(t.font);
        painter.drawText(needed, flags, t.text);
    }
    painter.end();
    CALLGRIND_DUMP_STATS_AT("text floor");
    std::printf("%zu texts\n", texts.size());
    return 0;
}

// One process: the first opening, then later ones; prints "first later..." in milliseconds.
// With texts, writes the texts of the first opening instead.
int once(bool texts) {
    quovel::TSimulationWindow window;
    settle(window);
    QAction* item = comparisonItem(window);
    if (item == nullptr) return 1;
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    // Under callgrind the first opening and the second are counted apart (bench/figures.sh);
    // elsewhere the requests do nothing.
    CALLGRIND_ZERO_STATS;
    std::printf("%.2f", openComparison(*item, watch));
    CALLGRIND_DUMP_STATS_AT("first opening");
    if (texts) {
        std::printf("\n");
        for (const ShownText& t : shownTexts(*window.findChild<QWidget*>(QStringLiteral("comparison"))))
            std::printf("%s\n", lineOf(t).toUtf8().constData());
        return 0;
    }
    for (int i = 0; i < 20; ++i) {
        window.findChild<QWidget*>(QStringLiteral("comparison"))->close();
        QCoreApplication::processEvents();
        if (i == 0) CALLGRIND_ZERO_STATS;
        std::printf(" %.2f", openComparison(*item, watch));
        if (i == 0) CALLGRIND_DUMP_STATS_AT("later opening");
    }
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    quovel::bench::useDesktopScreen();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--once" || mode == "--texts" || (mode == "--text-floor" && argc > 2)) {
        QApplication app(argc, argv);
        if (mode == "--text-floor") return textFloor(argv[2], argc > 3 && QByteArray(argv[3]) == "--measure");
        return once(mode == "--texts");
    }
    QCoreApplication app(argc, argv);
    const int processes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    std::vector<double> first, later;
    for (int i = 0; i < processes; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        if (!p.waitForFinished(60'000) || p.exitCode() != 0) {
            std::fprintf(stderr, "analysis_open_bench: a run failed\n%s", p.readAllStandardError().constData());
            return 1;
        }
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        first.push_back(figures.front().toDouble());
        for (qsizetype k = 1; k < figures.size(); ++k) later.push_back(figures[k].toDouble());
    }
    std::printf("税制の比較 chosen to the window painted, median of %d processes:\n", processes);
    std::printf("  first in a process  %7.1f ms  (aim: 150 ms, the part's loading included)\n", median(first));
    std::printf("  later               %7.1f ms  (aim: 30 ms; median of %zu)\n", median(later), later.size());
    return 0;
}
