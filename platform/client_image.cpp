// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/client_image.h"

#include <QGuiApplication>
#include <QPalette>

namespace quovel {

QColor ClientImage::windowColour() { return QGuiApplication::palette().color(QPalette::Base); }

ClientImage::ClientImage(int width, int height) : size_(width, height), erased_(windowColour()) {}

QImage& ClientImage::pixels() const {
    if (image_.isNull()) {
        image_ = QImage(size_, QImage::Format_RGB32);
        image_.fill(erased_);
    }
    return image_;
}

void ClientImage::paintOnto(QPainter& painter) const {
    if (image_.isNull()) {
        painter.fillRect(QRect(QPoint(0, 0), size_), erased_);
    } else {
        painter.drawImage(0, 0, image_);
    }
}

void ClientImage::erase(const QColor& colour) {
    if (dc_) return;
    erased_ = colour;
    if (!image_.isNull()) image_.fill(colour);
}

void ClientImage::resize(int width, int height) {
    if (dc_ || size_ == QSize(width, height)) return;
    size_ = QSize(width, height);
    image_ = QImage();
    erased_ = windowColour();
}

DeviceContext& ClientImage::getDc() {
    if (!dc_) dc_.emplace(pixels());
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
