#include "ui/background_job.h"

namespace senki {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcherBase::finished, this, &BackgroundJob::finish);
}

BackgroundJob::~BackgroundJob()
{
    stop();
}

void BackgroundJob::stop()
{
    cancel();
    watcher_.waitForFinished();
    deliver_ = nullptr;
    running_ = false;
}

bool BackgroundJob::report(int percent)
{
    // Each percent once, however often the work asks.
    if (lastPercent_.exchange(percent) != percent)
        QMetaObject::invokeMethod(
            this, [this, percent] { emit progressed(percent); }, Qt::QueuedConnection);
    return !cancelled_;
}

void BackgroundJob::finish()
{
    running_ = false;
    // `done` may start the next work on this job.
    if (const std::function<void()> deliver = std::exchange(deliver_, nullptr))
        deliver();
}

}  // namespace senki
