/*
 * Fills the widgets from a previous MovieRequest, and on every change rebuilds a request from them
 * with request(). That request enables the size and chapter controls, is validated by
 * checkMovieRequest, and feeds the frame size, duration, size estimate and a preview of the first
 * record. request() is also the dialog's result after exec. names_ has no control and passes from
 * `previous` to the result unchanged.
 */
#include "ui/share_movie_dialog.h"

#include "export/frame_composer.h"
#include "export/movie_size_estimate.h"
#include "export/video_file_sink.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/war_summary.h"
#include "ui/facts.h"
#include "ui/record_spin_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace senki {

namespace {

// This is the combo box's order. Each entry stores the enum's int as item data, so the format is
// read from the data, not from the index.
constexpr MovieFormat kFormats[] = {MovieFormat::Mp4, MovieFormat::WebM, MovieFormat::Gif, MovieFormat::PngFrames,
                                    MovieFormat::Avi};
constexpr int kPreviewWidth = 280;

QString sizeText(std::int64_t bytes)
{
    // For example, 1,500,000 bytes shows as 1.5 MB, while 1,234 bytes rounds up to (1234 + 999) /
    // 1000 = 2 kB. Any size from 1 to 999 bytes shows as 1 kB.
    if (bytes >= 1'000'000)
        return QString::fromUtf8(kAboutMegabytesText).arg(double(bytes) / 1e6, 0, 'f', 1);
    return QString::fromUtf8(kAboutKilobytesText).arg((bytes + 999) / 1000);
}

}  // namespace

QString movieFormatName(MovieFormat format)
{
    switch (format) {
    case MovieFormat::Mp4: return QStringLiteral("MP4 (H.264)");
    case MovieFormat::WebM: return QStringLiteral("WebM (VP9)");
    case MovieFormat::Gif: return QStringLiteral("GIF アニメーション");
    case MovieFormat::PngFrames: return QStringLiteral("PNG 連番");
    case MovieFormat::Avi: return QStringLiteral("AVI (H.264)");
    }
    // Reached only for a value that matches none of the cases, which gets an empty name.
    return {};
}

ShareMovieDialog::ShareMovieDialog(QWidget* owner, const HistoryStore& history, const WarSummary& summary,
                                   const TerritoryPainter& painter, const MovieRequest& previous)
    : QDialog(owner),
      history_(history),
      summary_(summary),
      painter_(painter)
{
    setObjectName(QStringLiteral("shareMovieDialog"));
    setWindowTitle(QStringLiteral("共有用に書き出す"));

    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("format"));
    for (const MovieFormat format : kFormats) {
        format_->addItem(movieFormatName(format), int(format));
        // If previous.format is not in the list, the first entry added stays current.
        if (format == previous.format)
            format_->setCurrentIndex(format_->count() - 1);
    }
    scale_ = new QSpinBox(this);
    scale_->setObjectName(QStringLiteral("scale"));
    scale_->setRange(1, kMaxScale);
    scale_->setSuffix(QStringLiteral(" 倍"));
    // setValue clamps to the range, so a previous scale of 0 shows as 1.
    scale_->setValue(previous.scale);
    scaleHint_ = new QLabel(QString::fromUtf8(kSharpScaleHintText), this);
    scaleHint_->setObjectName(QStringLiteral("scaleHint"));
    first_ = new RecordSpinBox(this);
    last_ = new RecordSpinBox(this);
    // The ranges are set before the values; otherwise the values would be clamped to the
    // constructor's 0 to 0.
    for (RecordSpinBox* record : {first_, last_})
        record->setRange(0, history.lastIndex());
    // Only an upper cap is applied here; the range minimum raises a negative first to 0. A last
    // that is negative or past the history becomes the last record.
    first_->setValue(std::min(previous.first, history.lastIndex()));
    last_->setValue(previous.last >= 0 && previous.last <= history.lastIndex() ? previous.last : history.lastIndex());
    framesPerRecord_ = new QSpinBox(this);
    framesPerRecord_->setRange(1, kMaxFramesPerRecord);
    framesPerRecord_->setValue(previous.framesPerRecord);
    frameRate_ = new QSpinBox(this);
    frameRate_->setRange(1, kMaxFrameRate);
    frameRate_->setSuffix(QStringLiteral(" fps"));
    frameRate_->setValue(previous.frameRate);
    hold_ = new QDoubleSpinBox(this);
    hold_->setRange(0, kMaxHoldSeconds);
    hold_->setDecimals(1);
    hold_->setSuffix(QStringLiteral(" 秒"));
    hold_->setValue(previous.holdSeconds);
    length_ = new QDoubleSpinBox(this);
    length_->setObjectName(QStringLiteral("length"));
    length_->setRange(0, kMaxLengthSeconds);
    length_->setDecimals(1);
    length_->setSuffix(QStringLiteral(" 秒"));
    // The special text replaces "0.0", the minimum.
    length_->setSpecialValueText(QString::fromUtf8(kNoLengthText));
    length_->setValue(previous.lengthSeconds);
    pace_ = new QComboBox(this);
    pace_->setObjectName(QStringLiteral("pace"));
    for (const char* name : kPaceNames)
        pace_->addItem(QString::fromUtf8(name));
    pace_->setCurrentIndex(int(previous.pace));
    title_ = new QLineEdit(QString::fromStdString(previous.title), this);
    maxSize_ = new QDoubleSpinBox(this);
    maxSize_->setRange(0, 100000);
    maxSize_->setDecimals(1);
    maxSize_->setSuffix(QStringLiteral(" MB"));
    maxSize_->setSpecialValueText(QString::fromUtf8(kNoMaxSizeText));
    // Bytes are shown in decimal megabytes, so 25,000,000 shows as 25.0 MB, and 0 shows the
    // special text.
    maxSize_->setValue(double(previous.maxBytes) / 1e6);
    names_ = previous.names;
    // Each check box gets an object name and the previous state, and every toggle re-runs
    // choicesChanged.
    const auto option = [this](const char* caption, const char* name, bool checked) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(checked);
        connect(box, &QCheckBox::toggled, this, &ShareMovieDialog::choicesChanged);
        return box;
    };
    legend_ = option(kLegendOptionText, "legend", previous.legend);
    captions_ = option(kCaptionsOptionText, "captions", previous.captions);
    chapters_ = option(kChaptersOptionText, "chapters", previous.chapters);
    frontLines_ = option(kFrontLinesOptionText, "frontLines", previous.frontLines);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("形式:"), format_);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scale_);
    scaleRow->addWidget(scaleHint_);
    form->addRow(QStringLiteral("拡大:"), scaleRow);
    form->addRow(QStringLiteral("期間:"), recordRangeLayout(first_, last_));
    form->addRow(QStringLiteral("1 記録のフレーム数:"), framesPerRecord_);
    form->addRow(QStringLiteral("フレームレート:"), frameRate_);
    form->addRow(QStringLiteral("最後の記録の延長:"), hold_);
    form->addRow(QString::fromUtf8(kLengthLabel) + QStringLiteral(":"), length_);
    form->addRow(QString::fromUtf8(kPaceLabel) + QStringLiteral(":"), pace_);
    form->addRow(QStringLiteral("タイトル:"), title_);
    form->addRow(QString::fromUtf8(kMaxSizeLabel) + QStringLiteral(":"), maxSize_);
    for (QCheckBox* box : {legend_, captions_, chapters_, frontLines_})
        form->addRow(QString(), box);

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("preview"));
    // The preview keeps the map's aspect ratio at a width of 280; the height uses integer
    // division.
    preview_->setFixedSize(kPreviewWidth, kPreviewWidth * kMapHeight / kMapWidth);
    estimate_ = new QLabel(this);
    estimate_->setObjectName(QStringLiteral("estimate"));
    estimate_->setWordWrap(true);
    estimate_->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The OK button is kept so choicesChanged can disable it while the choices are invalid.
    accept_ = buttons->button(QDialogButtonBox::Ok);
    accept_->setText(QStringLiteral("書き出す..."));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    auto* side = new QVBoxLayout;
    side->addWidget(preview_);
    side->addWidget(estimate_);
    side->addStretch();
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // formatChanged is connected first, and Qt calls slots in connection order, so the scale is
    // raised before the estimate is redrawn. A raised scale also fires the scale box's
    // valueChanged and runs choicesChanged again.
    connect(format_, &QComboBox::currentIndexChanged, this, &ShareMovieDialog::formatChanged);
    connect(format_, &QComboBox::currentIndexChanged, this, &ShareMovieDialog::choicesChanged);
    connect(pace_, &QComboBox::currentIndexChanged, this, &ShareMovieDialog::choicesChanged);
    // The casts give the initializer list a single element type, QSpinBox*.
    for (QSpinBox* box :
         {scale_, framesPerRecord_, frameRate_, static_cast<QSpinBox*>(first_), static_cast<QSpinBox*>(last_)})
        connect(box, &QSpinBox::valueChanged, this, &ShareMovieDialog::choicesChanged);
    for (QDoubleSpinBox* box : {hold_, length_, maxSize_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ShareMovieDialog::choicesChanged);
    connect(title_, &QLineEdit::textChanged, this, &ShareMovieDialog::choicesChanged);
    // Called once here so the estimate, preview and OK state match the initial values before the
    // dialog shows.
    choicesChanged();
}

MovieRequest ShareMovieDialog::request() const
{
    MovieRequest request;
    request.format = MovieFormat(format_->currentData().toInt());
    request.scale = scale_->value();
    request.first = first_->value();
    request.last = last_->value();
    request.framesPerRecord = framesPerRecord_->value();
    request.frameRate = frameRate_->value();
    request.holdSeconds = hold_->value();
    request.lengthSeconds = length_->value();
    // Index 1 maps to Action and any other index to Even, so the order of kPaceNames matters here.
    request.pace = pace_->currentIndex() == 1 ? MoviePace::Action : MoviePace::Even;
    request.title = title_->text().toStdString();
    // The value is converted back to bytes and truncated: 1.5 MB becomes 1,500,000.
    request.maxBytes = std::int64_t(maxSize_->value() * 1e6);
    request.legend = legend_->isChecked();
    request.captions = captions_->isChecked();
    request.frontLines = frontLines_->isChecked();
    request.names = names_;
    // Chapters are kept by MP4 and WebM only.
    request.chapters =
        chapters_->isChecked() && (request.format == MovieFormat::Mp4 || request.format == MovieFormat::WebM);
    return request;
}

// A movie whose colour blurs the borders at scale 1 starts at the scale
// that keeps them sharp; a larger scale chosen before stays.
void ShareMovieDialog::formatChanged()
{
    const int sharp = sharpScale(MovieFormat(format_->currentData().toInt()));
    if (scale_->value() < sharp)
        scale_->setValue(sharp);
}

void ShareMovieDialog::choicesChanged()
{
    const MovieRequest chosen = request();
    // Only MP4 and WebM take a size target and chapters; the other formats grey those controls
    // out.
    const bool sized = chosen.format == MovieFormat::Mp4 || chosen.format == MovieFormat::WebM;
    maxSize_->setEnabled(sized);
    chapters_->setEnabled(sized);
    scaleHint_->setVisible(chosen.scale < sharpScale(chosen.format));
    MovieRequest checked = chosen;
    // The size target is dropped only for validation and the estimate. request() still returns the
    // value entered, so switching back to MP4 or WebM finds it again.
    if (!sized)
        checked.maxBytes = 0;
    const Result<> valid = checkMovieRequest(checked, history_);
    // While the choices are invalid, the error text replaces the estimate and the preview keeps
    // its last image.
    accept_->setEnabled(bool(valid));
    if (!valid) {
        estimate_->setText(QString::fromStdString(valid.error().message));
        return;
    }
    // The frame size and duration use the chosen request, while the byte estimate uses the checked
    // one with the size target dropped.
    const QSize frame = movieFrameSize(chosen);
    estimate_->setText(QString::fromUtf8(kMovieEstimateText)
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(durationSeconds(chosen), 0, 'f', 1)
                           .arg(sizeText(estimatedBytes(checked, summary_))));
    // The first frame as the movie shows it, shrunk to fit beside the choices.
    FrameComposer composer(history_, painter_, 1, frameContent(chosen, history_));
    // The first record is composed at full size on every change and then scaled down to the label.
    const QImage first = composer.compose(chosen.first);
    preview_->setPixmap(
        QPixmap::fromImage(first.scaled(preview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace senki
