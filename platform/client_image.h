// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's client area kept as an image. A context it lends paints onto the image; giving
// the context back shows the image (the window asks for an update). A repaint the system asks
// for erases the image to the window colour first. Until something is drawn the area is only
// its erase colour and holds no pixels: a window that has shown no results needs no image.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <functional>
#include <optional>

#include "display/client_surface.h"
#include "platform/qt_device_context.h"

namespace quovel {

class ClientImage : public ClientSurface {
public:
    ClientImage(int width, int height);

    // The old platform's window colour: what Qt calls the base colour of the palette.
    static QColor windowColour();

    const QImage& image() const { return pixels(); }
    // The image, or only the erase colour while nothing has been drawn.
    void paintOnto(QPainter& painter) const;
    void erase(const QColor& colour = windowColour());
    // A new, erased area when the size changes (not while a context is lent).
    void resize(int width, int height);
    // Called each time a lent context comes back.
    void onShow(std::function<void()> show) { show_ = std::move(show); }

    // While a context is lent, asking again lends the same one.
    DeviceContext& getDc() override;
    void releaseDc(DeviceContext& dc) override;

private:
    QImage& pixels() const;  // made and erased on first use

    QSize size_;
    QColor erased_;
    mutable QImage image_;  // null while the area is only erased
    std::optional<QtDeviceContext> dc_;
    int loans_ = 0;
    std::function<void()> show_;
};

}  // namespace quovel
