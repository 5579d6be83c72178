#include "ui/latest_read.h"

#include <utility>

namespace senki {

LatestRead::LatestRead(QObject* parent) : QObject(parent)
{
    mailbox_->reader = this;
}

LatestRead::~LatestRead()
{
    // A read still under way finds no reader when it ends; what it posted
    // earlier goes with this object.
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->reader = nullptr;
}

void LatestRead::abandon()
{
    ++latest_;
    running_ = false;
}

void LatestRead::post(const std::shared_ptr<Mailbox>& mailbox, std::uint64_t read, std::function<void()> deliver)
{
    const std::lock_guard lock(mailbox->mutex);
    LatestRead* reader = mailbox->reader;
    if (!reader)
        return;
    QMetaObject::invokeMethod(
        reader,
        [reader, read, deliver = std::move(deliver)] {
            // Still the latest once on the reader's thread: nothing overtook it meanwhile.
            if (read != reader->latest_)
                return;
            reader->running_ = false;
            deliver();
        },
        Qt::QueuedConnection);
}

}  // namespace senki
