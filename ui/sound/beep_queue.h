// When the beeps are made, apart from how: a queue with a thread of its own, so that the thread
// that asks for a beep never waits for the sound system.
#pragma once

#include "norvane/rules.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace norvane::ui {

// Plays the beeps in order on one thread of its own, started by the first beep. A beep starts at
// once when nothing played for `Spacing`, otherwise `Spacing` after the start of the one before:
// a mistake and a completion due from one click are heard as two beeps. At most `MaxWaiting`
// beeps wait behind the one being played; more are dropped, so a player stuck in the sound system
// does not collect every mistake made meanwhile and play them all at once when it comes back.
// Closing waits at most `CloseWait` for a play call still in progress, then leaves the thread
// behind; it ends by itself when the call returns.
class BeepQueue {
public:
    // Makes one beep and returns whether it was made; may block for as long as the sound system
    // does. Called on the queue's thread only, and destroyed there when the thread ends.
    using Player = std::function<bool(Beep)>;
    // Stands in for a beep the player could not make. Called on the queue's thread while the
    // queue's lock is held, never once the queue's destructor has begun; or, when no thread could
    // be started, on the caller's thread for every beep.
    using Fallback = std::function<void(Beep)>;

    static constexpr std::chrono::milliseconds Spacing{200};
    static constexpr std::size_t MaxWaiting = 4;
    static constexpr std::chrono::milliseconds CloseWait{500};

    BeepQueue(Player player, Fallback fallback);
    ~BeepQueue();
    BeepQueue(const BeepQueue&) = delete;
    BeepQueue& operator=(const BeepQueue&) = delete;

    // Hands the beep over and returns at once.
    void Push(Beep beep);

    // What became of the beeps so far.
    struct Outcomes {
        int played = 0;  // the player made the beep
        int failed = 0;  // it could not: the fallback stood in
        int dropped = 0; // the queue was full: not sounded at all
    };
    Outcomes Tally() const;

private:
    struct Shared; // what the caller's thread and the queue's thread share; see beep_queue.cpp

    std::shared_ptr<Shared> m_shared;
};

} // namespace norvane::ui
