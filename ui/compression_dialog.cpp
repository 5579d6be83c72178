/*
 * Builds a dialog with a codec list from availableCodecs() and three spin boxes, converting
 * between their units and CompressionOptions in the constructor and in choice(). Choosing a codec
 * enables only the settings that codec takes. Any change restarts a single-shot timer, and its
 * timeout runs the chosen codec on the loaded original through updatePreview(). Both pictures pass
 * through previewPixmap() to fit the screen, and showEvent() pulls the finished dialog back onto
 * it.
 */
#include "ui/compression_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace senki {

CompressionDialog::CompressionDialog(QWidget* owner, const std::filesystem::path& movie,
                                     const CompressionOptions& previous)
    : QDialog(owner),
      codecs_(availableCodecs())
{
    setWindowTitle(QStringLiteral("ビデオの圧縮"));

    codec_ = new QComboBox(this);
    // The first item added to the empty combo box becomes current, so a previous codec missing
    // from the list leaves the first entry selected; on duplicate handlers the last match wins.
    for (const CodecEntry& entry : codecs_) {
        codec_->addItem(QString::fromUtf8(entry.label), QVariant::fromValue(entry.handler));
        if (entry.handler == previous.codec)
            codec_->setCurrentIndex(codec_->count() - 1);
    }
    // The minimum, 0, is shown with the special text instead of a number.
    keyFrames_ = new QSpinBox(this);
    keyFrames_->setRange(0, 9999);
    keyFrames_->setSpecialValueText(QStringLiteral("既定"));
    keyFrames_->setSuffix(QStringLiteral(" フレームごと"));
    keyFrames_->setValue(previous.keyFrameEvery);
    dataRate_ = new QSpinBox(this);
    dataRate_->setRange(0, kMaxKilobitsPerSecond);
    dataRate_->setSpecialValueText(QStringLiteral("指定なし"));
    dataRate_->setSuffix(QStringLiteral(" kbit/秒"));
    // Whole kbit/s, truncated: 128500 bits per second shows as 128.
    dataRate_->setValue(int(previous.bitsPerSecond / 1000));
    quality_ = new QSpinBox(this);
    quality_->setRange(-1, 100);
    quality_->setSpecialValueText(QStringLiteral("既定"));
    // Stored quality is the box value times 100, and any negative value becomes -1, the special
    // text: 7550 shows as 75.
    quality_->setValue(previous.quality < 0 ? -1 : previous.quality / 100);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("圧縮プログラム:"), codec_);
    form->addRow(QStringLiteral("キーフレーム:"), keyFrames_);
    form->addRow(QStringLiteral("データレート:"), dataRate_);
    form->addRow(QStringLiteral("品質:"), quality_);

    original_ = new QLabel(this);
    compressed_ = new QLabel(this);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    // Both pictures at full size where the screen has room, the codec's
    // artefacts being what to judge; smaller on a small screen, so that the
    // dialog and its buttons stay on it.
    auto* previews = new QGridLayout;
    previews->addWidget(new QLabel(QStringLiteral("元の画像"), this), 0, 0);
    previews->addWidget(new QLabel(QStringLiteral("圧縮後"), this), 0, 1);
    previews->addWidget(original_, 1, 0);
    previews->addWidget(compressed_, 1, 1);
    previews->addWidget(note_, 2, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(previews);
    layout->addWidget(buttons);

    // When loading fails, the note keeps the error, and updatePreview() does nothing because the
    // original stays null.
    if (Result<> loaded = preview_.load(movie)) {
        original_->setPixmap(previewPixmap(preview_.original()));
        // The compressed picture arrives after the dialog is shown: its room
        // is kept from the start, so the dialog does not grow then.
        compressed_->setMinimumSize(original_->pixmap().size());
    } else {
        note_->setText(QStringLiteral("プレビューできません: ") + QString::fromStdString(loaded.error().message));
    }

    // The preview runs the codec, so it follows the settings with a short delay.
    previewTimer_.setSingleShot(true);
    previewTimer_.setInterval(150);
    connect(&previewTimer_, &QTimer::timeout, this, &CompressionDialog::updatePreview);
    // Connected only after the values are set, so filling in the boxes above starts no preview.
    connect(codec_, &QComboBox::currentIndexChanged, this, &CompressionDialog::settingsChanged);
    for (QSpinBox* box : {keyFrames_, dataRate_, quality_})
        connect(box, &QSpinBox::valueChanged, this, [this] { previewTimer_.start(); });
    // Run once directly, so the boxes match the initial codec and the first preview comes one
    // interval after construction.
    settingsChanged();
}

CompressionOptions CompressionDialog::choice() const
{
    CompressionOptions options;
    options.codec = current().handler;
    options.keyFrameEvery = keyFrames_->value();
    // Widened before multiplying: 128 kbit/s gives 128000.
    options.bitsPerSecond = std::int64_t(dataRate_->value()) * 1000;
    // The spin box's -1 maps back to -1; 75 gives 7500.
    options.quality = quality_->value() < 0 ? -1 : quality_->value() * 100;
    return options;
}

void CompressionDialog::showEvent(QShowEvent* event)
{
    // The frame is placed only after the base class has shown it, so frameGeometry() includes the
    // window frame.
    QDialog::showEvent(event);
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    QRect frame = frameGeometry();
    // Right and bottom are clamped first, then left and top, so a frame bigger than the screen
    // keeps its top-left corner on screen. For example, on a screen spanning 0–1919, a frame from
    // 1700 to 2499 moves to 1120–1919.
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    frame.moveLeft(std::max(frame.left(), screen.left()));
    frame.moveTop(std::max(frame.top(), screen.top()));
    move(frame.topLeft());
}

const CodecEntry& CompressionDialog::current() const
{
    // A current index of -1, meaning no selection, is read as the first entry.
    return codecs_[std::size_t(std::max(0, codec_->currentIndex()))];
}

void CompressionDialog::settingsChanged()
{
    const CodecEntry& entry = current();
    keyFrames_->setEnabled(entry.takesKeyFrames);
    dataRate_->setEnabled(entry.takesDataRate);
    quality_->setEnabled(entry.takesQuality);
    previewTimer_.start();
}

QPixmap CompressionDialog::previewPixmap(const QImage& image) const
{
    constexpr int kRoomAround = 80;    // margins and the space between the two pictures
    constexpr int kRoomForForm = 260;  // the settings above the pictures and the buttons below
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The width term leaves room for two pictures side by side. For example, a 1280×720 image on a
    // 1920×1040 screen gives min(1, 1840/2560, 780/720) = 0.71875, about 920×518.
    const double scale = std::min({1.0, double(screen.width() - kRoomAround) / (2.0 * image.width()),
                                   double(screen.height() - kRoomForForm) / image.height()});
    // A non-positive scale, from a screen smaller than the fixed room, falls back to the full-size
    // picture instead of an empty one.
    if (scale >= 1.0 || scale <= 0.0)
        return QPixmap::fromImage(image);
    return QPixmap::fromImage(image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CompressionDialog::updatePreview()
{
    if (preview_.original().isNull())
        return;
    const Result<QImage> image = preview_.compressed(choice());
    // On failure the compressed picture is cleared and the note shows the error; success clears
    // any earlier note.
    compressed_->setPixmap(image ? previewPixmap(*image) : QPixmap());
    note_->setText(image ? QString()
                         : QStringLiteral("プレビューできません: ") + QString::fromStdString(image.error().message));
}

}  // namespace senki
