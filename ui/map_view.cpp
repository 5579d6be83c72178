/*
 * Shows a copy of a picture in a scroll area, at a whole zoom or fitted to the view, and emits
 * which pixel the pointer is over. shownSize() comes from the zoom, the picture and the viewport.
 * It sets both the scroll bars' ranges and origin(), which painting and the pointer's mapping
 * share. A new picture size, a new zoom or a resize sets the ranges again. Painting keeps a scaled
 * image and makes it again only when the picture's cache key or the shown size changes.
 */
#include "ui/map_view.h"

#include "map/pixel_image.h"
#include "ui/picture_copy.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace senki {

MapView::MapView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // paintEvent covers every pixel, with the picture and then the fill around it, so the
    // background need not be erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events come without a button held, so hovered() follows the pointer.
    viewport()->setMouseTracking(true);
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MapView::setPicture(const QImage& image)
{
    // Compared before the copy: a picture of the same size keeps the scroll ranges and position.
    const bool resized = image.size() != picture_.size();
    copyPicture(picture_, image);
    if (resized)
        updateScrollBars();
    viewport()->update();
}

void MapView::chooseZoom(int zoom)
{
    // The map's point at the middle of the view, as shares of the picture.
    const QSize before = shownSize();
    // For example, a shown width of 800, a viewport 400 wide and a scroll value of 200 give a
    // middle of 400 and a share of 0.5. At twice the size, 1600, the value becomes 0.5 × 1600 −
    // 200 = 600.
    const QPointF middle = QPointF(horizontalScrollBar()->value() + viewport()->width() / 2.0,
                                   verticalScrollBar()->value() + viewport()->height() / 2.0);
    // With nothing shown, the middle is taken as the point to keep.
    const QPointF share(before.width() > 0 ? middle.x() / before.width() : 0.5,
                        before.height() > 0 ? middle.y() / before.height() : 0.5);
    chosenZoom_ = std::clamp(zoom, kFitZoom, kLargestZoom);
    // The ranges are set before the values, so the new values are not clamped to the old ranges.
    updateScrollBars();
    const QSize after = shownSize();
    horizontalScrollBar()->setValue(int(std::lround(share.x() * after.width() - viewport()->width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(share.y() * after.height() - viewport()->height() / 2.0)));
    viewport()->update();
}

double MapView::zoom() const
{
    // With no picture, the fit zoom reads as 1.
    if (chosenZoom_ != kFitZoom || picture_.isNull())
        return std::max(chosenZoom_, 1);
    // The whole view, as if without scroll bars: a fitted map needs none.
    const QSize room = maximumViewportSize();
    // The smaller ratio, so both sides fit: a room of 800×600 and a picture of 400×400 give 1.5.
    // The factor is never below 0.05.
    return std::max(0.05, std::min(double(room.width()) / picture_.width(), double(room.height()) / picture_.height()));
}

QSize MapView::shownSize() const
{
    if (picture_.isNull())
        return {};
    const double factor = zoom();
    // At least 1×1, so a very small factor never gives an empty size.
    return {std::max(1, int(picture_.width() * factor)), std::max(1, int(picture_.height() * factor))};
}

QPoint MapView::origin() const
{
    const QSize shown = shownSize();
    const auto place = [](int room, int size, const QScrollBar* bar) {
        // A picture larger than the room is offset by its scroll value. A smaller one is centred:
        // a room of 500 and a size of 300 put it at 100.
        return size > room ? -bar->value() : (room - size) / 2;
    };
    return {place(viewport()->width(), shown.width(), horizontalScrollBar()),
            place(viewport()->height(), shown.height(), verticalScrollBar())};
}

QPointF MapView::viewportPointOf(QPointF point) const
{
    return QPointF(origin()) + point * zoom();
}

void MapView::updateScrollBars()
{
    // A map that fits the whole view needs no scroll bars, even while they
    // still take some of it.
    const QSize shown = shownSize();
    const QSize room = maximumViewportSize();
    // A map that fits the room without scroll bars is measured against that room. Otherwise the
    // measure is the viewport left beside the bars.
    const QSize view = shown.width() <= room.width() && shown.height() <= room.height() ? room : viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, shown.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, shown.height() - view.height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    // One step of a scroll bar is a twentieth of the view, and at least one pixel.
    horizontalScrollBar()->setSingleStep(std::max(1, viewport()->width() / 20));
    verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 20));
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QSize shown = shownSize();
    const QPoint at = origin();
    if (!picture_.isNull()) {
        if (scaledFrom_ != picture_.cacheKey() || scaled_.size() != shown) {
            const double factor = zoom();
            // The next whole zoom at or above the factor, with a small tolerance: 1.5 gives 2, and
            // 2.0000000001 gives 2, not 3. The sharp squares are then smoothed down to the shown
            // size.
            const int whole = int(std::ceil(factor - 1e-9));
            scaled_ = scaledSharp(picture_, std::max(whole, 1));
            if (scaled_.size() != shown)
                scaled_ = scaled_.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaledFrom_ = picture_.cacheKey();
        }
        painter.drawImage(at, scaled_);
    }
    // Around the map, the window's own colour.
    const QRegion around = QRegion(viewport()->rect()) - QRegion(QRect(at, shown));
    for (const QRect& part : around)
        painter.fillRect(part, palette().window());
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    // A drag starts only when a scroll bar has something to scroll.
    if (event->button() == Qt::LeftButton &&
        (horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0)) {
        dragFrom_ = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void MapView::mouseReleaseEvent(QMouseEvent*)
{
    if (dragFrom_)
        viewport()->unsetCursor();
    dragFrom_.reset();
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (dragFrom_) {
        const QPoint moved = position - *dragFrom_;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        // Each move pans by the distance since the last one.
        dragFrom_ = position;
    }
    // The inverse of viewportPointOf. With zoom 2 and origin (100, 50), the pointer at (121, 60)
    // gives (10.5, 5) and pixel (10, 5). Flooring keeps points just left of or above the picture
    // negative, so they read as off the map.
    const QPointF onMap = (event->position() - QPointF(origin())) / zoom();
    const QPoint pixel(int(std::floor(onMap.x())), int(std::floor(onMap.y())));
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
