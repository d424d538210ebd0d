#include "platform/ManualResetEvent.h"
#include "platform/PauseGate.h"
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace platform;

namespace {

// Spins (with yields) until the condition holds; a generous bound only keeps a broken build
// from hanging forever.
template <class Condition>
bool eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A worker that runs "exchanges" back to back, passing the gate before each one, until told
// to stop; it notes when an exchange is in progress.
class PollingWorker {
public:
    explicit PollingWorker(PauseGate& gate) : gate_(gate) {}
    ~PollingWorker() { stop(); }

    void start()
    {
        run_.set();
        thread_.start(
            [this] {
                while (run_.isSet()) {
                    gate_.checkpoint();
                    inExchange_.store(true);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    exchanges_.fetch_add(1);
                    inExchange_.store(false);
                }
            },
            &gate_);
    }
    void stop()
    {
        run_.reset();
        thread_.waitUntilEnded();
    }

    long exchanges() const { return exchanges_.load(); }
    bool inExchange() const { return inExchange_.load(); }
    bool ended() const { return thread_.hasEnded(); }

private:
    PauseGate& gate_;
    ManualResetEvent run_;
    WorkerThread thread_;
    std::atomic<long> exchanges_{0};
    std::atomic<bool> inExchange_{false};
};

} // namespace

TEST(ManualResetEvent, StaysSetUntilReset)
{
    ManualResetEvent event;
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitFor(0));
    EXPECT_FALSE(event.waitFor(5));
    event.set();
    EXPECT_TRUE(event.waitFor(0));
    EXPECT_TRUE(event.waitFor(1000)); // a second wait still finds it set
    event.reset();
    EXPECT_FALSE(event.isSet());
    EXPECT_TRUE(ManualResetEvent(true).isSet());
}

TEST(ManualResetEvent, ReleasesEveryWaiter)
{
    ManualResetEvent event;
    std::atomic<int> released{0};
    std::thread a([&] {
        event.wait();
        ++released;
    });
    std::thread b([&] {
        if (event.waitFor(60000))
            ++released;
    });
    event.set();
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 2);
}

TEST(WorkerThread, RunsOnceAndReportsItsEnd)
{
    WorkerThread worker;
    EXPECT_FALSE(worker.hasStarted());
    worker.waitUntilEnded(); // never started: returns at once

    ManualResetEvent release;
    std::atomic<std::thread::id> ranOn{};
    ASSERT_TRUE(worker.start([&] {
        ranOn = std::this_thread::get_id();
        release.wait();
    }));
    EXPECT_FALSE(worker.start([] {})) << "a second thread while the first has not been waited for";
    EXPECT_FALSE(worker.hasEnded());
    release.set();
    worker.waitUntilEnded();
    EXPECT_TRUE(worker.hasEnded());
    EXPECT_NE(ranOn.load(), std::this_thread::get_id());

    // After the wait the object can run a new thread; an exception stays inside it.
    ASSERT_TRUE(worker.start([] { throw std::runtime_error("inside the worker"); }));
    worker.waitUntilEnded();
    EXPECT_TRUE(worker.hasEnded());
}

TEST(PauseGate, WithoutAWorkerSuspendReturnsAtOnceAndResumeIsHarmless)
{
    PauseGate gate;
    gate.resume(); // nothing suspended
    gate.suspend();
    EXPECT_TRUE(gate.isSuspended());
    gate.resume();
    gate.resume();
    EXPECT_FALSE(gate.isSuspended());
    gate.checkpoint(); // not suspended: passes

    // A worker that has ended counts as absent.
    WorkerThread finished;
    ASSERT_TRUE(finished.start([] {}, &gate));
    finished.waitUntilEnded();
    gate.suspend();
    gate.resume();
}

TEST(PauseGate, NoWorkerExchangeRunsBetweenSuspendAndResume)
{
    PauseGate gate;
    PollingWorker worker(gate);
    worker.start();
    for (int round = 0; round < 50; ++round) {
        const long before = worker.exchanges();
        ASSERT_TRUE(eventually([&] { return worker.exchanges() > before; })) << "worker stalled";

        gate.suspend();
        EXPECT_FALSE(worker.inExchange()) << "suspend returned mid-exchange";
        EXPECT_EQ(gate.parkedWorkers(), 1);
        const long atSuspend = worker.exchanges();
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the UI thread's own exchange
        EXPECT_EQ(worker.exchanges(), atSuspend) << "an exchange ran while suspended";
        EXPECT_FALSE(worker.inExchange());
        gate.resume();
    }
    worker.stop();
    EXPECT_TRUE(worker.ended());
}

TEST(PauseGate, SuspensionsNestAndExtraResumesAreHarmless)
{
    PauseGate gate;
    PollingWorker worker(gate);
    worker.start();
    gate.suspend();
    gate.suspend();
    gate.resume();
    EXPECT_TRUE(gate.isSuspended());
    EXPECT_EQ(gate.parkedWorkers(), 1);
    const long held = worker.exchanges();
    gate.resume();
    gate.resume();
    EXPECT_FALSE(gate.isSuspended());
    ASSERT_TRUE(eventually([&] { return worker.exchanges() > held; }));
}

TEST(PauseGate, WorkerStartedWhileSuspendedWaitsBeforeItsFirstExchange)
{
    PauseGate gate;
    gate.suspend();
    PollingWorker worker(gate);
    worker.start();
    ASSERT_TRUE(eventually([&] { return gate.parkedWorkers() == 1; }));
    EXPECT_EQ(worker.exchanges(), 0);
    gate.resume();
    ASSERT_TRUE(eventually([&] { return worker.exchanges() > 0; }));
}

TEST(PauseGate, WorkerThatEndsWithoutACheckpointReleasesASuspend)
{
    PauseGate gate;
    ManualResetEvent finish;
    WorkerThread worker;
    // This worker is busy in one long step and ends without ever passing the gate.
    ASSERT_TRUE(worker.start([&] { finish.wait(); }, &gate));

    std::atomic<bool> suspended{false};
    std::thread ui([&] {
        gate.suspend();
        suspended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(suspended.load()) << "suspend returned while the worker was mid-step";
    finish.set();
    ui.join(); // would hang if the ended worker were still awaited
    EXPECT_TRUE(suspended.load());
    worker.waitUntilEnded();
    gate.resume();
}
