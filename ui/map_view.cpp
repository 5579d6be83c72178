#include "ui/map_view.h"

#include "ui/picture_copy.h"

#include <QPainter>

namespace senki {

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapView::setPicture(const QImage& image)
{
    copyPicture(picture_, image);
    update();
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

}  // namespace senki
