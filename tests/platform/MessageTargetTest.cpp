/*
 * Covers a message target that queues what is posted and answers what is sent, and the registry
 * that reaches such a target through a handle. A registration ties a target to a handle for its
 * own lifetime, and callers then post, send or remove by handle without holding a pointer. Once
 * the registration is gone, those calls must fail quietly, even when another thread is making them
 * at that moment.
 */
#include "platform/MessageTargetRegistry.h"
#include "tests/doubles/QueuedMessageTarget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace platform;

TEST(QueuedMessageTarget, KeepsPostingOrderAndCarriesPointers)
{
    QueuedMessageTarget target;
    int payload = 42;
    target.post(WM_MONITOR_DATA, 0, reinterpret_cast<LParam>(&payload));
    target.post(WM_COMM_LOST, 1, 0);
    EXPECT_EQ(target.count(), 2u);
    EXPECT_EQ(target.peek()->id, WM_MONITOR_DATA);
    // Taking removes the oldest message, whereas the peek above left it in place. The pointer in
    // lParam stays usable because payload lives until the test ends.
    const auto first = target.take();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*reinterpret_cast<int*>(first->lParam), 42);
    EXPECT_EQ(target.take(), (WindowMessage{WM_COMM_LOST, 1, 0}));
    EXPECT_FALSE(target.take().has_value());
    EXPECT_FALSE(target.peek().has_value());
}

TEST(QueuedMessageTarget, RemovingPostedDropsExactlyTheGivenIds)
{
    QueuedMessageTarget target;
    const MessageId sequence[] = {WM_MONITOR_DATA, WM_SET_PROGRESS,     WM_PARAM_DATA_EXT, WM_COMM_LOST,
                                  WM_WAVE_DATA,    WM_MONITOR_DATA,     WM_CAR_CALL,       WM_WAVE_DATA_EXT,
                                  WM_PARAM_DATA,   WM_MONITOR_DATA_EXT, WM_COMM_LOST};
    // Each message carries its position in lParam, so the two WM_COMM_LOST entries can be told
    // apart and a change of order would show.
    LParam order = 0;
    for (MessageId id : sequence)
        target.post(id, 0, order++);

    target.removePosted(
        {WM_MONITOR_DATA, WM_MONITOR_DATA_EXT, WM_PARAM_DATA, WM_PARAM_DATA_EXT, WM_WAVE_DATA, WM_WAVE_DATA_EXT});

    // Positions 1, 3, 6 and 10 survive; the other seven carry one of the removed ids.
    const std::vector<WindowMessage> kept = {
        {WM_SET_PROGRESS, 0, 1}, {WM_COMM_LOST, 0, 3}, {WM_CAR_CALL, 0, 6}, {WM_COMM_LOST, 0, 10}};
    EXPECT_EQ(target.posted(), kept);
    target.removePosted({});
    EXPECT_EQ(target.posted(), kept);
}

TEST(QueuedMessageTarget, SendIsAnsweredByTheHandler)
{
    QueuedMessageTarget target;
    // Without a handler a send answers 0, yet it is still recorded in sent().
    EXPECT_EQ(target.send(WM_CHOOSE_BEGIN, 1, 2), 0);
    target.setSendHandler([](const WindowMessage& m) { return static_cast<LResult>(m.wParam + m.lParam); });
    EXPECT_EQ(target.send(WM_VALUE_EDITED, 3, 4), 7);
    EXPECT_EQ(target.sent(), (std::vector<WindowMessage>{{WM_CHOOSE_BEGIN, 1, 2}, {WM_VALUE_EDITED, 3, 4}}));
    EXPECT_EQ(target.count(), 0u); // sending queues nothing
}

TEST(MessageTargetRegistry, MessagesToAGoneTargetAreDropped)
{
    TargetHandle stale = kNoTarget;
    {
        QueuedMessageTarget target;
        MessageTargetRegistration registration(target);
        stale = registration.handle();
        EXPECT_NE(stale, kNoTarget);
        EXPECT_TRUE(postMessageTo(stale, WM_COMM_LOST, 0, 0));
        EXPECT_TRUE(removePostedFrom(stale, {WM_MONITOR_DATA}));
        EXPECT_EQ(target.count(WM_COMM_LOST), 1u);
        target.setSendHandler([](const WindowMessage&) { return LResult{5}; });
        EXPECT_EQ(sendMessageTo(stale, WM_CHOOSE_BEGIN, 0, 0), 5);
    }
    EXPECT_FALSE(isMessageTargetAlive(stale));
    EXPECT_FALSE(postMessageTo(stale, WM_COMM_LOST, 0, 0));
    EXPECT_EQ(sendMessageTo(stale, WM_CHOOSE_BEGIN, 0, 0), 0);
    EXPECT_FALSE(removePostedFrom(stale, {WM_COMM_LOST}));
    EXPECT_FALSE(postMessageTo(kNoTarget, WM_COMM_LOST, 0, 0));

    // A new target never inherits the old handle.
    QueuedMessageTarget newer;
    MessageTargetRegistration registration(newer);
    EXPECT_NE(registration.handle(), stale);
    EXPECT_FALSE(postMessageTo(stale, WM_COMM_LOST, 0, 0));
    EXPECT_EQ(newer.count(), 0u);
}

TEST(MessageTargetRegistry, TargetMayGoAwayWhileAWorkerPosts)
{
    struct Window {
        QueuedMessageTarget queue;
        MessageTargetRegistration registration{queue}; // last: unregistered first
    };
    auto window = std::make_unique<Window>();
    std::atomic<TargetHandle> handle{window->registration.handle()};
    std::atomic<bool> closed{false};
    std::atomic<bool> stop{false};
    std::atomic<long> deliveredAfterClose{0};

    std::thread worker([&] {
        while (!stop.load()) {
            // Read before posting: a post that starts before the close may rightly succeed, so a
            // success counts as wrong just when the close was already complete.
            const bool closedBefore = closed.load();
            if (postMessageTo(handle.load(), WM_MONITOR_DATA, 0, 0) && closedBefore)
                ++deliveredAfterClose;
        }
    });
    // Waiting for 100 messages proves that the worker is really posting before the window goes.
    EXPECT_TRUE(window->queue.waitForCount(100, 20000));
    window.reset(); // the window closes while the worker still posts to its handle
    // Set after reset() has returned, so a worker that sees true knows the handle is already
    // unregistered.
    closed = true;
    // Gives the worker time for posts that start after the close.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    stop = true;
    worker.join();
    EXPECT_EQ(deliveredAfterClose.load(), 0);
}
