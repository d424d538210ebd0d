#pragma once
// Message boxes shown with Qt. On the UI thread a box is shown and its answer returned; from any
// other thread the box is handed to the UI thread and the default answer returned at once, since
// a worker must never wait for the UI (the UI thread may be waiting for the worker to end).
// Installs itself as the platform's message-box service while it lives.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/MessageBoxService.h"

class QWidget;

namespace platform::qt {

class QtMessageBoxService final : public MessageBoxService {
public:
    // Shows one box and returns the answer; runs on the UI thread only. `owner` is the box's
    // parent window or null. Tests replace it so that no modal box waits for a user.
    using BoxShower = std::function<MsgAnswer(const MessageRequest& request, QWidget* owner)>;

    QtMessageBoxService();
    explicit QtMessageBoxService(BoxShower shower);
    ~QtMessageBoxService() override;
    QtMessageBoxService(const QtMessageBoxService&) = delete;
    QtMessageBoxService& operator=(const QtMessageBoxService&) = delete;

    MsgAnswer show(const MessageRequest& request) override;

    // The shower used when none is given: a QMessageBox with the request's buttons.
    static MsgAnswer showQMessageBox(const MessageRequest& request, QWidget* owner);
    // The title a box gets for its caption choice: the application's title is its display
    // name (Qt gives the application name when no display name is set).
    static QString CaptionText(MsgCaption caption);

private:
    BoxShower shower_;
    // Lives on the UI thread; boxes posted from other threads run in its context, so they are
    // dropped if the service has gone by the time the UI thread gets to them.
    QObject* uiContext_;
};

} // namespace platform::qt
