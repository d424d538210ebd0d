/*
 * Installed on the application object, the filter sees the events Qt delivers to the program's
 * objects, reacts to those of CLoadDlg and passes them all on. A paint counts only after a
 * recorded show, and Arm() clears both times for another run.
 */
#include "bench/app/LoginShownWatch.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/shell/CLoadDlg.h"

LoginShownWatch::LoginShownWatch(std::function<void(QObject*)> onShown, std::function<void(QObject*)> onPainted)
    : m_OnShown(std::move(onShown)), m_OnPainted(std::move(onPainted))
{
    QCoreApplication::instance()->installEventFilter(this);
}

LoginShownWatch::~LoginShownWatch() { QCoreApplication::instance()->removeEventFilter(this); }

void LoginShownWatch::Arm()
{
    m_Shown.reset();
    m_Painted.reset();
}

bool LoginShownWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<CLoadDlg*>(watched) != nullptr) {
        if (event->type() == QEvent::Show && !m_Shown) {
            // Set before the callback runs, so its work adds nothing to the time.
            m_Shown = Clock::now();
            if (m_OnShown)
                m_OnShown(watched);
        } else if (event->type() == QEvent::Paint && m_Shown && !m_Painted) {
            m_Painted = Clock::now();
            if (m_OnPainted)
                m_OnPainted(watched);
        }
    }
    return QObject::eventFilter(watched, event);
}
