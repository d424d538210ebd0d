#pragma once
// Holds the program's link after each of its waits until the simulated controller has kept up
// with it: the simulator has read the request, answered what was due by then, and its reply
// bytes are readable on the link's side of the pty. The link's fixed reply waits still decide
// between "answered in time" and "late" as the device's timing says; a loaded machine, where
// the simulator's thread or the kernel's pty hand-over runs late, can no longer turn an answer
// in time into a missing one.
#include "devicelink/CSerialPort.h"
#include "tests/support/TimedSleeps.h"
#include "tools/sim/SimController.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include <poll.h>

namespace testsupport {

namespace detail {

// Bytes waiting on the link's side, or -1 with no line open. An empty queue is first asked to
// take what the pty still has on its way (a poll does that).
inline long queuedOnLink()
{
    const platform::SerialLine line(g_hComPort.load());
    if (!line.isOpen())
        return -1;
    pollfd probe{line.handle(), POLLIN, 0};
    ::poll(&probe, 1, 0);
    return line.queuedInput();
}

} // namespace detail

// For TimedSleeps::setHold. `sim` must outlive the hold (clear it before the simulator goes).
inline TimedSleeps::Hold holdUntilSimulatorKeptUp(zuntsim::SimController& sim)
{
    return [&sim](const std::function<void()>& sleep) {
        using namespace std::chrono_literals;
        // The count and the queue are taken together: a reply written between the two would
        // be owed though it already waits in the queue, and the hold would wait out its
        // give-up time for bytes that never come.
        long queuedBefore = -1;
        const std::uint64_t sentBefore = sim.bytesWrittenWhile([&] { queuedBefore = detail::queuedOnLink(); });
        sleep();
        if (!sim.waitUntilCaughtUp(5s) || queuedBefore < 0)
            return;
        // Nothing reads the line while its one user waits: what the simulator wrote meanwhile
        // is on its way to the queue.
        const long owed = static_cast<long>(sim.bytesWritten() - sentBefore);
        const auto giveUp = std::chrono::steady_clock::now() + 1s;
        for (;;) {
            const long queued = detail::queuedOnLink();
            if (queued < queuedBefore || queued >= queuedBefore + owed || std::chrono::steady_clock::now() > giveUp)
                return;
            std::this_thread::sleep_for(1ms);
        }
    };
}

// Paces the link with one simulator while it lives. The clock the link waits on is kept for the
// whole process, since a fixture that owns the simulator need not own the threads that talk to
// it: the link's workers may go on waiting after the simulator is gone. A pacing made while
// another lives takes over from it; the one made last gives the link its own clock back.
class SimulatorPacing {
public:
    // The hold keeps a shared simulator alive (stopped, it answers at once) until the wait it
    // holds is over.
    explicit SimulatorPacing(std::shared_ptr<zuntsim::SimController> sim)
        : SimulatorPacing(
            [sim, hold = holdUntilSimulatorKeptUp(*sim)](const std::function<void()>& sleep) { hold(sleep); })
    {
    }
    // For a simulator that outlives every thread that waits while the pacing lives: make the
    // pacing after the simulator, so that it goes first.
    explicit SimulatorPacing(zuntsim::SimController& sim) : SimulatorPacing(holdUntilSimulatorKeptUp(sim)) {}
    ~SimulatorPacing()
    {
        std::lock_guard lock(ownerMutex());
        if (owner() != this)
            return;
        owner() = nullptr;
        clock().setHold(nullptr);
        platform::setClock(nullptr);
    }
    SimulatorPacing(const SimulatorPacing&) = delete;
    SimulatorPacing& operator=(const SimulatorPacing&) = delete;

private:
    explicit SimulatorPacing(TimedSleeps::Hold hold)
    {
        std::lock_guard lock(ownerMutex());
        owner() = this;
        clock().setHold(std::move(hold));
        platform::setClock(&clock());
    }

    static TimedSleeps& clock()
    {
        static auto* const kept = new TimedSleeps; // never destroyed: a thread may still wait on it
        return *kept;
    }
    static std::mutex& ownerMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static SimulatorPacing*& owner()
    {
        static SimulatorPacing* current = nullptr;
        return current;
    }
};

} // namespace testsupport
