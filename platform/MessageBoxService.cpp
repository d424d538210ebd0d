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
    g_service.store(service ? service : &g_stderrBoxes, std::memory_order_release);
}

MessageBoxRecorder::MessageBoxRecorder() { setMessageBoxService(this); }

MessageBoxRecorder::~MessageBoxRecorder()
{
    if (&messageBoxes() == this)
        setMessageBoxService(nullptr);
}

MsgAnswer MessageBoxRecorder::show(const MessageRequest& request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (script_.empty())
        return defaultAnswer(request.buttons);
    const MsgAnswer answer = script_.front();
    script_.pop_front();
    return answer;
}

void MessageBoxRecorder::scriptAnswer(MsgAnswer answer)
{
    std::lock_guard lock(mutex_);
    script_.push_back(answer);
}

std::vector<MessageRequest> MessageBoxRecorder::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> MessageBoxRecorder::texts() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(requests_.size());
    for (const auto& r : requests_)
        out.push_back(r.text);
    return out;
}

void MessageBoxRecorder::clear()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
    script_.clear();
}

} // namespace platform
