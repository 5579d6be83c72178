#include "ui/map_view.h"

#include "ui/picture_copy.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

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

int MapView::zoom() const
{
    if (picture_.isNull())
        return 1;
    return std::max(1, std::min(width() / picture_.width(), height() / picture_.height()));
}

QSize MapView::sizeFor(int zoom) const
{
    return picture_.isNull() ? QSize() : picture_.size() * zoom;
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Around the map, the window's own colour.
    painter.fillRect(rect(), palette().window());
    // Without smooth transformation, scaling repeats each pixel as a square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), sizeFor(zoom())), picture_);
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
