#pragma once
// The choice of a codec for a movie's video stream ("ビデオの圧縮"), with its
// key-frame interval, data rate and quality where the codec takes them, and
// a preview of the movie's first frame through the chosen codec beside the
// original.

#include "codec/codec_catalog.h"
#include "codec/codec_preview.h"
#include "codec/compression_options.h"

#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;

namespace senki {

class CompressionDialog : public QDialog {
public:
    // Opens on the choice of `previous`.
    CompressionDialog(QWidget* owner, const std::filesystem::path& movie, const CompressionOptions& previous);

    // The codec and settings now chosen.
    CompressionOptions choice() const;

protected:
    // Placed over its owner, the wide dialog may reach past the screen's edge.
    void showEvent(QShowEvent* event) override;

private:
    const CodecEntry& current() const;
    void settingsChanged();
    QPixmap previewPixmap(const QImage& image) const;
    void updatePreview();

    std::vector<CodecEntry> codecs_;
    QComboBox* codec_;
    QSpinBox* keyFrames_;
    QSpinBox* dataRate_;
    QSpinBox* quality_;
    QLabel* original_;
    QLabel* compressed_;
    QLabel* note_;
    CodecPreview preview_;
    QTimer previewTimer_;
};

}  // namespace senki
