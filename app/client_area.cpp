#include "app/client_area.h"

#include <QPainter>

#include "display/painters.h"

namespace quovel {

ClientArea::ClientArea(const CaseDocument& document, Language language, QWidget* parent)
    : QWidget(parent), document_(document), language_(language), client_(kClientWidth, kClientHeight) {
    setMinimumSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    client_.onShow([this] { update(); });
}

void ClientArea::paintWindow() {
    client_.erase();
    DeviceContext& dc = client_.getDc();
    paintTable(dc, document_, language_);
    paintGraph(dc, document_, language_);
    client_.releaseDc(dc);
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, client_.image());
}

void ClientArea::resizeEvent(QResizeEvent*) {
    const QSize size = this->size().expandedTo({kClientWidth, kClientHeight});
    client_.resize(size.width(), size.height());
    paintWindow();
}

void ClientArea::showEvent(QShowEvent*) { paintWindow(); }

}  // namespace quovel
