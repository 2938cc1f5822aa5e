// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/client_area.h"

#include <QPainter>

#include "app/client_area_accessible.h"
#include "display/painters.h"

namespace quovel {

ClientArea::ClientArea(const CaseDocument& document, Language language, QWidget* parent)
    : QWidget(parent), document_(document), language_(language), client_(kClientWidth, kClientHeight) {
    setMinimumSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    client_.onShow([this] { update(); });
    // Focusable, so that a screen reader lands on the results and speaks their changes.
    setFocusPolicy(Qt::TabFocus);
    installClientAreaAccessibility();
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
    paintTable(dc, document_, language_);
    paintGraph(dc, document_, language_);
    client_.releaseDc(dc);
    if (document_.noResults) return;
    const ShownResults shown = current();
    if (table_ != shown) {
        table_ = shown;
        announceTableChanged(this);
    }
    setShownGraph(shown);
}

void ClientArea::tableShown() {
    figures_ = computeScenarios(document_.preconditions);
    if (document_.noResults) return;
    table_ = current();
    announceTableChanged(this);  // also when the figures are the same: the command ran
}

void ClientArea::graphShown() {
    if (!document_.noResults) setShownGraph(current());
}

void ClientArea::setShownGraph(const ShownResults& shown) {
    if (graph_ == shown) return;
    graph_ = shown;
    announceGraphChanged(this);
}

// The grid with the figures it was filled from: those of the last results command, or of the
// texts in the document when that command did not run here; none when neither fills it.
ShownResults ClientArea::current() const {
    if (figures_ && fillResultGrid(*figures_) == document_.grid) return {document_.grid, figures_};
    const ScenarioValues fromTexts = computeScenarios(document_.preconditions);
    if (fillResultGrid(fromTexts) == document_.grid) return {document_.grid, fromTexts};
    return {document_.grid, std::nullopt};
}

void ClientArea::warmUp() {
    if (document_.noResults) warmScreenGlyphs(client_, language_);  // later the image holds the figures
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
