#pragma once
// The map view: shows its own copy of a picture from its top-left corner at
// the largest whole zoom that fits (at least 1), every pixel a sharp square,
// and tells which pixel of the picture the pointer is over.

#include <QImage>
#include <QWidget>

#include <optional>

namespace senki {

class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    // The picture becomes an independent copy of `image` and is repainted.
    void setPicture(const QImage& image);
    const QImage& picture() const { return picture_; }
    // For drawing on the shown copy (the movie frames, the outlines of what
    // changed); call update() after.
    QImage& picture() { return picture_; }

    // How many times its size the picture is shown: the largest whole
    // number that fits the view, at least 1.
    int zoom() const;
    // The view's size that shows the picture at `zoom`.
    QSize sizeFor(int zoom) const;
    QSize sizeHint() const override { return sizeFor(1); }

signals:
    // The pointer is over pixel `pixel` of the picture, or off it.
    void hovered(std::optional<QPoint> pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage picture_;
    // The picture at the zoom last painted, made again when either changed.
    QImage scaled_;
    qint64 scaledFrom_ = 0;
};

}  // namespace senki
