#include "ui/map_view.h"

#include "map/pixel_image.h"
#include "ui/picture_copy.h"

#include <QMouseEvent>
#include <QPainter>

namespace senki {

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void MapView::setPicture(const QImage& image)
{
    copyPicture(picture_, image);
    update();
}

void MapView::chooseZoom(int zoom)
{
    chosenZoom_ = zoom;
    update();
}

int MapView::zoom() const
{
    if (picture_.isNull())
        return 1;
    const int fits = std::max(1, std::min(width() / picture_.width(), height() / picture_.height()));
    return chosenZoom_ > 0 ? std::min(chosenZoom_, fits) : fits;
}

QSize MapView::sizeFor(int zoom) const
{
    return picture_.isNull() ? QSize() : picture_.size() * zoom;
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int factor = zoom();
    if (factor == 1) {
        painter.drawImage(0, 0, picture_);
    } else {
        if (scaledFrom_ != picture_.cacheKey() || scaled_.size() != sizeFor(factor)) {
            scaled_ = scaledSharp(picture_, factor);
            scaledFrom_ = picture_.cacheKey();
        }
        painter.drawImage(0, 0, scaled_);
    }
    // Around the map, the window's own colour.
    const QSize map = sizeFor(factor);
    painter.fillRect(map.width(), 0, width() - map.width(), height(), palette().window());
    painter.fillRect(0, map.height(), map.width(), height() - map.height(), palette().window());
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint() / zoom();
    if (pixel.x() < picture_.width() && pixel.y() < picture_.height() && pixel.x() >= 0 && pixel.y() >= 0)
        emit hovered(pixel);
    else
        emit hovered(std::nullopt);
}

void MapView::leaveEvent(QEvent*)
{
    emit hovered(std::nullopt);
}

}  // namespace senki
