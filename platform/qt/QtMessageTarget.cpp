/*
 * Carries messages to a handler through Qt's event queue. post looks up or registers the event
 * type of the message id and queues an event with the parameters; event turns the type back into
 * the id and calls the handler. send bypasses the queue and calls the handler directly. The type
 * table is shared by all targets and guarded by a mutex, since posts may come from several
 * threads.
 */
#include "QtMessageTarget.h"

#include <QCoreApplication>
#include <QEvent>

#include <mutex>
#include <unordered_map>

namespace platform::qt {

namespace {

// The QEvent type of each message id, registered once per process on first use.
class MessageEventTypes {
public:
    static MessageEventTypes& instance()
    {
        // Initialised once even when several threads get here together.
        static MessageEventTypes types;
        return types;
    }

    QEvent::Type typeFor(MessageId id)
    {
        // One lock covers lookup and registration, so two threads posting a new id cannot give it
        // two types.
        std::lock_guard lock(mutex_);
        const auto it = byId_.find(id);
        if (it != byId_.end())
            return it->second;
        const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        byId_.emplace(id, type);
        byType_.emplace(type, id);
        return type;
    }

    // False when the type is not one of ours (or not registered yet, so nothing of ours is queued).
    bool idFor(QEvent::Type type, MessageId& id) const
    {
        std::lock_guard lock(mutex_);
        const auto it = byType_.find(type);
        if (it == byType_.end())
            return false;
        id = it->second;
        return true;
    }

    // Unlike typeFor, registers nothing, so asking about an unused id does not use up an event
    // type.
    bool known(MessageId id, QEvent::Type& type) const
    {
        std::lock_guard lock(mutex_);
        const auto it = byId_.find(id);
        if (it == byId_.end())
            return false;
        type = it->second;
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<MessageId, QEvent::Type> byId_;
    std::unordered_map<int, MessageId> byType_;
};

// Holds no message id, because the event type already identifies it.
class WindowMessageEvent final : public QEvent {
public:
    WindowMessageEvent(QEvent::Type type, WParam wParam, LParam lParam) : QEvent(type), wParam_(wParam), lParam_(lParam)
    {
    }
    WParam wParam() const { return wParam_; }
    LParam lParam() const { return lParam_; }

private:
    WParam wParam_;
    LParam lParam_;
};

} // namespace

QtMessageTarget::QtMessageTarget(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), registration_(*this)
{
}

QtMessageTarget::~QtMessageTarget() = default;

void QtMessageTarget::post(MessageId id, WParam wParam, LParam lParam)
{
    const QEvent::Type type = MessageEventTypes::instance().typeFor(id);
    // The queue owns the event from here on and deletes it after delivery.
    QCoreApplication::postEvent(this, new WindowMessageEvent(type, wParam, lParam));
}

LResult QtMessageTarget::send(MessageId id, WParam wParam, LParam lParam)
{
    // Runs on the caller's thread and overtakes messages still queued.
    return handler_ ? handler_(id, wParam, lParam) : 0;
}

void QtMessageTarget::removePosted(const std::set<MessageId>& ids)
{
    for (const MessageId id : ids) {
        QEvent::Type type{};
        // An id without a type has never been posted, so there is nothing to remove.
        if (MessageEventTypes::instance().known(id, type))
            QCoreApplication::removePostedEvents(this, type);
    }
}

bool QtMessageTarget::event(QEvent* event)
{
    MessageId id = 0;
    // Qt's own events, such as deferred deletion, must reach the base class to work.
    if (!MessageEventTypes::instance().idFor(event->type(), id))
        return QObject::event(event);
    // The cast relies on post being the only sender of these registered types.
    const auto* message = static_cast<WindowMessageEvent*>(event);
    if (handler_)
        handler_(id, message->wParam(), message->lParam());
    return true;
}

} // namespace platform::qt
