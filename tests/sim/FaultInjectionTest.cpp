/*
 * Sends register-protocol requests through a RequestHandler and checks how queued faults change
 * what comes back. The handler turns away frames with a bad CRC or another station before it looks
 * at the fault queue, so such frames use up no fault. For the others the first matching fault is
 * taken and shapes the reply, which is returned as parts with a pause before each; the pauses are
 * only recorded, so no test waits. Each test starts with fresh registers and an empty queue, but
 * within a test unused faults and written values stay.
 */
#include "SimTestFrames.h"

#include "tools/sim/RegisterProtocolResponder.h"
#include "tools/sim/RequestHandler.h"

#include <gtest/gtest.h>

using namespace zuntsim;
using namespace std::chrono_literals;
using zuntsim::test::hex;
using zuntsim::test::withCrc;

namespace {

class FaultInjection : public ::testing::Test {
protected:
    // Declared before the handler because the responder inside it works on this map: members are
    // built in this order, and tests read the map directly to see whether a write was stored.
    RegisterMap registers{{{0xF000, 0x0102}, {0xF001, 0x0304}}};
    RequestHandler handler{std::make_unique<RegisterProtocolResponder>(registers), 1};

    const Bytes read = withCrc({0x01, 0x03, 0xF0, 0x00, 0x00, 0x02});
    const Bytes write = withCrc({0x01, 0x06, 0xF0, 0x00, 0x00, 0x09});
    // The word after the function is the number of data bytes, 4, followed by the two registers
    // 0x0102 and 0x0304. With the CRC the reply is 10 bytes, so half of it is 5.
    const Bytes normalReadReply = withCrc({0x01, 0x03, 0x00, 0x04, 0x01, 0x02, 0x03, 0x04});
};

} // namespace

TEST_F(FaultInjection, EachFaultShapesTheReply)
{
    struct Case {
        const char* name;
        Fault fault;
        std::vector<std::chrono::milliseconds> pauses; // one per reply part
        Bytes reply;                                   // all parts joined
        bool crcValid;
    };
    const Bytes& normal = normalReadReply;
    Bytes badCrc = normal;
    // Inverting every bit of the last byte makes sure the CRC no longer matches while the length
    // stays the same.
    badCrc.back() ^= 0xFF;
    // clang-format off
    const Case cases[] = {
        {"no reply", Fault::of(FaultKind::NoReply), {}, {}, false},
        {"bad CRC keeps the length", Fault::of(FaultKind::BadCrc), {0ms}, badCrc, false},
        {"short reply keeps half by default", Fault::of(FaultKind::ShortReply), {0ms},
         Bytes(normal.begin(), normal.begin() + 5), false},
        {"short reply of given length", Fault::shortReply(3), {0ms}, Bytes(normal.begin(), normal.begin() + 3), false},
        {"split reply: both parts make the whole reply", Fault::splitReply(25ms, 4), {0ms, 25ms}, normal, true},
        {"late reply", Fault::lateReply(300ms), {300ms}, normal, true},
        {"device error with the given code", Fault::deviceError(5), {0ms},
         withCrc({0x01, 0x03, 0x80, 0x01, 0x00, 0x05}), true},
        {"wrong address, CRC made to match", Fault::of(FaultKind::WrongAddress), {0ms},
         withCrc({0x02, 0x03, 0x00, 0x04, 0x01, 0x02, 0x03, 0x04}), true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fault is queued per case and the first read uses it up, so the second read below is
        // normal and the next case starts with an empty queue.
        handler.faults().push(c.fault);
        const HandledRequest handled = handler.handle(read);
        EXPECT_EQ(handled.fault, c.fault.kind);
        EXPECT_EQ(handled.outcome, c.reply.empty() ? RequestOutcome::Silent : RequestOutcome::Replied);
        std::vector<std::chrono::milliseconds> pauses;
        for (const ReplyPart& part : handled.parts)
            pauses.push_back(part.after);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(hex(handled.replyBytes()), hex(c.reply));
        // A silent request has no bytes whose CRC could be checked.
        if (!c.reply.empty()) {
            EXPECT_EQ(hasValidCrc(handled.replyBytes()), c.crcValid);
        }
        if (c.fault.kind == FaultKind::SplitReply) {
            // The first part has the 4 bytes asked for; the other 6 follow after the 25 ms pause.
            EXPECT_EQ(handled.parts.front().bytes.size(), 4u);
        }

        const HandledRequest next = handler.handle(read);
        EXPECT_FALSE(next.fault) << "a fault of count 1 must apply once";
        EXPECT_EQ(hex(next.replyBytes()), hex(normal));
    }
}

TEST_F(FaultInjection, LineFaultsHitTheReplyOfAWriteCarriedOutButARefusalStoresNothing)
{
    // A device error replaces the request's execution, so the register keeps 0x0102. The missing
    // reply further down only affects the line: the write has already stored 0x0009.
    handler.faults().push(Fault::deviceError(4));
    const HandledRequest refused = handler.handle(write);
    EXPECT_EQ(hex(refused.replyBytes()), hex(withCrc({0x01, 0x06, 0x80, 0x01, 0x00, 0x04})));
    EXPECT_EQ(registers.get(0xF000), 0x0102);

    handler.faults().push(Fault::of(FaultKind::NoReply));
    EXPECT_TRUE(handler.handle(write).parts.empty());
    EXPECT_EQ(registers.get(0xF000), 0x0009);
}

TEST_F(FaultInjection, QueueAppliesFaultsInOrderToMatchingRequestsOnly)
{
    handler.faults().push(Fault::of(FaultKind::NoReply, 2).onlyFunction(0x06));
    handler.faults().push(Fault::of(FaultKind::BadCrc, 1));
    // The count adds up the requests still to be hit, 2 + 1, not the number of queued faults.
    EXPECT_EQ(handler.faults().pendingRequests(), 3);

    // Requests the device ignores anyway use up no fault.
    EXPECT_EQ(handler.handle(withCrc({0x02, 0x03, 0xF0, 0x00, 0x00, 0x02})).outcome, RequestOutcome::OtherStation);
    Bytes corrupted = read;
    // The bit is flipped without renewing the CRC, which is what makes the frame corrupt.
    corrupted[3] ^= 1;
    EXPECT_EQ(handler.handle(corrupted).outcome, RequestOutcome::BadCrc);
    EXPECT_EQ(handler.faults().pendingRequests(), 3);

    // A read skips the write-only fault and takes the next one.
    EXPECT_EQ(handler.handle(read).fault, FaultKind::BadCrc);
    EXPECT_EQ(handler.handle(write).fault, FaultKind::NoReply);
    // One write fault is still pending, but it does not match a read, so this read is answered
    // normally.
    EXPECT_FALSE(handler.handle(read).fault);
    EXPECT_EQ(handler.handle(write).fault, FaultKind::NoReply);
    EXPECT_FALSE(handler.handle(write).fault);
    EXPECT_EQ(handler.faults().pendingRequests(), 0);

    handler.faults().push(Fault::of(FaultKind::NoReply, 5));
    handler.faults().clear();
    EXPECT_FALSE(handler.handle(read).fault);
}

TEST_F(FaultInjection, AFaultCanLetItsFirstMatchingRequestsThrough)
{
    // Two reads pass, the next two are hit, and the fifth is normal again.
    handler.faults().push(Fault::of(FaultKind::NoReply, 2).onlyFunction(0x03).afterRequests(2));
    EXPECT_FALSE(handler.handle(write).fault); // not a matching request: passes without counting
    EXPECT_FALSE(handler.handle(read).fault);
    EXPECT_FALSE(handler.handle(read).fault);
    EXPECT_EQ(handler.handle(read).fault, FaultKind::NoReply);
    EXPECT_EQ(handler.handle(read).fault, FaultKind::NoReply);
    EXPECT_FALSE(handler.handle(read).fault);
}

TEST_F(FaultInjection, SilenceForOtherStationsAndBadCrcWithoutAnyFault)
{
    struct Case {
        const char* name;
        Bytes request;
        RequestOutcome outcome;
    };
    Bytes crcSwapped = read;
    // The CRC travels low byte first, so the same two bytes in the other order must be refused.
    std::swap(crcSwapped[6], crcSwapped[7]);
    const Case cases[] = {
        {"own station", read, RequestOutcome::Replied},
        {"another station", withCrc({0x05, 0x03, 0xF0, 0x00, 0x00, 0x02}), RequestOutcome::OtherStation},
        {"CRC high byte first", crcSwapped, RequestOutcome::BadCrc},
        {"too short for a CRC", Bytes{0x01, 0x03, 0x00}, RequestOutcome::BadCrc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandledRequest handled = handler.handle(c.request);
        EXPECT_EQ(handled.outcome, c.outcome);
        EXPECT_EQ(handled.parts.empty(), c.outcome != RequestOutcome::Replied);
    }
}
