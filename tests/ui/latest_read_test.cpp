// Reads that a newer read overtakes are abandoned, never waited for.

#include "ui/latest_read.h"

#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

namespace senki {
namespace {

// A read that lasts until the test lets it end, as a read of a stalled disk does.
struct StalledRead {
    // Each read waits on this until the test calls set_value, which releases every read made from
    // it at once.
    std::promise<void> release;
    // Declared after release, so the promise exists before its future is taken; shared so each
    // read holds its own copy.
    std::shared_future<void> released = release.get_future().share();
    std::function<Result<int>()> read(int value)
    {
        // The lambda keeps its own copy of the shared future, so the shared state it waits on
        // outlives the StalledRead.
        return [released = released, value] {
            released.wait();
            return Result<int>(value);
        };
    }
};

TEST(LatestReadTest, AReadOvertakenIsAbandonedAndOnlyTheLatestIsTaken)
{
    LatestRead reader;
    StalledRead stalled;
    std::vector<int> taken;
    const auto take = [&](Result<int> value) { taken.push_back(value.value()); };
    reader.start<int>(stalled.read(1), take);
    reader.start<int>([] { return Result<int>(2); }, take);
    // The second read must end while the first still waits, so the reader cannot be queuing reads
    // behind one another.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.running(); }, 10000)) << "the new read never waited";
    // Letting the overtaken read finish, then waiting, gives its result the chance to arrive, and
    // it must still be dropped.
    stalled.release.set_value();
    QTest::qWait(100);
    EXPECT_EQ(taken, std::vector<int>{2});

    reader.start<int>([] { return Result<int>(3); }, take);
    // Abandoned right after it starts, so even a read that returns at once is never taken.
    reader.abandon();
    EXPECT_FALSE(reader.running());
    QTest::qWait(100);
    EXPECT_EQ(taken, std::vector<int>{2}) << "an abandoned read is not taken";
}

TEST(LatestReadTest, TheReaderEndsAtOnceWhileAReadIsStalled)
{
    StalledRead stalled;
    bool taken = false;
    {
        LatestRead reader;
        // If the reader's destructor waited for this read, the scope would never close and the
        // release below would never run.
        reader.start<int>(stalled.read(1), [&](Result<int>) { taken = true; });
    }
    stalled.release.set_value();
    QTest::qWait(100);
    EXPECT_FALSE(taken);
}

TEST(LatestReadTest, AnExceptionIsAFailureWithItsText)
{
    LatestRead reader;
    std::optional<Result<int>> taken;
    reader.start<int>([]() -> Result<int> { throw std::runtime_error("the disk went away"); },
                      [&](Result<int> value) { taken = std::move(value); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.has_value(); }, 10000));
    ASSERT_FALSE(*taken);
    EXPECT_EQ(taken->error().message, "the disk went away");
}

}  // namespace
}  // namespace senki
