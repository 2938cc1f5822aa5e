#include "app/client_area.h"

#include <QPainter>

#include "display/painters.h"

namespace quovel {

ClientArea::ClientArea(const CaseDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), client_(kClientWidth, kClientHeight) {
    setMinimumSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    client_.onShow([this] { update(); });
}

void ClientArea::paintWindow() {
    client_.erase();
    // Both painters draw nothing before the first results, so the erased area needs no image
    // and no context yet: the first show stays as light as a bare window's.
    if (document_.noResults) {
        update();
        return;
    }
    DeviceContext& dc = client_.getDc();
    paintTable(dc, document_);
    paintGraph(dc, document_);
    client_.releaseDc(dc);
}

void ClientArea::warmUp() {
    if (document_.noResults) warmScreenGlyphs(client_);  // later the image holds the figures
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    client_.paintOnto(painter);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    const QSize size = this->size().expandedTo({kClientWidth, kClientHeight});
    client_.resize(size.width(), size.height());
    paintWindow();
}

void ClientArea::showEvent(QShowEvent*) { paintWindow(); }

}  // namespace quovel
