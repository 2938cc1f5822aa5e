// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's client area: an image that keeps its pixels. Painting outside a repaint
// (the results and graph commands) draws onto the image and shows it; a repaint that the
// system asks for (first show, resize, restore, maximise) erases the image and paints the
// table and graph afresh from the document. What each band shows is kept as well, for
// assistive technology, which cannot read pixels.

#include <QWidget>

#include <optional>

#include "app/results_reading.h"
#include "document/case_document.h"
#include "platform/client_image.h"
#include "platform/client_picture.h"

namespace quovel {

class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(const CaseDocument& document, Language language, QWidget* parent);

    ClientSurface& surface() { return client_; }
    Language language() const { return language_; }
    const QImage& image() const { return client_.image(); }

    // Erase to the window colour, then the table and the graph.
    void paintWindow();
    // Before the first results: the image made and every glyph drawn once (warmScreenGlyphs).
    void warmUp();

    // The results command painted the table; the graph command painted the graph.
    void tableShown();
    void graphShown();

    // What the table and the graph show: nothing until painted with results.
    const std::optional<ShownResults>& shownTable() const { return table_; }
    const std::optional<ShownResults>& shownGraph() const { return graph_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ShownResults current() const;
    void setShownGraph(const ShownResults& shown);

    const CaseDocument& document_;
    Language language_;
    ClientImage client_;
    std::optional<ShownResults> table_;
    std::optional<ShownResults> graph_;
    std::optional<ScenarioValues> figures_;  // from the last results command
};

}  // namespace quovel
