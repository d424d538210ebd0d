#include "app/shell/ConnectBusy.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <optional>

ConnectBusy::ConnectBusy() : m_Repaint(&ConnectBusy::Repaint)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    Repaint();
}

ConnectBusy::~ConnectBusy() { QGuiApplication::restoreOverrideCursor(); }

void ConnectBusy::Repaint()
{
    // Paints, expose events and timers run; user input stays queued for after the connect.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ConnectBusy::Lifted::Lifted() { QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }

ConnectBusy::Lifted::~Lifted() { QGuiApplication::restoreOverrideCursor(); }

bool ConnectBusy::PasswordPrompt::AskDevicePassword(CDeviceComm& probingLink, int kind, int address)
{
    const Lifted normalCursor;
    return m_Prompt.AskDevicePassword(probingLink, kind, address);
}

ConnectBusy::Boxes::Boxes() : m_Previous(platform::messageBoxes()) { platform::setMessageBoxService(this); }

ConnectBusy::Boxes::~Boxes() { platform::setMessageBoxService(&m_Previous); }

platform::MsgAnswer ConnectBusy::Boxes::show(const platform::MessageRequest& request)
{
    // The monitor worker starts before the connect ends; its boxes leave the cursor alone.
    std::optional<Lifted> normalCursor;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        normalCursor.emplace();
    return m_Previous.show(request);
}
