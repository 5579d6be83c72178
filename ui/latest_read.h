#pragma once
// Reads whose result only the latest request wants. Each read runs on a
// thread of its own; one overtaken by a newer read is abandoned, never waited
// for: a read of a slow disk or a network share cannot be cancelled, so it
// runs to its end by itself and what it read is dropped. Neither a new read
// nor the reader's end waits for a read under way.

#include "base/error.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace senki {

class LatestRead : public QObject {
public:
    explicit LatestRead(QObject* parent = nullptr);
    // What reads are under way is abandoned: none of them reaches its `done`.
    ~LatestRead() override;

    // Runs `read` on a thread of its own; its result reaches `done` on this
    // object's thread unless another read is started (or abandon() called)
    // before then. An exception it raises is a failure with its text.
    template <typename T>
    void start(std::function<Result<T>()> read, std::function<void(Result<T>)> done);
    // From start() until `done` is called or the read is abandoned.
    bool running() const { return running_; }
    // The read under way is no longer wanted.
    void abandon();

private:
    // What a read's thread shares with the reader: the reader while it lives.
    struct Mailbox {
        std::mutex mutex;
        LatestRead* reader = nullptr;  // null once the reader is gone
    };

    // On a read's thread: hands `deliver` to the reader when `read` is still the latest.
    static void post(const std::shared_ptr<Mailbox>& mailbox, std::uint64_t read, std::function<void()> deliver);

    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    std::uint64_t latest_ = 0;  // the number of the read that is wanted
    bool running_ = false;
};

template <typename T>
void LatestRead::start(std::function<Result<T>()> read, std::function<void(Result<T>)> done)
{
    const std::uint64_t number = ++latest_;
    running_ = true;
    std::thread([mailbox = mailbox_, number, read = std::move(read), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result<T>>(fail(""));
        try {
            *result = read();
        } catch (const std::exception& error) {
            *result = fail(error.what());
        }
        post(mailbox, number, [result, done = std::move(done)] { done(std::move(*result)); });
    }).detach();
}

}  // namespace senki
