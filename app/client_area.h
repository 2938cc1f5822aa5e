#pragma once
// The main window's client area: an image that keeps its pixels. Painting outside a repaint
// (the results and graph commands) draws onto the image and shows it; a repaint that the
// system asks for (first show, resize, restore, maximise) erases the image and paints the
// table and graph afresh from the document.

#include <QImage>
#include <QWidget>

#include <optional>

#include "display/client_surface.h"
#include "document/case_document.h"
#include "platform/qt_device_context.h"

namespace quovel {

class ClientArea : public QWidget, public ClientSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 612;
    static constexpr int kHeight = 341;

    ClientArea(const CaseDocument& document, QWidget* parent);

    DeviceContext& getDc() override;
    void releaseDc(DeviceContext& dc) override;

    // Erase to the window colour, then the table and the graph.
    void paintWindow();

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const CaseDocument& document_;
    QImage image_;
    std::optional<QtDeviceContext> dc_;
};

// The colour the client area is erased to.
QColor windowColour();

}  // namespace quovel
