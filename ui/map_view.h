#pragma once
// The map view: shows its own copy of a picture at the zoom chosen, ×1 to ×3
// or fitted to the view (画面に合わせる, the default), and tells which pixel
// of the picture the pointer is over. At a whole zoom every pixel is a sharp
// square; fitted between whole zooms, the squares of the next whole zoom are
// smoothed down to the size. A map larger than the view scrolls, with the
// scroll bars, the wheel or a drag; a smaller one sits in the middle.

#include <QAbstractScrollArea>
#include <QImage>

#include <optional>

namespace senki {

// The zoom that fits the picture to the view, chosen with chooseZoom().
inline constexpr int kFitZoom = 0;
inline constexpr int kLargestZoom = 3;

class MapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    // The picture becomes an independent copy of `image` and is repainted.
    void setPicture(const QImage& image);
    const QImage& picture() const { return picture_; }
    // For drawing on the shown copy (the movie frames, the outlines of what
    // changed); call update() after.
    QImage& picture() { return picture_; }

    // The zoom asked for: 1 to kLargestZoom, or kFitZoom. The point of the
    // map at the middle of the view stays there.
    void chooseZoom(int zoom);
    int chosenZoom() const { return chosenZoom_; }
    // How many times its size the picture is shown: the zoom chosen, or the
    // view's size over the picture's when fitted.
    double zoom() const;
    // Where on the viewport the point `point` of the picture is shown.
    QPointF viewportPointOf(QPointF point) const;
    QSize sizeHint() const override { return picture_.size(); }

signals:
    // The pointer is over pixel `pixel` of the picture, or off it.
    void hovered(std::optional<QPoint> pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The picture's size on screen at the zoom in force.
    QSize shownSize() const;
    // Where the picture's top-left corner is on the viewport: scrolled, or centred.
    QPoint origin() const;
    void updateScrollBars();

    QImage picture_;
    int chosenZoom_ = kFitZoom;
    // The picture at the size last painted, made again when either changed.
    QImage scaled_;
    qint64 scaledFrom_ = 0;
    std::optional<QPoint> dragFrom_;  // where a drag that pans the map was last
};

}  // namespace senki
