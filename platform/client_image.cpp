#include "platform/client_image.h"

#include <QGuiApplication>
#include <QPalette>

namespace quovel {

QColor ClientImage::windowColour() { return QGuiApplication::palette().color(QPalette::Base); }

ClientImage::ClientImage(int width, int height) : image_(width, height, QImage::Format_RGB32) { erase(); }

void ClientImage::erase(const QColor& colour) {
    if (!dc_) image_.fill(colour);
}

void ClientImage::resize(int width, int height) {
    if (dc_ || image_.size() == QSize(width, height)) return;
    image_ = QImage(width, height, QImage::Format_RGB32);
    erase();
}

DeviceContext& ClientImage::getDc() {
    if (!dc_) dc_.emplace(image_);
    ++loans_;
    return *dc_;
}

void ClientImage::releaseDc(DeviceContext& dc) {
    if (!dc_ || &dc != &*dc_) return;
    if (--loans_ == 0) {
        dc_.reset();  // ends the painter, so the image holds everything drawn
        if (show_) show_();
    }
}

}  // namespace quovel
