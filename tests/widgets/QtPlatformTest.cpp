// Window messages as Qt events and message boxes on the UI thread.
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/MessageTargetRegistry.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtMessageBoxService.h"
#include "platform/qt/QtMessageTarget.h"

using platform::MessageId;
using platform::WindowMessage;
using platform::qt::QtMessageTarget;

namespace {

// Records what a target handles. The handler captures this object's address, so a Received must
// stay in place and outlive its target; the tests declare it first for that reason.
struct Received {
    std::vector<WindowMessage> messages;
    QtMessageTarget::Handler handler()
    {
        return [this](MessageId id, platform::WParam w, platform::LParam l) -> platform::LResult {
            messages.push_back({id, w, l});
            // The answer depends on both parameters, so a send can be checked for having passed
            // them and brought the result back: 10 and 5 give 15.
            return static_cast<platform::LResult>(w) + l;
        };
    }
};

// Stands in for a turn of the event loop. Qt delivers only the events of objects living in the
// calling thread, so this belongs on the UI thread, where the targets are made.
void deliverPosted() { QCoreApplication::sendPostedEvents(); }

} // namespace

TEST(QtMessageTarget, PostsFromAWorkerArriveInOrderOnTheUiThread)
{
    Received received;
    QtMessageTarget target(received.handler());
    std::thread worker([&] {
        // The parameters carry the position: post 7 has wParam 7 and lParam -7. Two ids alternate,
        // so the order must hold across ids and not just within one.
        for (int i = 0; i < 50; ++i)
            platform::postMessageTo(target.handle(), i % 2 ? platform::WM_MONITOR_DATA : platform::WM_COMM_LOST,
                                    static_cast<platform::WParam>(i), -i);
    });
    // Joining first means that all 50 posts are queued before the checks, and that no other thread
    // can still be at work when the vector is read.
    worker.join();
    EXPECT_TRUE(received.messages.empty()) << "a post must not be handled on the posting thread";
    deliverPosted();
    ASSERT_EQ(received.messages.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(received.messages[i].wParam, static_cast<platform::WParam>(i));
        EXPECT_EQ(received.messages[i].lParam, -i);
    }
}

TEST(QtMessageTarget, RemovePostedDropsOnlyTheGivenIdsAndKeepsTheOrderOfTheRest)
{
    Received received;
    QtMessageTarget target(received.handler());
    const std::vector<WindowMessage> posted = {
        {platform::WM_MONITOR_DATA, 1, 0}, {platform::WM_COMM_LOST, 2, 0},    {platform::WM_PARAM_DATA, 3, 0},
        {platform::WM_SET_PROGRESS, 4, 0}, {platform::WM_MONITOR_DATA, 5, 0}, {platform::WM_COMM_LOST, 6, 0},
    };
    for (const auto& m : posted)
        target.post(m.id, m.wParam, m.lParam);
    // Posts 1, 3 and 5 go and 2, 4 and 6 stay. WM_WAVE_DATA was not posted, so naming an id with
    // nothing queued must do no harm.
    target.removePosted({platform::WM_MONITOR_DATA, platform::WM_PARAM_DATA, platform::WM_WAVE_DATA});
    deliverPosted();
    const std::vector<WindowMessage> expected = {
        {platform::WM_COMM_LOST, 2, 0}, {platform::WM_SET_PROGRESS, 4, 0}, {platform::WM_COMM_LOST, 6, 0}};
    EXPECT_EQ(received.messages, expected);
}

TEST(QtMessageTarget, RemovePostedLeavesOtherTargetsAlone)
{
    Received first;
    Received second;
    QtMessageTarget a(first.handler());
    QtMessageTarget b(second.handler());
    a.post(platform::WM_WAVE_DATA, 1, 0);
    b.post(platform::WM_WAVE_DATA, 2, 0);
    // Both queues hold the same id, so only the target can tell the two posts apart: 1 is dropped
    // and 2 still arrives.
    a.removePosted({platform::WM_WAVE_DATA});
    deliverPosted();
    EXPECT_TRUE(first.messages.empty());
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_EQ(second.messages[0].wParam, 2u);
}

TEST(QtMessageTarget, SendIsHandledAtOnceAndAnswers)
{
    Received received;
    QtMessageTarget target(received.handler());
    // No posted events are delivered before the checks, so the handler must have run inside the
    // call.
    EXPECT_EQ(platform::sendMessageTo(target.handle(), platform::WM_SET_PROGRESS, 10, 5), 15);
    ASSERT_EQ(received.messages.size(), 1u);
}

TEST(QtMessageTarget, PostsToAGoneTargetAreDroppedAndQueuedOnesNeverRun)
{
    Received received;
    auto target = std::make_unique<QtMessageTarget>(received.handler());
    // The handle is kept apart from the object, because the test goes on using it after the target
    // is destroyed.
    const platform::TargetHandle handle = target->handle();
    EXPECT_TRUE(platform::postMessageTo(handle, platform::WM_COMM_LOST, 1, 0));
    // One accepted post is still queued at this point; destroying the target must take it along,
    // or delivery would reach a dead object.
    target.reset();
    EXPECT_FALSE(platform::isMessageTargetAlive(handle));
    EXPECT_FALSE(platform::postMessageTo(handle, platform::WM_COMM_LOST, 2, 0));
    // A live target would answer 3 + 0 = 3 here, so the 0 shows that no handler ran.
    EXPECT_EQ(platform::sendMessageTo(handle, platform::WM_COMM_LOST, 3, 0), 0);
    deliverPosted();
    EXPECT_TRUE(received.messages.empty());
}

namespace {

// One call of the function that stands in for the real box, with the thread it came on.
struct ShownBox {
    platform::MessageRequest request;
    bool onUiThread = false;
};

} // namespace

TEST(QtMessageBoxService, OnTheUiThreadTheBoxIsShownAndItsAnswerReturned)
{
    std::vector<ShownBox> shown;
    // The service calls this function instead of opening a real modal box, which would wait for a
    // person. What it returns is the user's answer.
    platform::qt::QtMessageBoxService service([&](const platform::MessageRequest& r, QWidget*) {
        shown.push_back({r, QThread::currentThread() == qApp->thread()});
        return platform::MsgAnswer::No;
    });
    // Constructing the service is enough to make it the one that messageBoxes() hands out.
    EXPECT_EQ(&platform::messageBoxes(), &service);
    // No is chosen because a worker's YesNo box gets Yes by default, so this answer can only have
    // come from the box function.
    EXPECT_EQ(platform::messageBoxes().show(
                  {"Delete?", platform::MsgCaption::Application, platform::MsgButtons::YesNo, nullptr}),
              platform::MsgAnswer::No);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].request.text, "Delete?");
    EXPECT_EQ(shown[0].request.caption, platform::MsgCaption::Application);
}

TEST(QtMessageBoxService, TheApplicationCaptionIsTheApplicationsTitleAndNoneIsEmpty)
{
    // The suite's main sets the application up as the program does, with the program's title.
    EXPECT_EQ(platform::qt::QtMessageBoxService::CaptionText(platform::MsgCaption::Application),
              QStringLiteral("VURN V1.11"));
    EXPECT_TRUE(platform::qt::QtMessageBoxService::CaptionText(platform::MsgCaption::None).isEmpty());
}

TEST(QtMessageBoxService, FromAWorkerTheDefaultAnswerComesAtOnceAndTheBoxFollowsOnTheUiThread)
{
    std::vector<ShownBox> shown;
    // This Cancel reaches nobody: the worker has had its default answer long before the box is
    // shown.
    platform::qt::QtMessageBoxService service([&](const platform::MessageRequest& r, QWidget* owner) {
        // The first request does name an owner, but it comes from a worker and points to no
        // widget, so it must not be passed on as one.
        EXPECT_EQ(owner, nullptr);
        shown.push_back({r, QThread::currentThread() == qApp->thread()});
        return platform::MsgAnswer::Cancel;
    });
    std::vector<platform::MsgAnswer> answers;
    std::thread worker([&] {
        // Static, so the address stays valid after the worker has ended, when the queued request
        // is finally shown.
        static int ownerStandIn = 0;
        answers.push_back(platform::messageBoxes().show(
            {"no reply", platform::MsgCaption::None, platform::MsgButtons::Ok, &ownerStandIn}));
        answers.push_back(platform::messageBoxes().show(
            {"again?", platform::MsgCaption::None, platform::MsgButtons::YesNo, nullptr}));
    });
    worker.join(); // would never end if the worker waited for the UI thread
    // The default follows from the buttons: Ok for an Ok box, Yes for a YesNo box.
    EXPECT_EQ(answers, (std::vector<platform::MsgAnswer>{platform::MsgAnswer::Ok, platform::MsgAnswer::Yes}));
    EXPECT_TRUE(shown.empty());
    deliverPosted();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].request.text, "no reply");
    EXPECT_EQ(shown[1].request.text, "again?");
    EXPECT_TRUE(shown[0].onUiThread && shown[1].onUiThread);
}

TEST(QtMessageBoxService, BoxesStillQueuedWhenTheServiceGoesAreDropped)
{
    int shown = 0;
    {
        platform::qt::QtMessageBoxService service([&](const platform::MessageRequest&, QWidget*) {
            ++shown;
            return platform::MsgAnswer::Ok;
        });
        // The thread is joined inside the scope, so the request is queued while the service lives
        // and is still waiting when the service is destroyed.
        std::thread([] {
            platform::messageBoxes().show({"late", platform::MsgCaption::None, platform::MsgButtons::Ok, nullptr});
        }).join();
    }
    deliverPosted();
    EXPECT_EQ(shown, 0);
    // Destruction also withdraws the service, so later callers are not handed a dangling
    // reference.
    EXPECT_EQ(dynamic_cast<platform::qt::QtMessageBoxService*>(&platform::messageBoxes()), nullptr);
}
