/*
 * Runs a simulated device on a thread of its own behind a pty. The constructor builds a
 * model-driven device or a plain register map and the handler that answers from it; start() opens
 * the line and launches serve(). There, bytes read from the pty pass through the assembler to
 * process(), which logs each request and queues the first piece of its reply, and writeDue() sends
 * pieces as they fall due. While the thread runs it alone touches the assembler and the output
 * queue; other threads reach it through the wake pipe and the state under progressMutex_. stop()
 * joins the thread before it closes what the thread uses.
 */
#include "SimController.h"

#include "DefaultRegisters.h"
#include "ExtendedProtocolResponder.h"
#include "RegisterProtocolResponder.h"
#include "records/DeviceModels.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuntsim {

namespace {

// Null means the kind cannot be served: the constructor then leaves handler_ empty and start()
// refuses. For the register kinds `device` may be null, which is the plain register map.
std::unique_ptr<ProtocolResponder> makeResponder(int kind, RegisterMap& registers, RegisterDevice* device,
                                                 ExtendedDevice* extended, bool standardModbusReplies)
{
    switch (kind) {
    case 3:
        if (!extended)
            return nullptr;
        return std::make_unique<ExtendedProtocolResponder>(*extended);
    case 1:
    case 2:
    case 4:
        return std::make_unique<RegisterProtocolResponder>(registers, device, standardModbusReplies);
    default:
        return nullptr;
    }
}

// While the client has the slave closed the master reports a hang-up at once on every poll;
// it is then looked at again after this pause instead of spinning.
constexpr auto kHangUpRecheck = std::chrono::milliseconds(1);

// A deadline already past becomes a zero timeout, so ppoll() returns at once; a negative one would
// make it fail and end the serve loop. For example 1.5 s is 1'500'000'000 ns and gives 1 s and
// 500'000'000 ns.
timespec toTimespec(SimClock::duration duration)
{
    if (duration < SimClock::duration::zero())
        duration = SimClock::duration::zero();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

} // namespace

// A failure here is not thrown: its message stays in setupError_ and the next start() returns it.
SimController::SimController(SimConfig config) : config_(std::move(config))
{
    // A configured value wins even when it is 0, since only its presence counts; the kind decides
    // otherwise.
    const std::uint16_t identifying =
        config_.identifyingValue.value_or(models::InZunt0408Family(config_.kind)       ? 15000
                                          : models::UsesExtendedProtocol(config_.kind) ? 1
                                                                                       : 25000);
    if (models::UsesExtendedProtocol(config_.kind)) {
        ExtendedModel model;
        const std::string dir = config_.modelDir.empty() ? defaultModelDir() : config_.modelDir;
        if (ExtendedModel::load(dir, identifying, model, setupError_))
            extendedDevice_ = std::make_unique<ExtendedDevice>(std::move(model), config_.devicePassword,
                                                               config_.waveCacheSamples, config_.samplingReads);
    } else if (!config_.modelDir.empty() && supportsKind(config_.kind)) {
        // An unsupported kind does not get here even with a model folder set: it takes the
        // plain-map branch, and makeResponder() then returns null for it.
        RegisterModel model;
        if (RegisterModel::load(config_.modelDir, config_.kind, identifying, model, setupError_)) {
            // The map is filled before the device is built on it.
            registers_.assign(std::move(model.registers));
            registerDevice_ = std::make_unique<RegisterDevice>(registers_, model.layout, config_.devicePassword);
        }
    } else {
        registers_.assign(config_.registers ? *config_.registers : DefaultRegisters::forKind(config_.kind));
    }
    if (setupError_.empty())
        if (auto responder = makeResponder(config_.kind, registers_, registerDevice_.get(), extendedDevice_.get(),
                                           config_.standardModbusReplies))
            handler_ = std::make_unique<RequestHandler>(std::move(responder), config_.stationAddress);
    // Device time runs from construction, so with automatic time the first request also accounts
    // for the time spent before start().
    lastAdvance_ = SimClock::now();
}

// Destroying a std::thread that is still joinable would terminate the program.
SimController::~SimController() { stop(); }

bool SimController::supportsKind(int kind) { return kind >= 1 && kind <= 4; }

std::string SimController::defaultModelDir() { return ZUNTSIM_DEFAULT_MODEL_DIR; }

// Leaves lastAdvance_ alone, so without manualTime this comes on top of the real time that
// advanceToNow() adds. The lock keeps the owner's call and the serve thread's from moving the
// device at once.
void SimController::advance(std::chrono::milliseconds elapsed)
{
    std::lock_guard lock(timeMutex_);
    if (registerDevice_)
        registerDevice_->advance(elapsed);
    if (extendedDevice_)
        extendedDevice_->advance(elapsed);
}

void SimController::advanceToNow()
{
    if (config_.manualTime)
        return;
    std::lock_guard lock(timeMutex_);
    const auto now = SimClock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastAdvance_);
    // Moves on by the whole milliseconds handed out, not to `now`: after 10.7 ms the device gets
    // 10 and the remaining 0.7 counts next time. Otherwise frequent requests would make the
    // device's clock run slow.
    lastAdvance_ += elapsed;
    if (registerDevice_)
        registerDevice_->advance(elapsed);
    if (extendedDevice_)
        extendedDevice_->advance(elapsed);
}

// At most one of the two devices exists; with a plain register map there is none and the call has
// no effect.
void SimController::raiseFault(int code)
{
    if (registerDevice_)
        registerDevice_->raiseFault(code);
    if (extendedDevice_)
        extendedDevice_->raiseFault(code);
}

bool SimController::start(std::string* error)
{
    std::string message;
    // stop() undoes whatever start() had opened so far; it copes with a thread not started and
    // descriptors still at -1.
    auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        stop();
        return false;
    };
    if (isRunning())
        return true;
    if (!setupError_.empty())
        return fail(setupError_);
    if (!handler_)
        return fail("device kind " + std::to_string(config_.kind) + " is not simulated");
    if (!pty_.open(message))
        return fail(message);
    if (!config_.linkPath.empty() && !makeLink(message))
        return fail(message);
    int fds[2];
    // Non-blocking at both ends: serve() reads until the pipe is empty, and waitUntilCaughtUp()
    // writes to it while holding progressMutex_, so neither may get stuck there.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return fail(std::string("pipe: ") + std::strerror(errno));
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];

    // A new assembler for each run, so half a request from an earlier run cannot join the first
    // one of this run.
    assembler_ = std::make_unique<FrameAssembler>(handler_->responder(), silenceGapForBaud(pty_.baudRate()));
    outputs_.clear();
    stopRequested_ = false;
    {
        std::lock_guard lock(progressMutex_);
        // Set before the thread exists, so that waitUntilCaughtUp() called right after start()
        // does not take the device for stopped.
        serving_ = true;
        caughtUpTo_ = {};
    }
    thread_ = std::thread([this] { serve(); });
    return true;
}

void SimController::stop()
{
    if (thread_.joinable()) {
        {
            // From here on nobody writes to the wake pipe but this thread.
            std::lock_guard lock(progressMutex_);
            serving_ = false;
        }
        progressChanged_.notify_all();
        // The flag goes first, then the byte. The other way round the loop could drain the byte,
        // see no stop and sleep again, perhaps without a timeout, and join() would hang.
        stopRequested_ = true;
        const std::uint8_t wake = 1;
        // A full pipe makes this write fail, but then the pipe is readable already and wakes the
        // loop just the same.
        [[maybe_unused]] const auto written = ::write(wakeWrite_, &wake, 1);
        thread_.join();
    }
    for (int* fd : {&wakeRead_, &wakeWrite_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    // Must come before the pty is closed: removeLink() needs it open to compare the link with its
    // slave path.
    removeLink();
    pty_.close();
    outputs_.clear();
}

bool SimController::makeLink(std::string& error)
{
    struct stat info {};
    // lstat looks at the link itself. A stale link points to a pty that may be gone, and stat
    // would then report that nothing is there.
    if (lstat(config_.linkPath.c_str(), &info) == 0) {
        // Only a stale link of an earlier run is replaced; anything else stays untouched.
        if (!S_ISLNK(info.st_mode)) {
            error = config_.linkPath + " exists and is not a symbolic link";
            return false;
        }
        ::unlink(config_.linkPath.c_str());
    }
    if (::symlink(pty_.slavePath().c_str(), config_.linkPath.c_str()) != 0) {
        error = "cannot link " + config_.linkPath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Removes the link only if it still points to this pty, so one that another run has since put at
// the same path stays.
void SimController::removeLink()
{
    if (config_.linkPath.empty() || !pty_.isOpen())
        return;
    std::array<char, 256> target{};
    // readlink adds no terminating zero, hence the string built from `length`. A target cut off at
    // 255 bytes would not match and the link would stay.
    const ssize_t length = ::readlink(config_.linkPath.c_str(), target.data(), target.size() - 1);
    if (length > 0 && std::string(target.data(), static_cast<std::size_t>(length)) == pty_.slavePath())
        ::unlink(config_.linkPath.c_str());
}

void SimController::injectFault(FaultKind kind, int count) { injectFault(Fault::of(kind, count)); }

void SimController::injectFault(const Fault& fault)
{
    if (handler_)
        handler_->faults().push(fault);
}

void SimController::clearFaults()
{
    if (handler_)
        handler_->faults().clear();
}

void SimController::serve()
{
    // hungUp: no client has the slave open. writeBlocked: the pty took less than it was offered,
    // so writing waits for POLLOUT.
    bool hungUp = false;
    bool writeBlocked = false;
    while (!stopRequested_) {
        auto now = SimClock::now();
        std::optional<SimClock::time_point> deadline = assembler_->silenceDeadline();
        // Sleeps until the earlier of the silence deadline and the first due reply. A blocked
        // reply is left out: being overdue, it would make every timeout zero and the loop would
        // spin.
        if (!outputs_.empty() && !writeBlocked && (!deadline || outputs_.front().due < *deadline))
            deadline = outputs_.front().due;
        if (hungUp && (!deadline || *deadline > now + kHangUpRecheck))
            deadline = now + kHangUpRecheck;

        // poll skips a negative descriptor, which keeps a lasting hang-up from ending each wait at
        // once.
        pollfd fds[2] = {{wakeRead_, POLLIN, 0},
                         {hungUp ? -1 : pty_.fd(), static_cast<short>(POLLIN | (writeBlocked ? POLLOUT : 0)), 0}};
        timespec timeout{};
        if (deadline)
            timeout = toTimespec(*deadline - now);
        if (ppoll(fds, 2, deadline ? &timeout : nullptr, nullptr) < 0 && errno != EINTR)
            break;
        // The bytes carry no meaning and several wake-ups may share one pass; they are drained so
        // that the next wait can sleep.
        if (fds[0].revents & POLLIN) {
            std::uint8_t drain[16];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (stopRequested_)
            break;

        // What the client wrote before this moment is read below: the last read, the one that
        // finds nothing more, first lets the kernel hand over bytes still on their way.
        const auto readFrom = SimClock::now();
        // The pty was left out of the wait above, so it is asked here without waiting. Input
        // outranks a hang-up: a client may write and close at once, and its bytes are still to be
        // read.
        if (hungUp) {
            pollfd probe{pty_.fd(), POLLIN, 0};
            ::poll(&probe, 1, 0);
            hungUp = (probe.revents & POLLHUP) && !(probe.revents & POLLIN);
        } else if (fds[1].revents & POLLHUP && !(fds[1].revents & POLLIN)) {
            hungUp = true;
        }
        // Reads even when no input was reported, because reportProgress() will claim that the line
        // was read as of readFrom.
        if (!hungUp)
            readIncoming(hungUp);
        if (fds[1].revents & POLLOUT)
            writeBlocked = false;

        // Taken anew after reading, so that bytes that were already waiting reach the assembler
        // before the line is judged silent.
        now = SimClock::now();
        if (auto frame = assembler_->takeAfterSilence(now))
            process(*frame);
        if (hungUp) {
            // Nobody is on the line: what the device sends now is lost.
            outputs_.clear();
            // POLLOUT is not watched during a hang-up, so a flag left set would hold back the
            // first replies after it.
            writeBlocked = false;
        }
        writeDue(SimClock::now(), writeBlocked);
        reportProgress(readFrom);
    }
}

// outputs_ is sorted by due time, so its front tells whether any piece due by readFrom is still
// unwritten, as when the pty is full. Nothing is reported then, and waiters go on waiting.
void SimController::reportProgress(SimClock::time_point readFrom)
{
    // A request still being assembled is answered once it is complete or the line went silent
    // long enough: both are behind a client that is done waiting.
    if (assembler_->hasPending() || (!outputs_.empty() && outputs_.front().due <= readFrom))
        return;
    {
        std::lock_guard lock(progressMutex_);
        caughtUpTo_ = readFrom;
    }
    progressChanged_.notify_all();
}

bool SimController::waitUntilCaughtUp(std::chrono::milliseconds timeout)
{
    // Only a pass whose read began at or after this moment counts, so bytes written before the
    // call are covered; an earlier pass may have missed them.
    const auto now = SimClock::now();
    std::unique_lock lock(progressMutex_);
    // stop() clears serving_ under this lock before it closes the pipe, so while the lock is held
    // and serving_ is true the descriptor written to below is open.
    if (!serving_)
        return false;
    // The serve loop may be asleep with nothing to do: one more pass of it reads the line.
    const std::uint8_t wake = 1;
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &wake, 1);
    return progressChanged_.wait_for(lock, timeout, [&] { return !serving_ || caughtUpTo_ >= now; }) && serving_;
}

void SimController::readIncoming(bool& hungUp)
{
    std::array<std::uint8_t, 512> buffer;
    for (;;) {
        const ssize_t count = pty_.readSome(buffer.data(), buffer.size());
        if (count > 0) {
            // The baud rate is looked at between requests only, so a client may change speed while
            // the line is idle without altering the gap in the middle of a frame.
            if (!assembler_->hasPending())
                assembler_->setGap(silenceGapForBaud(pty_.baudRate()));
            for (const ReceivedFrame& frame :
                 assembler_->push(ByteView(buffer.data(), static_cast<std::size_t>(count)), SimClock::now()))
                process(frame);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // A pty master reads EIO once no one has the slave open.
        if (count < 0 && errno == EIO)
            hungUp = true;
        return;
    }
}

void SimController::process(const ReceivedFrame& frame)
{
    // Comes before handle(), so that the reply shows the device as it is now and not as the last
    // request left it.
    advanceToNow();
    const HandledRequest handled = handler_->handle(frame.bytes);
    const std::uint64_t sequence = log_.append(frame.lastByte, frame.bytes, handled);

    // Each reply keeps its own timing: a late reply does not hold back the replies to later
    // requests, it arrives when it is due, among them.
    if (handled.parts.empty())
        return;
    const ReplyPart& first = handled.parts.front();
    schedule({SimClock::now() + first.after, first.bytes, sequence,
              std::vector<ReplyPart>(handled.parts.begin() + 1, handled.parts.end())});
}

// Pieces due at the same time keep their order of arrival: with 10, 20, 20 queued, a new 20 goes
// last.
void SimController::schedule(PendingWrite write)
{
    const auto position = std::upper_bound(outputs_.begin(), outputs_.end(), write.due,
                                           [](auto when, const PendingWrite& w) { return when < w.due; });
    outputs_.insert(position, std::move(write));
}

void SimController::writeDue(SimClock::time_point now, bool& writeBlocked)
{
    while (!writeBlocked && !outputs_.empty() && outputs_.front().due <= now) {
        PendingWrite& next = outputs_.front();
        // Held over both the write and the count, so bytesWrittenWhile() cannot fall between bytes
        // sent and bytes counted.
        std::unique_lock counting(writeMutex_);
        const ssize_t written = pty_.writeSome(next.bytes.data(), next.bytes.size());
        if (written > 0)
            bytesWritten_ += static_cast<std::uint64_t>(written);
        counting.unlock();
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            writeBlocked = true;
            return;
        }
        if (written < 0) {
            // The later pieces of this reply sit in the same entry and are dropped with it.
            outputs_.pop_front(); // the line is gone; the reply is lost
            continue;
        }
        const auto when = SimClock::now();
        // If 5 of 8 bytes were taken, the log notes a first piece written, and the other 3 stay at
        // the front until the pty has room.
        if (static_cast<std::size_t>(written) < next.bytes.size()) {
            log_.markWritten(next.sequence, when, false);
            next.bytes.erase(next.bytes.begin(), next.bytes.begin() + written);
            writeBlocked = true;
            return;
        }
        // Moved out first because `next` refers into the queue, and both the removal and
        // schedule() change it.
        PendingWrite done = std::move(next);
        outputs_.pop_front();
        log_.markWritten(done.sequence, when, done.following.empty());
        // Of pieces A, B and C, writing A queues B carrying C, and writing B queues C carrying
        // nothing; only C is logged as the last.
        if (!done.following.empty()) {
            const ReplyPart& part = done.following.front();
            schedule({when + part.after, part.bytes, done.sequence,
                      std::vector<ReplyPart>(done.following.begin() + 1, done.following.end())});
        }
    }
}

} // namespace zuntsim
