// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device context over a QPainter on an image, with the old drawing rules: boxes exclude
// their right and bottom edges, a line excludes its end point, and opaque text fills each
// character cell (8 pixels per byte, 16 down) with the background colour.

#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <map>
#include <optional>

#include "display/device_context.h"

namespace quovel {

class QtDeviceContext : public DeviceContext {
public:
    // The context starts as the old one did: a white brush, a black pen, opaque white
    // behind black text, the position at (0, 0). Draws until destroyed.
    explicit QtDeviceContext(QImage& image);
    // On a painter that is drawing already (a page, scaled to place the picture); its state
    // is given back as it was when the context goes.
    explicit QtDeviceContext(QPainter& painter);
    ~QtDeviceContext() override;
    QtDeviceContext(const QtDeviceContext&) = delete;
    QtDeviceContext& operator=(const QtDeviceContext&) = delete;

    DcObject createSolidBrush(Colour colour) override;
    DcObject createPen(Colour colour) override;
    DcObject select(DcObject object) override;
    bool deleteObject(DcObject object) override;

    void fillRect(const Rect& rect, DcObject brush) override;
    void rectangle(const Rect& rect) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;

    void setBackgroundMode(BackgroundMode mode) override;
    void setBackgroundColour(Colour colour) override;
    void setTextColour(Colour colour) override;
    void textOut(int x, int y, const char* text, int count) override;

private:
    enum class Kind { kBrush, kPen };
    struct Object {
        Kind kind;
        QColor colour;
        bool stock;
    };

    DcObject add(Kind kind, QColor colour, bool stock);
    void loadFont();
    void fill(const Rect& rect, const QColor& colour);
    void drawCharacter(QPoint baseline, const QString& character);

    void setUp();

    std::optional<QPainter> own_;  // when drawing on an image of the caller's
    QPainter& painter_;
    QRawFont font_;
    std::map<DcObject, Object> objects_;
    std::uint32_t nextId_ = 1;
    DcObject brush_;
    DcObject pen_;
    BackgroundMode mode_ = BackgroundMode::kOpaque;
    QColor background_ = Qt::white;
    QColor text_ = Qt::black;
    int x_ = 0;
    int y_ = 0;
    int ascent_ = 0;
    int cellHeight_ = 0;
    bool fontLoaded_ = false;
};

}  // namespace quovel
