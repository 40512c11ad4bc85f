#include "beep_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>

namespace norvane::ui {

struct BeepQueue::Shared {
    using Clock = std::chrono::steady_clock;

    Shared(Player p, Fallback f) : player(std::move(p)), fallback(std::move(f)) {}

    Player player; // the queue's thread's own once it runs
    Fallback fallback;

    mutable std::mutex mutex;
    std::condition_variable wake;     // a beep is waiting, or the queue is closing
    std::condition_variable finished; // the thread is done
    std::deque<Beep> waiting;
    bool stopping = false;
    bool done = false;
    Outcomes tally;

    std::thread thread; // used by the caller's thread only
    bool started = false;

    void Run();
};

void BeepQueue::Shared::Run() {
    pthread_setname_np(pthread_self(), "norvane-sound");
    Clock::time_point nextStart; // the earliest moment the next beep may start: at once
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping || wake.wait_until(lock, nextStart, [this] { return stopping; })) {
            break;
        }
        const Beep beep = waiting.front();
        waiting.pop_front();
        lock.unlock();
        nextStart = Clock::now() + Spacing;
        const bool played = player(beep); // may wait for as long as the sound system does
        lock.lock();
        if (stopping) {
            break;
        }
        if (played) {
            ++tally.played;
        } else {
            ++tally.failed;
            fallback(beep);
        }
    }
    lock.unlock();
    player = nullptr; // whatever the player holds is let go here, within the close's wait
    lock.lock();
    done = true;
    finished.notify_all();
}

BeepQueue::BeepQueue(Player player, Fallback fallback)
    : m_shared(std::make_shared<Shared>(std::move(player), std::move(fallback))) {}

BeepQueue::~BeepQueue() {
    Shared& shared = *m_shared;
    std::unique_lock lock(shared.mutex);
    shared.stopping = true;
    shared.waiting.clear();
    shared.wake.notify_all();
    if (!shared.thread.joinable()) {
        return;
    }
    const bool ended = shared.finished.wait_for(lock, CloseWait, [&] { return shared.done; });
    lock.unlock();
    if (ended) {
        shared.thread.join();
    } else {
        // It holds its own share of the state and ends by itself when the play call returns.
        shared.thread.detach();
    }
}

void BeepQueue::Push(Beep beep) {
    Shared& shared = *m_shared;
    if (!shared.started) {
        shared.started = true;
        try {
            shared.thread = std::thread([self = m_shared] { self->Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the fallback stands in for good.
        }
    }
    const std::lock_guard lock(shared.mutex);
    if (!shared.thread.joinable()) {
        ++shared.tally.failed;
        shared.fallback(beep);
        return;
    }
    if (shared.waiting.size() >= MaxWaiting) {
        ++shared.tally.dropped;
        return;
    }
    shared.waiting.push_back(beep);
    shared.wake.notify_one();
}

BeepQueue::Outcomes BeepQueue::Tally() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->tally;
}

} // namespace norvane::ui
