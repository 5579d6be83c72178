#pragma once
// "共有用に書き出す": the choices of a movie to share — its format, scale,
// range, pace, hold, title and size target — with a preview of its first
// frame, the size of the frames written and an estimate of the file's.

#include "export/movie_request.h"
#include "map/territory_painter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace senki {

class HistoryStore;
class WarSummary;
class RecordSpinBox;

class ShareMovieDialog : public QDialog {
public:
    // Opens on the choices of `previous`, within the records of `history`.
    // `summary` counts the changes of `history`.
    ShareMovieDialog(QWidget* owner, const HistoryStore& history, const WarSummary& summary,
                     const TerritoryPainter& painter, const MovieRequest& previous);

    // The movie chosen, without its file.
    MovieRequest request() const;

private:
    void formatChanged();
    void choicesChanged();

    const HistoryStore& history_;
    const WarSummary& summary_;
    const TerritoryPainter& painter_;
    QComboBox* format_;
    QCheckBox* legend_;
    QCheckBox* captions_;
    QCheckBox* chapters_;
    QCheckBox* frontLines_;
    OwnerNames names_;  // the player's, carried into the request
    QSpinBox* scale_;
    QLabel* scaleHint_;
    RecordSpinBox* first_;
    RecordSpinBox* last_;
    QSpinBox* framesPerRecord_;
    QSpinBox* frameRate_;
    QDoubleSpinBox* hold_;
    QDoubleSpinBox* length_;
    QComboBox* pace_;
    QLineEdit* title_;
    QDoubleSpinBox* maxSize_;
    QLabel* preview_;
    QLabel* estimate_;
    QPushButton* accept_;
};

// How the dialog names a format.
QString movieFormatName(MovieFormat format);

}  // namespace senki
