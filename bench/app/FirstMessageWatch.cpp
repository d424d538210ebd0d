/*
 * An application-wide event filter timestamps the first delivery whose event type was collected
 * during construction.
 */
#include "bench/app/FirstMessageWatch.h"

#include <QCoreApplication>
#include <QEvent>

FirstMessageWatch::FirstMessageWatch(const std::set<platform::MessageId>& ids)
    : m_Probe([](platform::MessageId, platform::WParam, platform::LParam) { return platform::LResult{0}; })
{
    // Must precede the posts' delivery: the filter itself records the probe's event types.
    QCoreApplication::instance()->installEventFilter(this);
    for (platform::MessageId id : ids)
        m_Probe.post(id, 0, 0);
    // Delivers them at once, so m_Types is filled before the constructor returns.
    QCoreApplication::sendPostedEvents(&m_Probe);
}

FirstMessageWatch::~FirstMessageWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool FirstMessageWatch::eventFilter(QObject* watched, QEvent* event)
{
    const int type = static_cast<int>(event->type());
    if (type >= QEvent::User) {
        // Later matches leave m_First unchanged until Arm clears it.
        if (watched == &m_Probe)
            m_Types.insert(type);
        else if (!m_First && m_Types.count(type) != 0)
            m_First = std::chrono::steady_clock::now();
    }
    // The base returns false, so the event still reaches its target.
    return QObject::eventFilter(watched, event);
}
