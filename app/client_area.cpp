#include "app/client_area.h"

#include <QPainter>
#include <QPalette>

#include "display/painters.h"

namespace quovel {

QColor windowColour() { return QPalette().color(QPalette::Base); }

ClientArea::ClientArea(const CaseDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), image_(kWidth, kHeight, QImage::Format_RGB32) {
    setMinimumSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.fill(windowColour());
}

DeviceContext& ClientArea::getDc() { return dc_.emplace(image_); }

void ClientArea::releaseDc(DeviceContext&) {
    dc_.reset();  // ends the painter before the image is shown
    update();
}

void ClientArea::paintWindow() {
    image_.fill(windowColour());
    DeviceContext& dc = getDc();
    paintTable(dc, document_);
    paintGraph(dc, document_);
    releaseDc(dc);
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    const QSize size = this->size().expandedTo({kWidth, kHeight});
    if (size != image_.size()) image_ = QImage(size, QImage::Format_RGB32);
    paintWindow();
}

void ClientArea::showEvent(QShowEvent*) { paintWindow(); }

}  // namespace quovel
