#pragma once
// The test double of the message boxes: records what core code shows and answers from a script.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageBoxService.h"

namespace platform {

// Records every box and answers from a script (then the default answer). Thread-safe, so a
// worker thread may show boxes while a test inspects them. Installs itself while it lives.
class MessageBoxRecorder final : public MessageBoxService {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder() override;
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    MsgAnswer show(const MessageRequest& request) override;

    void scriptAnswer(MsgAnswer answer);
    std::vector<MessageRequest> requests() const;
    std::vector<std::string> texts() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<MessageRequest> requests_;
    std::deque<MsgAnswer> script_;
};

} // namespace platform
