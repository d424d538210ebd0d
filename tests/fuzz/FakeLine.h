#pragma once
// The far end of the program's serial line for the reply fuzzers: a pty whose slave end the
// protocol objects open as COM1, on the fake clock. Every exchange that writes its request is
// answered, during its wait, with the next reply of a script (no reply once the script is
// used up), or with what a responder makes of the request (to write seeds). Bytes of a reply
// that the exchange does not read stay in the line's input queue, as on a real line.
#include <cstdint>
#include <functional>
#include <vector>

#include "PtyPair.h"
#include "devicelink/CDeviceComm.h"
#include "platform/BetweenExchanges.h"
#include "tests/doubles/FakeClock.h"

namespace fuzzsupport {

using Bytes = std::vector<std::uint8_t>;

class FakeLine {
public:
    using Responder = std::function<Bytes(const Bytes& request)>;

    // Maps COM1 to the pty and installs the fake clock and the exchange hooks on the calling
    // thread, which must be the one that runs the exchanges.
    FakeLine();
    ~FakeLine();
    FakeLine(const FakeLine&) = delete;
    FakeLine& operator=(const FakeLine&) = delete;

    bool ok() const { return pty_.ok(); }
    // Opens COM1 on `comm` unless the line is open (a failed read wrapper closes it).
    bool open(CDeviceComm& comm);
    // Empties both ends of the line and takes the replies to come.
    void script(std::vector<Bytes> replies);
    // Answers from the responder instead (the request is read off the line first).
    void respondWith(Responder responder);
    // The replies the responder gave since respondWith, in order.
    const std::vector<Bytes>& sent() const { return sent_; }
    // Forgets the replies of the last script, so that nothing of an input outlives it (libFuzzer
    // takes memory held after an input for a leak and looks for it at length).
    void forget();

private:
    void onExchangeStep();
    void onSleep();
    void drain();
    void deliver(const Bytes& reply);
    Bytes takeRequest();

    testsupport::PtyPair pty_;
    platform::FakeClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::ScopedBetweenExchanges between_;
    std::vector<Bytes> replies_;
    std::size_t nextReply_ = 0;
    Responder responder_;
    std::vector<Bytes> sent_;
    // Calls of the exchange hook alternate: before the request is written, after the reply
    // was read. A reply is due from the first until the wait that delivers it.
    bool inExchange_ = false;
    bool replyDue_ = false;
};

} // namespace fuzzsupport
