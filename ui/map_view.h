#pragma once
// The map view: shows its own copy of a picture from its top-left corner at
// the zoom chosen, or at the largest whole zoom that fits when none is chosen
// or the chosen one does not fit (at least 1), every pixel a sharp square,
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

    // The zoom asked for (1 to 3), or 0 for the largest that fits.
    void chooseZoom(int zoom);
    int chosenZoom() const { return chosenZoom_; }
    // How many times its size the picture is shown: the zoom chosen when it
    // fits the view, else the largest whole number that fits, at least 1.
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
    int chosenZoom_ = 0;
    // The picture at the zoom last painted, made again when either changed.
    QImage scaled_;
    qint64 scaledFrom_ = 0;
};

}  // namespace senki
