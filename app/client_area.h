#pragma once
// The main window's client area: an image that keeps its pixels. Painting outside a repaint
// (the results and graph commands) draws onto the image and shows it; a repaint that the
// system asks for (first show, resize, restore, maximise) erases the image and paints the
// table and graph afresh from the document.

#include <QWidget>

#include "document/case_document.h"
#include "platform/client_image.h"
#include "platform/client_picture.h"

namespace quovel {

class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(const CaseDocument& document, Language language, QWidget* parent);

    ClientSurface& surface() { return client_; }
    const QImage& image() const { return client_.image(); }

    // Erase to the window colour, then the table and the graph.
    void paintWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const CaseDocument& document_;
    Language language_;
    ClientImage client_;
};

}  // namespace quovel
