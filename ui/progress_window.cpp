/*
 * Builds the fixed 200 × 80 window in the constructor, centres it on the primary screen when
 * shown, and ties it to a BackgroundJob only through connections. The job's progressed signal
 * drives the bar, and the abort button's click calls the job's cancel. Reports the job sends
 * before follow is called reach no slot, so the bar stays at 0 until then.
 */
#include "ui/progress_window.h"

#include "ui/background_job.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace senki {

namespace {
constexpr int kClientWidth = 200;
constexpr int kClientHeight = 80;
}  // namespace

ProgressWindow::ProgressWindow(const QString& label)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(QString::fromUtf8(kProgressCaption));
    setFixedSize(kClientWidth, kClientHeight);

    label_ = new QLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    label_->move(8, 8);
    label_->adjustSize();

    abortButton_ = new QPushButton(QString::fromUtf8(kAbortCaption), this);
    abortButton_->setObjectName(QStringLiteral("abortButton"));
    // The button and bar are centred by halving the spare width: (200 − 72) / 2 = 64 for the
    // button, and (200 − 160) / 2 = 20 for the bar.
    abortButton_->setGeometry((kClientWidth - 72) / 2, 48, 72, 24);

    bar_ = new QProgressBar(this);
    bar_->setGeometry((kClientWidth - 160) / 2, 24, 160, 16);
    bar_->setRange(0, 100);
    bar_->setValue(0);
}

void ProgressWindow::showCentred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        // moveCenter keeps the frame's size, so moving to its top-left centres the whole frame,
        // title bar included. With no primary screen the window opens wherever the platform puts
        // it.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

void ProgressWindow::follow(BackgroundJob& job)
{
    connect(&job, &BackgroundJob::progressed, this, &ProgressWindow::setPercent);
    connect(abortButton_, &QPushButton::clicked, &job, &BackgroundJob::cancel);
}

void ProgressWindow::setPercent(int percent)
{
    bar_->setValue(percent);
}

}  // namespace senki
