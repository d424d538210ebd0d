#pragma once
// What a thread that runs its own exchanges does between two of them. The UI thread runs the
// exchanges of a connect itself; between them the program lets its windows repaint. The work
// belongs to the thread that installed it, so a worker's exchanges never run it.
#include <functional>

namespace platform {

// Runs the work installed on the calling thread, if any. A call from inside that work (a
// nested exchange) does nothing.
void runBetweenExchanges();

// Installs work on the calling thread for the lifetime of a scope; the previous work returns
// when the scope ends.
class ScopedBetweenExchanges {
public:
    explicit ScopedBetweenExchanges(std::function<void()> work);
    ~ScopedBetweenExchanges();
    ScopedBetweenExchanges(const ScopedBetweenExchanges&) = delete;
    ScopedBetweenExchanges& operator=(const ScopedBetweenExchanges&) = delete;

private:
    std::function<void()> work_;
    std::function<void()>* previous_;
};

} // namespace platform
