// SPDX-License-Identifier: GPL-3.0-or-later
// The painters' pixels through the Qt device context: the old drawing rules, and the worked
// example's picture as the window shows it.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "display/labels.h"
#include "display/painters.h"
#include "display/table_layout.h"
#include "platform/client_image.h"
#include "platform/client_picture.h"
#include "platform/qt_device_context.h"
#include "platform/screen_font.h"
#include "fixtures.h"

namespace quovel {
namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kCyan = 0xff00ffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kMagenta = 0xffff00ff;

using testing::workedExample;
using Pixels = std::set<std::pair<int, int>>;  // (x, y): a mismatch shows where

QImage blackImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000; }

Pixels pixelsOf(const QImage& image, QRgb colour, const QRect& area) {
    Pixels found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(image, x, y) == colour) found.insert({x, y});
    return found;
}
Pixels pixelsOf(const QImage& image, QRgb colour) { return pixelsOf(image, colour, image.rect()); }

// Right and bottom exclusive.
Pixels box(int left, int top, int right, int bottom) {
    Pixels pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) pixels.insert({x, y});
    return pixels;
}
Pixels operator+(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}
Pixels operator-(Pixels a, const Pixels& b) {
    for (const auto& p : b) a.erase(p);
    return a;
}
Pixels operator&(const Pixels& a, const QRect& area) {
    Pixels inside;
    for (const auto& p : a)
        if (area.contains(p.first, p.second)) inside.insert(p);
    return inside;
}

// ---- the drawing rules ----

TEST(QtDeviceContext, BoxesLeaveOutTheirRightAndBottomEdges) {
    QImage image = blackImage(10, 8);
    {
        QtDeviceContext dc(image);
        const DcObject red = dc.createSolidBrush(colours::kRed);
        dc.fillRect({2, 3, 6, 5}, red);
        dc.fillRect({7, 0, 7, 8}, red);  // no width
        dc.fillRect({0, 6, 9, 6}, red);  // no height
    }
    EXPECT_EQ(pixelsOf(image, kRed), box(2, 3, 6, 5));
}

TEST(QtDeviceContext, RectangleIsAnOutlineInThePenAroundTheBrush) {
    QImage image = blackImage(10, 8);
    {
        QtDeviceContext dc(image);
        dc.rectangle({0, 0, 3, 3});  // the objects a new context starts with: white inside black
        dc.select(dc.createSolidBrush(colours::kGreen));
        dc.select(dc.createPen(colours::kRed));
        dc.rectangle({3, 2, 9, 7});
    }
    EXPECT_EQ(pixelsOf(image, kWhite), box(1, 1, 2, 2));
    EXPECT_EQ(pixelsOf(image, kGreen), box(4, 3, 8, 6));
    EXPECT_EQ(pixelsOf(image, kRed), box(3, 2, 9, 7) - box(4, 3, 8, 6));
}

TEST(QtDeviceContext, LinesStopBeforeTheirEndPoint) {
    QImage image = blackImage(12, 12);
    {
        QtDeviceContext dc(image);
        dc.select(dc.createPen(colours::kRed));
        dc.moveTo(1, 1);
        dc.lineTo(6, 1);   // right: x 1-5
        dc.lineTo(6, 5);   // down from the last end point: y 1-4
        dc.lineTo(2, 5);   // left: x 6-3
        dc.lineTo(2, 5);   // to where it stands: nothing
        dc.moveTo(8, 8);
        dc.lineTo(11, 11);  // diagonal: (8,8) to (10,10)
    }
    EXPECT_EQ(pixelsOf(image, kRed),
              box(1, 1, 6, 2) + box(6, 1, 7, 5) + box(3, 5, 7, 6) + (Pixels{{8, 8}, {9, 9}, {10, 10}}));
}

TEST(QtDeviceContext, SelectHandsBackThePreviousObjectAndKeepsSelectedOnesAlive) {
    QImage image = blackImage(4, 4);
    QtDeviceContext dc(image);
    const DcObject brush = dc.createSolidBrush(colours::kRed);
    const DcObject pen = dc.createPen(colours::kRed);
    const DcObject stockBrush = dc.select(brush);
    const DcObject stockPen = dc.select(pen);
    EXPECT_NE(stockBrush, DcObject::kNone);
    EXPECT_NE(stockPen, stockBrush);
    EXPECT_FALSE(dc.deleteObject(brush));
    EXPECT_EQ(dc.select(stockBrush), brush);
    EXPECT_TRUE(dc.deleteObject(brush));
    EXPECT_EQ(dc.select(brush), DcObject::kNone);
    EXPECT_EQ(dc.select(stockPen), pen);
}

TEST(QtDeviceContext, DrawsInUnifontJp) {
    EXPECT_EQ(QFontInfo(screenFont()).family(), "Unifont-JP") << "install the Debian package fonts-unifont";
    EXPECT_EQ(QFontInfo(screenFont()).pixelSize(), 16);
}

// "1" and "譲": one half-width and one full-width cell, 8 + 16 pixels wide and 16 down.
TEST(QtDeviceContext, OpaqueTextFillsEachCellFromItsTopLeftCorner) {
    QImage opaque = blackImage(40, 24);
    QImage transparent = blackImage(40, 24);
    for (QImage* image : {&opaque, &transparent}) {
        QtDeviceContext dc(*image);
        dc.setBackgroundMode(image == &opaque ? BackgroundMode::kOpaque : BackgroundMode::kTransparent);
        dc.setBackgroundColour(colours::kBlue);
        dc.setTextColour(colours::kYellow);
        dc.textOut(3, 2, "1\x8F\xF7", 3);
        dc.textOut(30, 2, "1", 0);
    }
    const Pixels cells = box(3, 2, 27, 18);
    const Pixels ink = pixelsOf(opaque, kYellow);
    EXPECT_EQ(pixelsOf(opaque, kBlue) + ink, cells);
    EXPECT_EQ(pixelsOf(transparent, kYellow), ink);
    EXPECT_TRUE(pixelsOf(transparent, kBlue).empty());
    EXPECT_FALSE(pixelsOf(opaque, kYellow, QRect(3, 2, 8, 16)).empty());
    EXPECT_FALSE(pixelsOf(opaque, kYellow, QRect(11, 2, 16, 16)).empty());
}

// ---- the picture ----

TEST(ClientImage, ShowsOnceWhenTheLastLoanComesBack) {
    ClientImage client(8, 8);
    int shown = 0;
    client.onShow([&] { ++shown; });
    DeviceContext& first = client.getDc();
    DeviceContext& second = client.getDc();
    EXPECT_EQ(&first, &second);
    client.releaseDc(second);
    EXPECT_EQ(shown, 0);
    client.releaseDc(first);
    EXPECT_EQ(shown, 1);
}

// An area nothing has been drawn on keeps no pixels, but shows and hands out its erase colour.
TEST(ClientImage, AnUndrawnAreaShowsItsEraseColour) {
    ClientImage client(4, 3);
    client.erase(QColor(255, 0, 0));
    QImage shown(4, 3, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    client.paintOnto(painter);
    painter.end();
    EXPECT_EQ(pixelsOf(shown, qRgb(255, 0, 0)).size(), 12u);
    EXPECT_EQ(pixelsOf(client.image(), qRgb(255, 0, 0)).size(), 12u);

    client.resize(5, 3);  // a new area, erased to the window colour
    EXPECT_EQ(pixelsOf(client.image(), ClientImage::windowColour().rgb()).size(), 15u);
}

TEST(ClientPicture, WithoutResultsIsTheBareWindowColour) {
    const QImage picture = renderClientPicture(CaseDocument{});
    ASSERT_EQ(picture.size(), QSize(612, 341));
    EXPECT_EQ(pixelsOf(picture, ClientImage::windowColour().rgb()).size(), 612u * 341u);
}

TEST(ClientPicture, WorkedExampleBarsFrameAndBaseline) {
    const QImage picture = renderClientPicture(workedExample());
    ASSERT_EQ(picture.size(), QSize(612, 341));
    const QRgb window = ClientImage::windowColour().rgb() | 0xff000000;
    ASSERT_NE(window, kBlue);

    // Rows 180 and 340 belong to neither painter.
    EXPECT_EQ(pixelsOf(picture, window, QRect(0, 180, 612, 1)), box(0, 180, 612, 181));
    EXPECT_EQ(pixelsOf(picture, window, QRect(0, 340, 612, 1)), box(0, 340, 612, 341));

    // Down to row 299, where the labels begin, the panel holds only the frame, the baseline
    // and the bars; the frame's sides and bottom run on past the labels.
    const QRect aboveLabels(0, 181, 612, 119);
    const Pixels frame = box(0, 181, 612, 182) + box(0, 181, 1, 340) + box(611, 181, 612, 340) + box(0, 339, 612, 340);
    const Pixels baseline = box(0, 291, 612, 292);
    const Pixels revenue = box(50, 191, 90, 291);
    const Pixels shortTerm = box(200, 259, 240, 291);
    const Pixels longTerm = box(310, 273, 350, 291);
    const Pixels reduced = box(420, 284, 460, 291);
    const Pixels replacement = box(530, 282, 570, 291);
    EXPECT_EQ(pixelsOf(picture, kGreen), revenue);
    EXPECT_EQ(pixelsOf(picture, kCyan), shortTerm);
    EXPECT_EQ(pixelsOf(picture, kRed), longTerm);
    EXPECT_EQ(pixelsOf(picture, kMagenta), reduced);
    EXPECT_EQ(pixelsOf(picture, kYellow, aboveLabels), (frame + baseline + replacement) & aboveLabels);
    EXPECT_EQ(pixelsOf(picture, kBlue, aboveLabels),
              box(0, 181, 612, 300) - frame - baseline - revenue - shortTerm - longTerm - reduced - replacement);
    for (int y = 300; y < 340; ++y) {
        EXPECT_EQ(at(picture, 0, y), kYellow) << y;
        EXPECT_EQ(at(picture, 611, y), kYellow) << y;
    }
}

TEST(ClientPicture, FiguresStandRightAlignedInTheirColumns) {
    const CaseDocument document = workedExample();
    const QImage picture = renderClientPicture(document);
    EXPECT_EQ(pixelsOf(picture, kBlue, QRect(0, 0, 612, 180)) + pixelsOf(picture, kWhite, QRect(0, 0, 612, 180)) +
                  pixelsOf(picture, kYellow, QRect(0, 0, 612, 180)),
              box(0, 0, 612, 180))
        << "the table band holds only its three colours";

    const int columnX[] = {188, 300, 412, 524};
    for (int k = 0; k < kCellCount; ++k) {
        const int column = columnX[k / kRowCount];
        const int top = 70 + 20 * (k % kRowCount);
        const int first = column + 8 * (7 - document.grid.cellLength[k]);
        const Pixels ink = pixelsOf(picture, kWhite, QRect(column - 16, top, 88, 16));
        ASSERT_FALSE(ink.empty()) << k;
        int left = 612, right = 0;
        for (const auto& p : ink) {
            left = std::min(left, p.first);
            right = std::max(right, p.first);
        }
        EXPECT_GE(left, first) << k;
        EXPECT_LT(left, first + 8) << k;
        EXPECT_GE(right, column + 48) << k;  // the last of seven 8-pixel cells
        EXPECT_LT(right, column + 56) << k;
    }
}

// Where every label of the table and the graph stands: its text cells, 8 pixels a byte.
std::vector<QRect> labelCells(const PainterLabels& labels) {
    std::vector<QRect> cells;
    const auto add = [&cells](int x, int y, std::string_view bytes) {
        cells.emplace_back(x, y, 8 * static_cast<int>(bytes.size()), 16);
    };
    int label = 0;
    for (int s = 0; s < kScenarioCount; ++s)
        for (int line = 0; line < kHeadingLines[s]; ++line, ++label)
            add(kScenarioColumnX[s] - kHeadingIndent, kLineY[line], labels.table[label]);
    add(kLabelColumnX, kLineY[0], labels.unit);
    for (int row = 0; row < kRowCount; ++row, ++label) add(kLabelColumnX, kLineY[kFirstRowLine + row], labels.table[label]);
    add(40, 320, labels.revenueCaption);
    add(348, 320, labels.taxCaption);
    const int shortNameX[] = {200, 312, 424, 536};
    for (int s = 0; s < kScenarioCount; ++s) add(shortNameX[s], 300, labels.scenarioShortNames[s]);
    return cells;
}

// English changes the labels' pixels and nothing else: the cells, the bars, the frame and the
// blue behind every label stay as they are in Japanese.
TEST(ClientPicture, EnglishRepaintsOnlyTheLabels) {
    const QImage japanese = renderClientPicture(workedExample(), Language::Japanese);
    const QImage english = renderClientPicture(workedExample(), Language::English);
    const std::vector<QRect> cells = labelCells(kJapaneseLabels);
    ASSERT_EQ(cells.size(), labelCells(kEnglishLabels).size());
    EXPECT_EQ(cells, labelCells(kEnglishLabels)) << "the English labels cover the same cells";

    Pixels outside, changed;
    for (int y = 0; y < japanese.height(); ++y) {
        for (int x = 0; x < japanese.width(); ++x) {
            if (at(japanese, x, y) == at(english, x, y)) continue;
            const bool inLabel = std::any_of(cells.begin(), cells.end(), [&](const QRect& r) { return r.contains(x, y); });
            (inLabel ? changed : outside).insert({x, y});
        }
    }
    EXPECT_EQ(outside, Pixels{}) << "pixels outside the labels differ";
    for (const QRect& cell : cells) {
        const bool differs = std::any_of(changed.begin(), changed.end(),
                                         [&](const auto& p) { return cell.contains(p.first, p.second); });
        EXPECT_TRUE(differs) << "the label at " << cell.x() << "," << cell.y() << " looks the same in English";
    }
}

}  // namespace
}  // namespace quovel
