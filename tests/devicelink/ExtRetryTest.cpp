// How often each retry wrapper of the extended protocol tries, how long it waits, what the user
// sees and what becomes of the line when it finally fails.
#include "ExtLinkFixture.h"

#include <functional>

using namespace testsupport;

namespace {

// Scripts how the far end answers each try and checks the number of tries, the sleeps, the boxes
// and the state of the line. A test hands a list of Answer values to playScript, makes one call on
// comm and reads back what the player, the fake clock and the box recorder kept. Reads and writes
// both stop after six tries at most, but they pause differently, and only reads close the line
// when they finally fail. The recorders and comm live on across the scenarios of one test, so each
// round replaces the player and clears sleeps and boxes before its call.
enum class Answer { Reply, Silence, BadCrc, Short, Error, Refused };

// Holds rows, tables and blocks large enough for the wrappers to accept, so that a failure comes
// from the scripted answer and not from an argument. The refusal test then shortens or leaves out
// what a case needs.
class ExtRetryTest : public ExtLinkTest {
protected:
    void SetUp() override
    {
        ExtLinkTest::SetUp();
        // No monitor worker is started here, and its start is what takes the call tables as
        // arguments, so they are set directly for ReadMonitor.
        comm.m_CarCallWords = carCalls;
        comm.m_HallCallWords = hallCalls;
        // The box after a finally failed ReadList of parameter rows shows this code, where the
        // other reads show the general no-reply text.
        params[0].FunCode = "F3-07";
        for (int i = 0; i < 10; ++i)
            params[static_cast<std::size_t>(i)].Id = 0x0100 + i;
    }

    // Request k gets answers[k]; requests past the script get `after`.
    ExtDevicePlayer& playScript(ExtDevicePlayer::WaitRule rule, std::vector<Answer> answers,
                                Answer after = Answer::Reply)
    {
        return play(std::move(rule),
                    [this, answers, after](std::size_t index, const Bytes& request) -> std::optional<Bytes> {
                        switch (index < answers.size() ? answers[index] : after) {
                        case Answer::Silence:
                            // Empty bytes mean that nothing comes back. They differ from nullopt
                            // below, which lets the model device answer.
                            return Bytes{};
                        case Answer::BadCrc: {
                            // Starts from the model's correct reply and inverts its last byte, so
                            // that nothing but the checksum is wrong. The call also advances the
                            // model's own counter of cache replies.
                            Bytes reply = device.respond(request);
                            reply.back() ^= 0xFF;
                            return reply;
                        }
                        case Answer::Short:
                            return Bytes{request[0], request[1], 0}; // bad for every frame
                        case Answer::Error:
                            return extErrorReply(request[0], 2);
                        case Answer::Refused:
                            // A well-formed password reply with a zero result byte, which is what
                            // the model sends for a wrong password.
                            return withCrc({request[0], 0x88, 0, 0});
                        case Answer::Reply:
                            break;
                        }
                        return std::nullopt;
                    });
    }

    // Expected sleeps of a read: one wait per try and a pause between two tries, none after the
    // last. Three tries with 120 and 80 give 120, 80, 120, 80, 120.
    static std::vector<long> alternating(std::size_t tries, long wait, long pause)
    {
        std::vector<long> sleeps;
        for (std::size_t i = 0; i < tries; ++i) {
            if (i > 0)
                sleeps.push_back(pause);
            sleeps.push_back(wait);
        }
        return sleeps;
    }

    std::vector<strParamRec> params = std::vector<strParamRec>(10);
    std::vector<strBitParamRec> bits = std::vector<strBitParamRec>(4);
    std::vector<strExtRealTimeRec> items = std::vector<strExtRealTimeRec>(4);
    std::vector<strSysRec> sys = std::vector<strSysRec>(5);
    std::vector<strFloorRec> floors = std::vector<strFloorRec>(56);
    std::array<std::int32_t, 4> carCalls{};
    std::array<std::int32_t, 8> hallCalls{};
    strExtBitGroup bitGroup;
    strExtWaveData wave;
    int bottom = 0, top = 0, base = 0;
};

} // namespace

// Runs each read wrapper through each scenario. The expected tries, result, boxes and line state
// are worked out from the script and hasErrorReply, so a new wrapper needs only a row in the
// table.
TEST_F(ExtRetryTest, ReadsTryOncePlusFiveAndNeverRepeatADeviceError)
{
    struct Wrapper {
        const char* name;
        std::function<int()> read;
        long wait;
        long pause;
        std::string noReplyBox;
        bool hasErrorReply; // monitor and wave replies have none: an error reply is a bad reply there
    };
    const Wrapper wrappers[] = {
        {"ReadList of parameter rows", [&] { return comm.ReadList(0, params, {}, 1, 4); }, 120, 80, "F3-07", true},
        {"ReadList of bit rows", [&] { return comm.ReadList(4, {}, bits, 1, 4); }, 120, 80, "<no reply>", true},
        {"ReadParamBulk", [&] { return comm.ReadParamBulk(0, params, 1, 10); }, 60, 120, "<no reply>", true},
        {"ReadRecordBlock", [&] { return comm.ReadRecordBlock(0, bottom, top, base, floors, 1, 2, 5); }, 40, 120,
         "<no reply>", true},
        {"ReadPage", [&] { return comm.ReadPage(9, &bitGroup, 1); }, 40, 120, "<no reply>", true},
        {"ReadMonitor", [&] { return comm.ReadMonitor(3, {}, {}, 0, 0); }, 40, 120, "<no reply>", false},
        {"ReadWaveFrame", [&] { return comm.ReadWaveFrame(2, 0, 1, wave); }, 40, 40, "<no reply>", false},
    };
    using A = Answer;
    struct Scenario {
        const char* name;
        std::vector<Answer> answers;
        Answer after;
    };
    // The sixth-try script lists five bad answers and leaves the good one to `after`. The empty
    // script with Silence fails at every try and so shows the upper limit.
    const Scenario scenarios[] = {
        {"answered at once", {A::Reply}, A::Reply},
        {"answered on the sixth try", {A::Silence, A::BadCrc, A::Silence, A::BadCrc, A::Silence}, A::Reply},
        {"never answered: a seventh answer is never asked for", {}, A::Silence},
        {"a device error on the third try", {A::Silence, A::BadCrc, A::Error}, A::Silence},
    };

    for (const Wrapper& wrapper : wrappers) {
        for (const Scenario& scenario : scenarios) {
            SCOPED_TRACE(std::string(wrapper.name) + ": " + scenario.name);
            if (!comm.IsOpen()) {
                // A scenario that ended in failure has closed the line, so the next one has to
                // open it again first.
                ASSERT_TRUE(comm.OpenComm(0, 0));
            }
            playScript(ExtDevicePlayer::readWrapperWaits(), scenario.answers, scenario.after);
            // Cleared after a possible OpenComm, so that only the sleeps of the read itself are
            // compared.
            clock.clearSleeps();
            boxes.clear();

            // Expected from the script: the first reply or refusal ends the tries.
            std::size_t tries = 0;
            bool refused = false;
            bool answered = false;
            // With Silence, BadCrc, Error, a wrapper that knows error replies stops at three tries
            // as refused. ReadMonitor and ReadWaveFrame count the error as one more bad reply and
            // go on to six.
            for (; tries < 6 && !answered && !refused; ++tries) {
                const Answer a = tries < scenario.answers.size() ? scenario.answers[tries] : scenario.after;
                answered = a == A::Reply;
                refused = a == A::Error && wrapper.hasErrorReply;
            }

            EXPECT_EQ(wrapper.read(), answered ? 1 : 0);
            const auto requests = player->requests();
            // Has to be an ASSERT: with no requests at all, front() below would have nothing to
            // refer to.
            ASSERT_EQ(requests.size(), tries);
            for (const Bytes& request : requests)
                EXPECT_EQ(request, requests.front()) << "every try repeats the same request";
            EXPECT_EQ(clock.sleepsMs(), alternating(tries, wrapper.wait, wrapper.pause));

            const auto shown = boxes.texts();
            if (answered) {
                EXPECT_TRUE(shown.empty());
                EXPECT_TRUE(comm.IsOpen());
            } else if (refused) {
                ASSERT_EQ(shown.size(), 2u) << "the error reply's own box, then the refusal";
                EXPECT_NE(shown[0].find("<ext2>"), std::string::npos);
                EXPECT_EQ(shown[1], "<refused>");
                // Unlike a refused write, a refused read closes the line too, although the device
                // did answer.
                EXPECT_FALSE(comm.IsOpen());
            } else {
                EXPECT_EQ(shown, std::vector<std::string>{wrapper.noReplyBox});
                EXPECT_FALSE(comm.IsOpen()) << "a read that finally failed closes the line";
            }
        }
    }
}

// Runs each write mode through the same scenarios. In contrast to the reads, there is a pause
// after the first try only, and the line stays open whatever the result.
TEST_F(ExtRetryTest, WritesTryOncePauseOnceThenRepeatFiveTimesBackToBack)
{
    const ExtIdValue pairs[] = {{0x0010, 1}, {0x0011, 2}};
    struct Mode {
        const char* name;
        std::function<int()> write;
    };
    // The model's replies make each mode succeed when the script says Reply; 1234, for example, is
    // the model's default password.
    const Mode modes[] = {
        {"one value", [&] { return comm.WriteParam(0, 7, 0x0102, 1); }},
        {"car call", [&] { return comm.WriteParam(1, 5, 0, 1); }},
        {"hall call up", [&] { return comm.WriteParam(2, 5, 0, 1); }},
        {"hall call down", [&] { return comm.WriteParam(3, 5, 0, 1); }},
        {"fault reset", [&] { return comm.WriteParam(4, 0, 0, 1); }},
        {"n values", [&] { return comm.WriteParam(5, 0, 0, 1, pairs, 2); }},
        {"password", [&] { return comm.WriteParam(6, 1234, 0, 1); }},
    };
    using A = Answer;
    struct Scenario {
        const char* name;
        std::vector<Answer> answers;
        Answer after;
        // Writes return their own result code, so a silent device and a bad reply can be told
        // apart, where the reads just return 0.
        int result;
        std::size_t tries;
        std::vector<std::string> boxes; // "*" stands for the error reply's own box
    };
    // clang-format off
    const Scenario scenarios[] = {
        {"written at once", {}, A::Reply, FR_OK, 1, {}},
        {"written on the sixth try", {A::Silence, A::Short, A::Silence, A::Silence, A::Short}, A::Reply, FR_OK, 6,
         {}},
        {"never answered", {}, A::Silence, FR_NO_REPLY, 6, {"<no reply>"}},
        {"the last result is returned: a bad reply", {A::Silence, A::Silence, A::Silence, A::Silence, A::Silence},
         A::Short, FR_BAD_REPLY, 6, {"<no reply>"}},
        {"a device error on the second try is not repeated", {A::Silence, A::Error}, A::Reply, FR_DEVICE_ERROR, 2,
         {"*", "<refused>"}},
    };
    // clang-format on

    for (const Mode& mode : modes) {
        for (const Scenario& scenario : scenarios) {
            SCOPED_TRACE(std::string(mode.name) + ": " + scenario.name);
            playScript(ExtDevicePlayer::writeWrapperWaits(), scenario.answers, scenario.after);
            clock.clearSleeps();
            boxes.clear();

            EXPECT_EQ(mode.write(), scenario.result);
            EXPECT_EQ(player->requests().size(), scenario.tries);
            std::vector<long> sleeps{120};
            if (scenario.tries > 1)
                sleeps.push_back(120); // the one pause
            // Wait and pause are both 120 ms, so only the count tells the patterns apart. Six
            // tries give 1 + 1 + 5 = 7 sleeps, where a pause between all tries would give 11.
            sleeps.insert(sleeps.end(), scenario.tries - 1, 120);
            EXPECT_EQ(clock.sleepsMs(), sleeps);
            const auto shown = boxes.texts();
            // The sizes must match before the loop, which uses one index for both lists.
            ASSERT_EQ(shown.size(), scenario.boxes.size());
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (scenario.boxes[i] != "*") {
                    EXPECT_EQ(shown[i], scenario.boxes[i]);
                }
            EXPECT_TRUE(comm.IsOpen()) << "a write never closes the line";
        }
    }
}

// A refusal is a valid answer, so it is not tried again like a bad reply, and it has its own
// result and a single box.
TEST_F(ExtRetryTest, ARefusedPasswordIsFinalAfterOneTry)
{
    playScript(ExtDevicePlayer::writeWrapperWaits(), {Answer::Refused}, Answer::Reply);
    EXPECT_EQ(comm.WriteParam(6, 4321, 0, 1), FR_PWD_REFUSED);
    EXPECT_EQ(player->requests().size(), 1u);
    EXPECT_EQ(clock.sleepsMs(), std::vector<long>{120});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<password refused>"});
    EXPECT_TRUE(comm.IsOpen());
}

// Arguments that make no valid frame are turned down before anything is sent, waited for or shown.
// Such a write returns FR_NO_REPLY, which the cases map to 0 so that one check serves reads and
// writes.
TEST_F(ExtRetryTest, ARequestThatCannotBeSentIsRefusedWithoutAnExchange)
{
    play(ExtDevicePlayer::everySleep());
    // Twelve pairs, eleven rows and five items really exist, so these cases fail on what one frame
    // can carry and not on a table that is too short.
    const ExtIdValue pairs[12] = {};
    std::vector<strParamRec> elevenParams(11);
    std::vector<strExtRealTimeRec> fiveItems(5);
    struct Case {
        const char* name;
        std::function<int()> read;
    };
    // clang-format off
    const Case reads[] = {
        {"list longer than its rows", [&] { return comm.ReadList(0, std::span(params).first(3), {}, 1, 4); }},
        {"list of no items", [&] { return comm.ReadList(0, params, {}, 1, 0); }},
        {"list of an unknown mode", [&] { return comm.ReadList(12, {}, bits, 1, 1); }},
        {"bulk of eleven", [&] { return comm.ReadParamBulk(0, elevenParams, 1, 11); }},
        {"floor positions past the floor table", [&] {
             return comm.ReadRecordBlock(3, bottom, top, base, std::span(floors).first(2), 1, 6, 0);
         }},
        {"page without a register", [&] { return comm.ReadPage(2, &bitGroup, 1); }},
        {"page without its block", [&] { return comm.ReadPage(3, nullptr, 1); }},
        {"five monitor items in one frame", [&] { return comm.ReadMonitor(1, fiveItems, {}, 5, 0); }},
        {"hall calls without room for seven words", [&] {
             // The shortened table stays set for the cases after this one, none of which reads
             // hall calls.
             comm.m_HallCallWords = std::span(hallCalls).first(6);
             return comm.ReadMonitor(4, {}, {}, 0, 0);
         }},
        {"wave of an unknown mode", [&] { return comm.ReadWaveFrame(0, 0, 1, wave); }},
        {"password outside 16 bits", [&] { return comm.WriteParam(6, 0x10000, 0, 1) == FR_NO_REPLY ? 0 : 1; }},
        {"negative password", [&] { return comm.WriteParam(6, -1, 0, 1) == FR_NO_REPLY ? 0 : 1; }},
        {"write of an unknown mode", [&] { return comm.WriteParam(7, 0, 0, 1) == FR_NO_REPLY ? 0 : 1; }},
        {"write of more pairs than fit a frame", [&] { return comm.WriteParam(5, 0, 0, 1, pairs, 12) == FR_NO_REPLY ? 0 : 1; }},
        {"write of more pairs than given", [&] { return comm.WriteParam(5, 0, 0, 1, std::span(pairs).first(1), 2) == FR_NO_REPLY ? 0 : 1; }},
    };
    // clang-format on
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read(), 0);
    }
    // Checked once for all cases together, so a failure here does not name the case that sent,
    // slept or showed something.
    EXPECT_TRUE(player->requests().empty());
    EXPECT_TRUE(clock.sleepsMs().empty());
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(comm.IsOpen());
}
