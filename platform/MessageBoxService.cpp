/*
 * Sends message boxes to the service behind an atomic pointer, which starts at a fallback that
 * prints the text to stderr and answers at once.
 */
#include "MessageBoxService.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

class StderrMessageBoxes final : public MessageBoxService {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        return defaultAnswer(request.buttons);
    }
};

StderrMessageBoxes g_stderrBoxes;
std::atomic<MessageBoxService*> g_service{&g_stderrBoxes};

} // namespace

MsgAnswer defaultAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return MsgAnswer::Ok;
}

MessageBoxService& messageBoxes() { return *g_service.load(std::memory_order_acquire); }

void setMessageBoxService(MessageBoxService* service)
{
    // Another thread may still be inside show on the replaced service, so its owner must keep it
    // alive until such calls end.
    g_service.store(service ? service : &g_stderrBoxes, std::memory_order_release);
}

} // namespace platform
