// The simulator over a real pty, in real time: few tests, generous bounds used only as sanity.
#include "RawPtyClient.h"
#include "SimTestFrames.h"

#include "tools/sim/SimController.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zuntsim;
using namespace std::chrono_literals;
using zuntsim::test::hex;
using zuntsim::test::RawPtyClient;
using zuntsim::test::withCrc;

// posix_spawn takes the child's environment as an argument, and POSIX leaves it to the program to
// declare environ. The program test below passes it on unchanged.
extern char** environ;

namespace {

// Layout: station 1, function 3, first register 0xF000, count 2, then the CRC. Words go high byte
// first.
const Bytes kReadTwo = withCrc({0x01, 0x03, 0xF0, 0x00, 0x00, 0x02});
// The data length here takes two bytes: 00 04 for two registers, then 100 and 101. With the CRC
// that makes 10 bytes, where a standard Modbus reply, with its one-byte length, has 9.
const Bytes kReadTwoReply = withCrc({0x01, 0x03, 0x00, 0x04, 0x00, 100, 0x00, 101});
const Bytes kReadOne = withCrc({0x01, 0x03, 0xF1, 0x00, 0x00, 0x01});
const Bytes kReadOneReply = withCrc({0x01, 0x03, 0x00, 0x02, 0x00, 200});

SimConfig linkedConfig(int kind, std::uint8_t address, const std::string& link)
{
    SimConfig config;
    config.kind = kind;
    config.stationAddress = address;
    config.linkPath = link;
    return config;
}

// The process id keeps test processes that run at the same time from using each other's paths.
std::string tempPath(const std::string& name) { return ::testing::TempDir() + name + "-" + std::to_string(::getpid()); }

class SimControllerTest : public ::testing::Test {
protected:
    // The simulator has to start first, because the client opens the slave path of the running
    // pty. A failed ASSERT here keeps the test body from running, so the tests use client without
    // checking it.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        client = std::make_unique<RawPtyClient>(sim.slavePath());
        ASSERT_TRUE(client->isOpen());
    }

    SimController sim;
    // Declared after sim and so destroyed before it: the client lets go of the pty while the
    // simulator still exists.
    std::unique_ptr<RawPtyClient> client;
};

} // namespace

TEST_F(SimControllerTest, ServesReadsAndWritesAndLogsEachExchange)
{
    ASSERT_TRUE(client->write(kReadTwo));
    EXPECT_EQ(hex(client->readUntil(kReadTwoReply.size(), 2s)), hex(kReadTwoReply));

    // Function 6 writes one register, here 0x1234 to 0xF001. The reply repeats the request byte
    // for byte, so the same frame serves as the expected answer.
    const Bytes write = withCrc({0x01, 0x06, 0xF0, 0x01, 0x12, 0x34});
    ASSERT_TRUE(client->write(write));
    EXPECT_EQ(hex(client->readUntil(write.size(), 2s)), hex(write));
    EXPECT_EQ(sim.registers().get(0xF001), 0x1234);

    // Set from outside while serving: the next read sees it.
    sim.registers().set(0xF000, 0xBEEF);
    ASSERT_TRUE(client->write(kReadTwo));
    // The 10 bytes are station and function (2), length (2), two registers (4) and CRC (2). The
    // second register still holds the 0x1234 written over the line above.
    EXPECT_EQ(hex(client->readUntil(10, 2s)), hex(withCrc({0x01, 0x03, 0x00, 0x04, 0xBE, 0xEF, 0x12, 0x34})));

    // Having the reply bytes at the client does not prove that the log entry is finished, so the
    // test waits for the log before copying it.
    ASSERT_TRUE(sim.log().waitForReplies(3, 2s));
    const auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(hex(log[1].request), hex(write));
    for (const LoggedRequest& entry : log) {
        EXPECT_EQ(entry.outcome, RequestOutcome::Replied);
        // Both times are optional and are dereferenced just below, so a missing one must stop the
        // test here.
        ASSERT_TRUE(entry.replyStarted && entry.replyWritten);
        EXPECT_LE(entry.received, *entry.replyStarted);
        EXPECT_LE(*entry.replyStarted, *entry.replyWritten);
    }
    // An empty result means that no request came in while an earlier reply was still owed.
    EXPECT_FALSE(RequestLog::firstOverlap(log));
}

// A request cut short (a client write that gave up half way) must not swallow the start of
// the next request: the silence after it ends it, and the next request is answered.
TEST_F(SimControllerTest, RequestCutShortIsDroppedAndTheNextOneAnswered)
{
    // Sends 01 03 F0 and stops: station, function and half of the register address, with no CRC.
    ASSERT_TRUE(client->write(ByteView(kReadTwo).first(3)));
    std::this_thread::sleep_for(30ms); // far longer than the silence gap
    ASSERT_TRUE(client->write(kReadTwo));
    EXPECT_EQ(hex(client->readUntil(kReadTwoReply.size(), 2s)), hex(kReadTwoReply));

    // One request is answered, yet the wait is for two: a dropped request counts as settled in the
    // log too.
    ASSERT_TRUE(sim.log().waitForReplies(2, 2s));
    const auto log = sim.requestLog();
    EXPECT_EQ(log[0].outcome, RequestOutcome::BadCrc);
    EXPECT_EQ(log[0].request.size(), 3u);
    EXPECT_EQ(log[1].outcome, RequestOutcome::Replied);
}

TEST_F(SimControllerTest, SplitReplyArrivesInTwoPartsWithThePauseBetween)
{
    // The arguments are the pause and the size of the first part: 3 of the 10 reply bytes go out
    // at once, the other 7 after 40 ms. The fault must be set before the request it is to affect.
    sim.injectFault(Fault::splitReply(40ms, 3));
    ASSERT_TRUE(client->write(kReadTwo));
    EXPECT_EQ(hex(client->readUntil(3, 2s)), hex(ByteView(kReadTwoReply).first(3)));
    EXPECT_EQ(hex(client->readUntil(kReadTwoReply.size() - 3, 2s)), hex(ByteView(kReadTwoReply).subspan(3)));

    ASSERT_TRUE(sim.log().waitForReplies(1, 2s));
    const LoggedRequest entry = sim.requestLog().at(0);
    EXPECT_EQ(entry.fault, FaultKind::SplitReply);
    // The start is stamped at the first part and the end after the last, so the pause lies between
    // them. Just the lower bound is checked, since a busy machine can stretch the time.
    EXPECT_GE(*entry.replyWritten - *entry.replyStarted, 40ms);
}

// A client that waits for its reply may be held until the simulator has kept up with it: by
// then the request it wrote is logged and every part of the reply that was due is written, but
// nothing due later is waited for.
TEST_F(SimControllerTest, CatchingUpHandlesWhatWasWrittenAndWritesOnlyWhatIsDue)
{
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        // How much of kReadTwo is sent; 3 bytes leave a fragment that ends by silence.
        std::size_t requestBytes;
        RequestOutcome outcome;
        // Bytes written by the time the catching up ends, not the length of the whole reply: 3 for
        // the split reply, 0 for the late one.
        std::size_t replyBytesWritten;
        // Whether nothing is left to send. It is also true for the fragment, which is owed no
        // reply at all.
        bool replyComplete;
    };
    // The 30 s delays far exceed the 5 s limit of the wait, so a wait that included the delayed
    // part would time out and fail.
    const Case cases[] = {
        {"answered at once", std::nullopt, kReadTwo.size(), RequestOutcome::Replied, kReadTwoReply.size(), true},
        {"late reply", Fault::lateReply(30s), kReadTwo.size(), RequestOutcome::Replied, 0, false},
        {"split reply", Fault::splitReply(30s, 3), kReadTwo.size(), RequestOutcome::Replied, 3, false},
        {"request cut short", std::nullopt, 3, RequestOutcome::BadCrc, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a restarted simulator and an empty log, so a reply still due from the
        // case before cannot disturb the counts. The slave path is asked for again after the
        // start, and the fixture's client is not used.
        sim.stop();
        sim.clearLog();
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        RawPtyClient line(sim.slavePath());
        ASSERT_TRUE(line.isOpen());
        if (c.fault)
            sim.injectFault(*c.fault);
        // The counter is compared by difference, so the check does not depend on whether a restart
        // resets it.
        const std::uint64_t before = sim.bytesWritten();

        ASSERT_TRUE(line.write(ByteView(kReadTwo).first(c.requestBytes)));
        // For the fragment this must also cover the silence that ends it, as its BadCrc entry is
        // expected in the log right afterwards.
        ASSERT_TRUE(sim.waitUntilCaughtUp(5s));
        const auto log = sim.requestLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].outcome, c.outcome);
        EXPECT_EQ(sim.bytesWritten() - before, c.replyBytesWritten);
        // The end time exists just when a reply was sent in full. The fragment shows why both
        // conditions are needed: it is complete, but with 0 bytes written it has no end time.
        EXPECT_EQ(log[0].replyWritten.has_value(), c.replyComplete && c.replyBytesWritten > 0);
        EXPECT_EQ(hex(line.readUntil(c.replyBytesWritten, 2s)),
                  hex(ByteView(kReadTwoReply).first(c.replyBytesWritten)));
    }
    sim.stop();
    EXPECT_FALSE(sim.waitUntilCaughtUp(5s)) << "a stopped simulator does not serve";
}

// A client that gives up on a late reply and asks again gets the answer to its new request at
// once; the late reply still arrives afterwards, as it would on a real line.
TEST_F(SimControllerTest, LateReplyDoesNotHoldBackTheNextRequest)
{
    // The fault is used up by the first request; the second one is answered without delay.
    sim.injectFault(Fault::lateReply(300ms));
    ASSERT_TRUE(client->write(kReadTwo));
    // 100 ms of listening ends well before the 300 ms delay, so the line must still be silent.
    EXPECT_TRUE(client->readFor(100ms).empty());
    ASSERT_TRUE(client->write(kReadOne));
    // The replies come in the opposite order to the requests: register 0xF100 first, then the pair
    // asked for earlier.
    EXPECT_EQ(hex(client->readUntil(kReadOneReply.size(), 2s)), hex(kReadOneReply));
    EXPECT_EQ(hex(client->readUntil(kReadTwoReply.size(), 2s)), hex(kReadTwoReply));

    ASSERT_TRUE(sim.log().waitForReplies(2, 2s));
    const auto log = sim.requestLog();
    EXPECT_GE(*log[0].replyWritten - log[0].received, 300ms);
    EXPECT_EQ(RequestLog::firstOverlap(log), 1u) << "request 1 came while reply 0 was still owed";
    // The second argument excuses a request that came after the client had waited that long. Here
    // the client listened for 100 ms, more than the 80 ms allowed for, so the same log shows no
    // overlap.
    EXPECT_FALSE(RequestLog::firstOverlap(log, 80ms)) << "but after the client's 80 ms wait";
}

TEST_F(SimControllerTest, ServesAgainAfterTheClientClosedAndReopened)
{
    ASSERT_TRUE(client->write(kReadTwo));
    EXPECT_EQ(client->readUntil(kReadTwoReply.size(), 2s).size(), kReadTwoReply.size());
    client->close();
    std::this_thread::sleep_for(20ms); // the simulator sees the hang-up

    // The simulator was not restarted, so the same path must accept a second client after the
    // hang-up.
    RawPtyClient again(sim.slavePath());
    ASSERT_TRUE(again.isOpen());
    ASSERT_TRUE(again.write(kReadOne));
    EXPECT_EQ(hex(again.readUntil(kReadOneReply.size(), 2s)), hex(kReadOneReply));
}

TEST(SimControllerConfig, StandardModbusRepliesOnlyWhenAskedFor)
{
    for (const bool standard : {false, true}) {
        SCOPED_TRACE(standard);
        SimConfig config;
        config.standardModbusReplies = standard;
        SimController sim(config);
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        RawPtyClient client(sim.slavePath());
        ASSERT_TRUE(client.write(kReadTwo));
        // The standard form gives the length as the single byte 04 instead of 00 04; register
        // values and order stay the same.
        const Bytes expected = standard ? withCrc({0x01, 0x03, 0x04, 0x00, 100, 0x00, 101}) : kReadTwoReply;
        EXPECT_EQ(hex(client.readUntil(expected.size(), 2s)), hex(expected));
    }
}

TEST(SimControllerLink, LinkPointsToTheSlaveWhileServingAndNeverReplacesAFile)
{
    const std::string link = tempPath("zuntsim-link");
    ::unlink(link.c_str());
    {
        SimController sim(linkedConfig(2, 3, link));
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        // readlink does not terminate what it writes. The zeroed array and the size reduced by one
        // leave a zero at the end.
        char target[256] = {};
        ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target), sim.slavePath());
        sim.stop();
        struct stat info {};
        // lstat looks at the link itself. stat would follow it, and would fail as well for a link
        // left behind with its target gone.
        EXPECT_NE(::lstat(link.c_str(), &info), 0) << "the link is removed at stop";
    }

    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the simulator meets it.
    std::ofstream(link) << "keep me";
    SimController sim(linkedConfig(1, 1, link));
    std::string error;
    EXPECT_FALSE(sim.start(&error));
    EXPECT_NE(error.find("not a symbolic link"), std::string::npos) << error;
    std::ifstream kept(link);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "keep me");
    ::unlink(link.c_str());

    SimController unknownKind(linkedConfig(5, 1, {}));
    EXPECT_FALSE(unknownKind.start(&error));
    EXPECT_FALSE(unknownKind.isRunning());
}

// The program as the demo and outside tools run it: path on the first line, serving until SIGTERM.
TEST(ZuntsimProgram, PrintsThePathServesAndStopsCleanlyOnSigterm)
{
    const std::string program = std::string(VURN_PROGRAM_DIR) + "/zuntsim";
    const std::string link = tempPath("zuntsim-program-link");
    ::unlink(link.c_str());

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, which is how the test gets
    // the printed path.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args{program, "--kind", "2", "--address", "3", "--link", link};
    // These pointers refer to the strings in args, which must stay alive and unchanged until the
    // spawn. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::string firstLine;
    pollfd p{out[0], POLLIN, 0};
    char c = 0;
    // Reads byte by byte so that nothing after the first line is taken. The loop ends at the
    // newline, after 5 s without output, or when the child closes its output.
    while (firstLine.find('\n') == std::string::npos && ::poll(&p, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1)
        firstLine += c;
    ::close(out[0]);
    ASSERT_FALSE(firstLine.empty()) << "no path printed";
    firstLine.pop_back();
    // rfind with position 0 tests for a prefix: it can match at the start or not at all.
    EXPECT_EQ(firstLine.rfind("/dev/pts/", 0), 0u) << firstLine;

    {
        // Connects through the link rather than the printed path, which shows that the link leads
        // to the served pty.
        RawPtyClient client(link);
        ASSERT_TRUE(client.isOpen());
        ASSERT_TRUE(client.write(withCrc({0x03, 0x03, 0x30, 0x00, 0x00, 0x01})));
        EXPECT_EQ(hex(client.readUntil(8, 2s)), hex(withCrc({0x03, 0x03, 0x00, 0x02, 0x00, 0x03})));
    }

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // True just for a process that ended by itself; one killed by an unhandled SIGTERM would fail
    // here. Together with status 0 and the removed link it shows an orderly stop.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat info {};
    EXPECT_NE(::lstat(link.c_str(), &info), 0);
}

// The model-built controller as the program meets it at connect: probe, refused identifying
// read, password, identifying value, a call, and the car moving on the device's own time.
TEST(SimControllerModel, ConnectSequenceOverThePty)
{
    SimConfig config;
    config.kind = 2;
    config.modelDir = SimController::defaultModelDir();
    config.devicePassword = 1111;
    // The device's clock moves by sim.advance alone, so the 33 s of travel below take no real
    // time.
    config.manualTime = true;
    SimController sim(config);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    ASSERT_NE(sim.registerDevice(), nullptr);
    RawPtyClient client(sim.slavePath());
    ASSERT_TRUE(client.isOpen());
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A short reply
    // comes back as it is, so callers check the size before indexing.
    auto exchange = [&](const Bytes& request, std::size_t expected) {
        EXPECT_TRUE(client.write(request));
        return client.readUntil(expected, 2s);
    };

    EXPECT_EQ(exchange(withCrc({0x01, 0x03, 0x10, 0x00, 0x00, 0x02}), 8).size(), 8u) << "kind 2 probe reply";
    const Bytes refused = exchange(withCrc({0x01, 0x03, 0xFA, 0x04, 0x00, 0x01}), 8);
    ASSERT_EQ(refused.size(), 8u);
    // In a granted read these two bytes are the data length, 00 02 for one register. The same
    // request gets that form once the password has been accepted.
    EXPECT_EQ(hex(Bytes(refused.begin() + 2, refused.begin() + 4)), "80 01");
    // 0x0457 is 1111, the password set in the configuration.
    const Bytes accepted = exchange(withCrc({0x01, 0x06, 0x40, 0x00, 0x04, 0x57}), 8);
    ASSERT_EQ(accepted.size(), 8u);
    EXPECT_EQ(accepted[4] << 8 | accepted[5], kDevicePasswordWord);
    EXPECT_EQ(hex(exchange(withCrc({0x01, 0x03, 0xFA, 0x04, 0x00, 0x01}), 8)),
              hex(withCrc({0x01, 0x03, 0x00, 0x02, 0x61, 0xA8})));

    exchange(withCrc({0x01, 0x06, 0x70, 0x10, 0x00, 0x04}), 8); // car call floor 3
    sim.advance(3s);
    const Bytes moving = exchange(withCrc({0x01, 0x03, 0x30, 0x00, 0x00, 0x01}), 8);
    EXPECT_EQ(hex(moving), hex(withCrc({0x01, 0x03, 0x00, 0x02, 0x00, 0x01}))) << "running up";
    sim.advance(30s);
    const Bytes position = exchange(withCrc({0x01, 0x03, 0xF4, 0x02, 0x00, 0x02}), 10);
    ASSERT_EQ(position.size(), 10u);
    // The position spans two registers, high word first: 00 01 9E 10 is 65536 + 40464 = 106000.
    EXPECT_EQ((position[4] << 24 | position[5] << 16 | position[6] << 8 | position[7]), 106000) << "level at floor 3";
}

// Kind 3 over the pty: the probe and the identifying read as the program sends them, a list
// read that ends at the silence after it, and the cache moving on the device's own time.
TEST(SimControllerModel, KindThreeOverThePty)
{
    SimConfig config;
    config.kind = 3;
    config.stationAddress = 33;
    config.manualTime = true;
    // Two samples fill the cache, which is why two polls below return values and the third finds
    // it exhausted.
    config.waveCacheSamples = 2;
    SimController sim(config);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    ASSERT_NE(sim.extendedDevice(), nullptr);
    RawPtyClient client(sim.slavePath());
    ASSERT_TRUE(client.isOpen());
    auto exchange = [&](const Bytes& request, std::size_t expected) {
        EXPECT_TRUE(client.write(request));
        return client.readUntil(expected, 2s);
    };

    EXPECT_EQ(hex(exchange(withCrc({0x21, 0x80}), 6)), hex(withCrc({0x21, 0x80, 0x09, 0x20})));
    EXPECT_EQ(hex(exchange(withCrc({0x21, 0x84, 0x00, 0x19}), 8)), hex(withCrc({0x21, 0x84, 0x00, 0x01, 0x00, 0x00})));
    // The request lists four two-byte numbers and no count. Each is answered with four bytes, as
    // in the single read above, so the reply has 2 + 4 * 4 + 2 = 20 bytes.
    EXPECT_EQ(exchange(withCrc({0x21, 0x84, 0x00, 0xE0, 0x00, 0xE1, 0x00, 0x19, 0x00, 0x43}), 20).size(), 20u);

    const Bytes start =
        withCrc({0x21, 0x87, 0x03, 0x00, 0x00, 0x02, 0x00, 0x00, 0x01, 0xAA, 0x01, 0xAB, 0x01, 0xAC, 0x01, 0xAD});
    // No device time has passed since the start request, so there is no sample yet. at() throws on
    // a reply too short to hold the status byte.
    EXPECT_EQ(exchange(start, 18).at(2), WaveCache::kNotReady);
    sim.advance(300ms);
    const Bytes poll =
        withCrc({0x21, 0x87, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xAA, 0x01, 0xAB, 0x01, 0xAC, 0x01, 0xAD});
    EXPECT_EQ(exchange(poll, 18).at(2), WaveCache::kValues);
    EXPECT_EQ(exchange(poll, 18).at(2), WaveCache::kValues);
    EXPECT_EQ(exchange(poll, 18).at(2), WaveCache::kExhausted);
    // Three reads, the start and three polls: the count also shows that no request was split in
    // two or joined to another.
    EXPECT_EQ(sim.requestLog().size(), 7u);
}
