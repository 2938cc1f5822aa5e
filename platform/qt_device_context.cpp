// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_device_context.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/amount_text.h"
#include "platform/cp932.h"
#include "platform/screen_font.h"

namespace quovel {

namespace {

constexpr int kPixelsPerByte = 8;

QColor toQColor(Colour c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

QtDeviceContext::QtDeviceContext(QImage& image) : own_(std::in_place, &image), painter_(*own_) { setUp(); }

QtDeviceContext::QtDeviceContext(QPainter& painter) : painter_(painter) {
    painter_.save();
    setUp();
}

QtDeviceContext::~QtDeviceContext() {
    if (!own_) painter_.restore();
}

void QtDeviceContext::setUp() {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    brush_ = add(Kind::kBrush, Qt::white, true);
    pen_ = add(Kind::kPen, Qt::black, true);
}

// Only text needs the screen font; a context that draws none does not load it.
void QtDeviceContext::loadFont() {
    if (fontLoaded_) return;
    fontLoaded_ = true;
    painter_.setFont(screenFont());
    font_ = QRawFont::fromFont(painter_.font());
    const QFontMetrics metrics(painter_.font());
    ascent_ = metrics.ascent();
    cellHeight_ = metrics.height();
}

DcObject QtDeviceContext::add(Kind kind, QColor colour, bool stock) {
    const DcObject object{nextId_++};
    objects_.emplace(object, Object{kind, colour, stock});
    return object;
}

DcObject QtDeviceContext::createSolidBrush(Colour colour) { return add(Kind::kBrush, toQColor(colour), false); }

DcObject QtDeviceContext::createPen(Colour colour) { return add(Kind::kPen, toQColor(colour), false); }

DcObject QtDeviceContext::select(DcObject object) {
    const auto it = objects_.find(object);
    if (it == objects_.end()) return DcObject::kNone;
    DcObject& current = it->second.kind == Kind::kBrush ? brush_ : pen_;
    return std::exchange(current, object);
}

bool QtDeviceContext::deleteObject(DcObject object) {
    const auto it = objects_.find(object);
    if (it == objects_.end() || object == brush_ || object == pen_) return false;
    if (!it->second.stock) objects_.erase(it);
    return true;
}

void QtDeviceContext::fill(const Rect& rect, const QColor& colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    painter_.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), colour);
}

void QtDeviceContext::fillRect(const Rect& rect, DcObject brush) {
    const auto it = objects_.find(brush);
    if (it == objects_.end() || it->second.kind != Kind::kBrush) return;
    fill(rect, it->second.colour);
}

void QtDeviceContext::rectangle(const Rect& given) {
    const Rect r{std::min(given.left, given.right), std::min(given.top, given.bottom),
                 std::max(given.left, given.right), std::max(given.top, given.bottom)};
    fill({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, objects_.at(brush_).colour);
    const QColor outline = objects_.at(pen_).colour;
    fill({r.left, r.top, r.right, r.top + 1}, outline);
    fill({r.left, r.bottom - 1, r.right, r.bottom}, outline);
    fill({r.left, r.top, r.left + 1, r.bottom}, outline);
    fill({r.right - 1, r.top, r.right, r.bottom}, outline);
}

void QtDeviceContext::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void QtDeviceContext::lineTo(int x, int y) {
    const QColor colour = objects_.at(pen_).colour;
    if (x == x_ && y == y_) {
        // nothing: the end point is never drawn
    } else if (y == y_) {
        fill({std::min(x_, x + 1), y, std::max(x_ + 1, x), y + 1}, colour);
    } else if (x == x_) {
        fill({x, std::min(y_, y + 1), x + 1, std::max(y_ + 1, y)}, colour);
    } else {
        // Bresenham, stopping one step short of the end point.
        const int dx = std::abs(x - x_), sx = x_ < x ? 1 : -1;
        const int dy = -std::abs(y - y_), sy = y_ < y ? 1 : -1;
        int error = dx + dy;
        for (int px = x_, py = y_; px != x || py != y;) {
            painter_.fillRect(px, py, 1, 1, colour);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                px += sx;
            }
            if (twice <= dx) {
                error += dx;
                py += sy;
            }
        }
    }
    moveTo(x, y);
}

void QtDeviceContext::setBackgroundMode(BackgroundMode mode) { mode_ = mode; }

void QtDeviceContext::setBackgroundColour(Colour colour) { background_ = toQColor(colour); }

void QtDeviceContext::setTextColour(Colour colour) { text_ = toQColor(colour); }

void QtDeviceContext::textOut(int x, int y, const char* text, int count) {
    if (text == nullptr || count <= 0) return;
    const std::string_view bytes(text, static_cast<std::size_t>(count));
    loadFont();
    painter_.setPen(text_);
    // One cell per character, 8 pixels for each of its bytes, whatever the font's own advance.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length =
            isCp932LeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        const int width = static_cast<int>(length) * kPixelsPerByte;
        if (mode_ == BackgroundMode::kOpaque) fill({x, y, x + width, y + cellHeight_}, background_);
        drawCharacter(QPoint(x, y + ascent_), QString::fromStdString(decodeCp932(bytes.substr(i, length))));
        x += width;
        i += length;
    }
}

void QtDeviceContext::drawCharacter(QPoint baseline, const QString& character) {
    // The cell is placed already: a glyph of the screen font needs no text layout, which would
    // shape the character and load its glyph twice. Anything else takes Qt's font fallback.
    QList<quint32> glyphs = font_.glyphIndexesForString(character);
    if (glyphs.size() != 1 || glyphs.front() == 0) {
        painter_.drawText(baseline, character);
        return;
    }
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(std::move(glyphs));
    run.setPositions({QPointF(0, 0)});
    painter_.drawGlyphRun(baseline, run);
}

}  // namespace quovel
