// The beep queue with a fake player that records when each beep starts and can be held inside
// its play call, as a stuck sound server holds libcanberra: order, spacing, the bounded queue and
// the bounded close, in milliseconds and with no sound system.
#include "beep_queue.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace norvane::ui {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for any thread to be scheduled on a busy machine, short against the 200 ms spacing.
constexpr milliseconds Prompt{100};
// Two beeps due at once are heard this far apart: long enough to tell a mistake from the
// completion that follows it, short enough to still belong to the same click. Written out here
// rather than taken from the queue, so that a changed constant there shows.
constexpr milliseconds HeardSpacing{200};

long long Ms(Clock::duration d) {
    return std::chrono::duration_cast<milliseconds>(d).count();
}

// What the player and the fallback saw, shared with the queue's thread.
struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Beep> started;
    std::vector<Clock::time_point> startTimes;
    std::vector<Beep> fellBack;
    bool holding = false;     // play calls wait while this is true
    milliseconds playTime{0}; // and then take this long, as a sound server's round trip does
    bool succeed = true;
    std::thread::id playerThread;
    std::thread::id destroyedOn; // the thread that let go of the player
    bool destroyed = false;

    void Release() {
        const std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }

    // Waits until `count` beeps started; false after a second.
    bool WaitForStarts(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(1),
                                [&] { return started.size() >= count; });
    }
};

// Whether `holds` became true within a second.
template <class Condition> bool Eventually(Condition holds) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
    while (!holds()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

// Tells the record on which thread the player was let go.
struct Lifetime {
    std::shared_ptr<Record> record;
    ~Lifetime() {
        const std::lock_guard lock(record->mutex);
        record->destroyed = true;
        record->destroyedOn = std::this_thread::get_id();
        record->changed.notify_all();
    }
};

std::unique_ptr<BeepQueue> MakeQueue(const std::shared_ptr<Record>& record) {
    const std::shared_ptr<Lifetime> lifetime(new Lifetime{record});
    return std::make_unique<BeepQueue>(
        [record, lifetime](Beep beep) {
            std::unique_lock lock(record->mutex);
            record->playerThread = std::this_thread::get_id();
            record->started.push_back(beep);
            record->startTimes.push_back(Clock::now());
            record->changed.notify_all();
            record->changed.wait(lock, [&] { return !record->holding; });
            const milliseconds playTime = record->playTime;
            const bool succeed = record->succeed;
            lock.unlock();
            std::this_thread::sleep_for(playTime);
            return succeed;
        },
        [record](Beep beep) {
            const std::lock_guard lock(record->mutex);
            record->fellBack.push_back(beep);
            record->changed.notify_all();
        });
}

TEST(BeepQueue, aBeepAfterQuietStartsAtOnce) {
    auto record = std::make_shared<Record>();
    const auto queue = MakeQueue(record);
    // The first beep, and one after more than the spacing of quiet.
    for (std::size_t k = 1; k <= 2; ++k) {
        const Clock::time_point asked = Clock::now();
        queue->Push(Beep::Mistake);
        ASSERT_TRUE(record->WaitForStarts(k));
        const auto delay = record->startTimes[k - 1] - asked;
        EXPECT_LT(delay, Prompt) << "beep " << k << " started after " << Ms(delay) << " ms";
        std::this_thread::sleep_for(BeepQueue::Spacing + milliseconds(50));
    }
}

// How long each play call takes: at once, or most of the spacing (a player that waits for the
// sound server's answer). The spacing runs from a beep's start, however long its play call.
class BeepsPlayInOrder : public ::testing::TestWithParam<milliseconds> {};

INSTANTIATE_TEST_SUITE_P(PlayTime, BeepsPlayInOrder,
                         ::testing::Values(milliseconds(0), milliseconds(150)),
                         [](const ::testing::TestParamInfo<milliseconds>& info) {
                             return std::to_string(info.param.count()) + "ms";
                         });

TEST_P(BeepsPlayInOrder, spacedApartFromTheirStarts) {
    auto record = std::make_shared<Record>();
    record->playTime = GetParam();
    const auto queue = MakeQueue(record);
    const std::vector<Beep> asked = {Beep::Mistake, Beep::Completion, Beep::Mistake};
    for (const Beep beep : asked) {
        queue->Push(beep); // all at once, as one click's mistake and completion
    }
    ASSERT_TRUE(record->WaitForStarts(asked.size()));
    EXPECT_EQ(record->started, asked);
    // The queue takes a beep's start time just before it calls the player, and the fake player
    // reads the clock a little later: by microseconds on an idle machine, by milliseconds when the
    // thread is preempted in between on a loaded one. A gap measured here can fall short of the
    // spacing by that much, and a late wake-up can stretch it: a quarter of the spacing is left
    // below, the time a thread is given to be scheduled above. A missing, halved or half as long
    // again spacing still fails.
    for (std::size_t k = 1; k < asked.size(); ++k) {
        const auto gap = record->startTimes[k] - record->startTimes[k - 1];
        EXPECT_GE(gap, HeardSpacing * 3 / 4) << Ms(gap) << " ms";
        EXPECT_LT(gap, HeardSpacing + Prompt) << Ms(gap) << " ms";
    }
    ASSERT_TRUE(Eventually([&] { return queue->Tally().played == 3; }));
    const BeepQueue::Outcomes o = queue->Tally();
    EXPECT_EQ(o.failed, 0);
    EXPECT_EQ(o.dropped, 0);
}

TEST(BeepQueue, aStuckPlayerKeepsFourWaitingAndDropsTheRest) {
    auto record = std::make_shared<Record>();
    record->holding = true;
    const auto queue = MakeQueue(record);
    queue->Push(Beep::Mistake);
    ASSERT_TRUE(record->WaitForStarts(1)); // stuck in this one
    const std::vector<Beep> more = {Beep::Completion, Beep::Mistake,    Beep::Completion,
                                    Beep::Mistake,    Beep::Completion, Beep::Mistake};
    for (const Beep beep : more) {
        queue->Push(beep);
    }
    EXPECT_EQ(queue->Tally().dropped, 2);
    record->Release();
    ASSERT_TRUE(record->WaitForStarts(1 + BeepQueue::MaxWaiting));
    std::this_thread::sleep_for(BeepQueue::Spacing + milliseconds(50));
    const std::vector<Beep> heard = {Beep::Mistake, Beep::Completion, Beep::Mistake,
                                     Beep::Completion, Beep::Mistake};
    const std::lock_guard lock(record->mutex);
    EXPECT_EQ(record->started, heard); // the first four that waited, in order
}

TEST(BeepQueue, aFailedBeepFallsBack) {
    auto record = std::make_shared<Record>();
    record->succeed = false;
    const auto queue = MakeQueue(record);
    queue->Push(Beep::Completion);
    std::unique_lock lock(record->mutex);
    ASSERT_TRUE(record->changed.wait_for(lock, std::chrono::seconds(1),
                                         [&] { return !record->fellBack.empty(); }));
    EXPECT_EQ(record->fellBack, std::vector<Beep>{Beep::Completion});
    lock.unlock();
    ASSERT_TRUE(Eventually([&] { return queue->Tally().failed == 1; }));
    EXPECT_EQ(queue->Tally().played, 0);
}

TEST(BeepQueue, closingAnIdleQueueLetsGoOfThePlayerOnItsThread) {
    auto record = std::make_shared<Record>();
    auto queue = MakeQueue(record);
    queue->Push(Beep::Mistake);
    ASSERT_TRUE(record->WaitForStarts(1));
    const Clock::time_point closing = Clock::now();
    queue.reset();
    EXPECT_LT(Clock::now() - closing, Prompt);
    const std::lock_guard lock(record->mutex);
    EXPECT_TRUE(record->destroyed);
    EXPECT_EQ(record->destroyedOn, record->playerThread);
}

TEST(BeepQueue, closingAStuckQueueWaitsABoundedTime) {
    auto record = std::make_shared<Record>();
    record->holding = true;
    record->succeed = false;
    auto queue = MakeQueue(record);
    queue->Push(Beep::Mistake);
    ASSERT_TRUE(record->WaitForStarts(1));
    queue->Push(Beep::Completion); // waiting: never played once the queue closed
    const Clock::time_point closing = Clock::now();
    queue.reset();
    const Clock::duration closed = Clock::now() - closing;
    EXPECT_GE(closed, BeepQueue::CloseWait);
    EXPECT_LT(closed, BeepQueue::CloseWait + Prompt);
    // The thread left behind ends by itself once the play call returns, without playing the
    // waiting beep or calling the fallback of a queue that is gone.
    record->Release();
    std::unique_lock lock(record->mutex);
    ASSERT_TRUE(
        record->changed.wait_for(lock, std::chrono::seconds(1), [&] { return record->destroyed; }));
    EXPECT_EQ(record->started, std::vector<Beep>{Beep::Mistake});
    EXPECT_TRUE(record->fellBack.empty());
    EXPECT_EQ(record->destroyedOn, record->playerThread);
}

} // namespace
} // namespace norvane::ui
