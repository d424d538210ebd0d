// zuntsim: a simulated ZUNT controller on a pty, for the demo and for tests that run it as a
// separate process.
#include "SimOptions.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char** argv)
{
    zuntsim::SimOptions options;
    std::string error;
    if (!zuntsim::SimOptions::parse({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "zuntsim: %s\n%s", error.c_str(), zuntsim::SimOptions::usage());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(zuntsim::SimOptions::usage(), stdout);
        return 0;
    }

    // Block the stop signals before the serve thread exists, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    zuntsim::SimController controller(options.config);
    if (!controller.start(&error)) {
        std::fprintf(stderr, "zuntsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", controller.slavePath().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    controller.stop();
    return 0;
}
