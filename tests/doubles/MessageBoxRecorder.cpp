/*
 * Stands in as the message-box service from construction to destruction. Each box is stored and
 * answered under one mutex, and tests read back copies, so a list they hold does not change when
 * another box comes in.
 */
#include "tests/doubles/MessageBoxRecorder.h"

namespace platform {

MessageBoxRecorder::MessageBoxRecorder() { setMessageBoxService(this); }

MessageBoxRecorder::~MessageBoxRecorder()
{
    // Another service may have been installed since; that one must stay in place.
    if (&messageBoxes() == this)
        setMessageBoxService(nullptr);
}

MsgAnswer MessageBoxRecorder::show(const MessageRequest& request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (script_.empty())
        return defaultAnswer(request.buttons);
    // Scripted answers are used up in the order they were added, one for each box.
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
    // Unused answers go too, so they cannot reach a later box.
    script_.clear();
}

} // namespace platform
