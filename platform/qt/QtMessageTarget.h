#pragma once
// A message target on the Qt side: posted messages travel as custom QEvents through the event
// queue of the object's thread, so a worker thread may post while the UI thread handles them
// in order. Each message id has a QEvent type of its own, which lets removePosted drop exactly
// the given ids and keep everything else queued. Registered with the message-target registry
// for as long as it lives, so posts through a stale handle are dropped.
#include <QObject>

#include <functional>
#include <set>

#include "platform/MessageTarget.h"
#include "platform/MessageTargetRegistry.h"

namespace platform::qt {

class QtMessageTarget final : public QObject, public MessageTarget {
    Q_OBJECT
public:
    using Handler = std::function<LResult(MessageId id, WParam wParam, LParam lParam)>;

    // `handler` receives posted messages (on this object's thread) and sent ones. It must not
    // delete this target while it runs (a window that closes on a message uses deleteLater).
    explicit QtMessageTarget(Handler handler, QObject* parent = nullptr);
    ~QtMessageTarget() override;

    void post(MessageId id, WParam wParam, LParam lParam) override;
    LResult send(MessageId id, WParam wParam, LParam lParam) override;
    void removePosted(const std::set<MessageId>& ids) override;

    // The handle that workers store in place of a window handle.
    TargetHandle handle() const { return registration_.handle(); }

protected:
    bool event(QEvent* event) override;

private:
    Handler handler_;
    // Last: unregistered before anything else of the target goes.
    MessageTargetRegistration registration_;
};

} // namespace platform::qt
