#pragma once
// Long work off the window's thread: the window starts it and goes on
// (playing, moving through the war); the work runs on a worker thread
// (QtConcurrent), reports its percent through the ProgressCallback it is
// given, which returns false once the job is cancelled, and its result
// reaches `done` on the window's thread. No event loop is entered from
// inside the work. The work is given copies of whatever the window may
// change meanwhile (the history, the painter), so that it shares nothing.

#include "base/error.h"
#include "base/progress.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace senki {

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    // Cancels the work and waits for it to end: the work never outlives its
    // job, and its `done` is not called.
    ~BackgroundJob() override;

    // Runs `work` on a worker thread, one work at a time. An exception it
    // raises ends it as a failure with its text.
    template <typename T>
    void start(std::function<Result<T>(const ProgressCallback&)> work, std::function<void(Result<T>)> done);

    // From start() until `done` is called.
    bool running() const { return running_; }
    // Asks the work to stop: its next progress report returns false.
    void cancel() { cancelled_ = true; }
    // Cancels the work and waits for it to end; its `done` is not called.
    void stop();

signals:
    // The work's percent, each value once.
    void progressed(int percent);

private:
    // On the worker: passes `percent` on, and tells whether to go on.
    bool report(int percent);
    void finish();

    QFutureWatcher<void> watcher_;
    std::function<void()> deliver_;  // calls `done` with the work's result
    std::atomic<bool> cancelled_{false};
    std::atomic<int> lastPercent_{-1};
    bool running_ = false;
};

template <typename T>
void BackgroundJob::start(std::function<Result<T>(const ProgressCallback&)> work, std::function<void(Result<T>)> done)
{
    cancelled_ = false;
    lastPercent_ = -1;
    running_ = true;
    auto result = std::make_shared<std::optional<Result<T>>>();
    deliver_ = [result, done = std::move(done)] { done(std::move(**result)); };
    watcher_.setFuture(QtConcurrent::run([this, result, work = std::move(work)] {
        try {
            result->emplace(work([this](int percent) { return report(percent); }));
        } catch (const std::exception& error) {
            result->emplace(fail(error.what()));
        }
    }));
}

}  // namespace senki
