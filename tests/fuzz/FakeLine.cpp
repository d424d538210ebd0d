/*
 * Turns the waits of an exchange into the moments when a scripted device answers. The exchange
 * hook marks a reply as due before the request goes out, and the first sleep on the fake clock
 * after that writes the reply into the pty. That sleep returns once the bytes are queued for the
 * reader or two real seconds have passed. script() and respondWith() both reset this state, so one
 * of them comes before the exchanges it serves.
 */
#include "FakeLine.h"

#include <chrono>
#include <cerrno>

#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/SerialLine.h"

namespace fuzzsupport {

namespace {

// Waits until the program's end of the line has `count` bytes queued: a pty hands bytes over
// asynchronously.
bool waitQueued(long count)
{
    // Measured on the real clock: the fake one would not give the pty any time to move its bytes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        int queued = 0;
        if (::ioctl(g_hComPort.load(), FIONREAD, &queued) == 0 && queued >= count)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::sched_yield();
    }
}

} // namespace

FakeLine::FakeLine() : between_([this] { onExchangeStep(); })
{
    platform::resetSerialDevicePaths();
    if (pty_.ok())
        platform::setSerialDevicePath("COM1", pty_.slavePath());
    clock_.setSleepHook([this](std::chrono::milliseconds) { onSleep(); });
}

FakeLine::~FakeLine()
{
    // The hook captures this object, so it is removed first. The handle is swapped out before the
    // close, so g_hComPort does not go on naming a closed line.
    clock_.setSleepHook(nullptr);
    platform::SerialLine(g_hComPort.exchange(INVALID_HANDLE_VALUE)).close();
}

bool FakeLine::open(CDeviceComm& comm) { return comm.IsOpen() || comm.OpenComm(0, 0); }

void FakeLine::drain()
{
    std::uint8_t buffer[512];
    while (::read(pty_.masterFd(), buffer, sizeof buffer) > 0) {
    }
    if (g_hComPort.load() != INVALID_HANDLE_VALUE)
        platform::SerialLine(g_hComPort.load()).flush(platform::SerialQueue::Both);
}

void FakeLine::script(std::vector<Bytes> replies)
{
    drain();
    replies_ = std::move(replies);
    nextReply_ = 0;
    responder_ = nullptr;
    sent_.clear();
    // The next hook call then counts as the start of an exchange, even if the last input stopped
    // halfway through one.
    inExchange_ = false;
    replyDue_ = false;
}

void FakeLine::respondWith(Responder responder)
{
    // script() clears the responder, so the new one is stored after it.
    script({});
    responder_ = std::move(responder);
}

void FakeLine::forget()
{
    // clear() would keep the capacity; the swap hands the memory to a temporary that frees it.
    std::vector<Bytes>().swap(replies_);
    std::vector<Bytes>().swap(sent_);
    nextReply_ = 0;
}

void FakeLine::onExchangeStep()
{
    inExchange_ = !inExchange_;
    replyDue_ = inExchange_;
}

Bytes FakeLine::takeRequest()
{
    // Seeds only: the whole request has arrived once the line stays quiet for a while.
    Bytes request;
    for (;;) {
        pollfd p{pty_.masterFd(), POLLIN, 0};
        if (::poll(&p, 1, request.empty() ? 1000 : 20) <= 0)
            return request;
        std::uint8_t buffer[64];
        const ssize_t n = ::read(pty_.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            return request;
        request.insert(request.end(), buffer, buffer + n);
    }
}

void FakeLine::deliver(const Bytes& reply)
{
    if (reply.empty())
        return;
    if (!pty_.send(reply) || !waitQueued(static_cast<long>(reply.size())))
        std::fprintf(stderr, "fake line: a reply of %zu bytes did not arrive\n", reply.size());
}

void FakeLine::onSleep()
{
    if (!replyDue_)
        return;
    // Cleared before the delivery, so later sleeps in the same exchange bring no second reply.
    replyDue_ = false;
    if (responder_) {
        sent_.push_back(responder_(takeRequest()));
        deliver(sent_.back());
        return;
    }
    // The request itself is not needed: the replies are scripted. Drop what has arrived so
    // far, so the master side never fills up.
    std::uint8_t buffer[512];
    while (::read(pty_.masterFd(), buffer, sizeof buffer) > 0) {
    }
    if (nextReply_ < replies_.size())
        deliver(replies_[nextReply_++]);
}

} // namespace fuzzsupport
