/*
 * Answers message-box requests through a replaceable shower function. The calling thread decides
 * the path: on the UI thread show runs the shower and returns its answer, elsewhere it queues a
 * copy of the request on uiContext_ and returns the default answer, and with no application it
 * shows nothing. The small helpers translate between the platform's buttons and answers and Qt's.
 */
#include "QtMessageBoxService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <QWidget>

namespace platform::qt {

namespace {

QMessageBox::StandardButtons buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton defaultButtonOf(MsgButtons buttons)
{
    // Asks the same defaultAnswer that show returns from other threads; Yes selects the Yes
    // button, any other answer maps to Ok.
    return defaultAnswer(buttons) == MsgAnswer::Yes ? QMessageBox::Yes : QMessageBox::Ok;
}

MsgAnswer answerOf(int button, MsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        break;
    }
    return defaultAnswer(buttons);
}

bool onUiThread()
{
    // Without an application there is no UI thread, so this is false too; show tests the instance
    // again to tell the cases apart.
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

QtMessageBoxService::QtMessageBoxService() : QtMessageBoxService(&QtMessageBoxService::showQMessageBox) {}

// Calling an empty std::function throws, so an empty shower is replaced by the QMessageBox one.
QtMessageBoxService::QtMessageBoxService(BoxShower shower)
    : shower_(shower ? std::move(shower) : BoxShower(&QtMessageBoxService::showQMessageBox)), uiContext_(new QObject)
{
    // An object can only be pushed away from its own thread, which holds here because it was just
    // created on this one.
    if (QCoreApplication* app = QCoreApplication::instance())
        uiContext_->moveToThread(app->thread());
    setMessageBoxService(this);
}

QtMessageBoxService::~QtMessageBoxService()
{
    // Another service may have been installed since; that one must stay.
    if (&messageBoxes() == this)
        setMessageBoxService(nullptr);
    // Destroyed on the UI thread, so the boxes still queued for it are dropped with it.
    delete uiContext_;
}

MsgAnswer QtMessageBoxService::show(const MessageRequest& request)
{
    if (onUiThread()) {
        // A cast from void* adjusts nothing, so the owner must have been stored as a QWidget
        // pointer.
        auto* owner = static_cast<QWidget*>(const_cast<void*>(request.owner));
        return shower_(request, owner);
    }
    if (QCoreApplication::instance() == nullptr)
        return defaultAnswer(request.buttons);
    // The owner may be gone by the time the UI thread shows the box: a posted box has none.
    MessageRequest ownerless = request;
    ownerless.owner = nullptr;
    // Copied so that the queued call needs nothing of this service after show has returned.
    BoxShower shower = shower_;
    QMetaObject::invokeMethod(
        uiContext_, [shower, ownerless] { shower(ownerless, nullptr); }, Qt::QueuedConnection);
    return defaultAnswer(request.buttons);
}

QString QtMessageBoxService::CaptionText(MsgCaption caption)
{
    return caption == MsgCaption::Application ? QGuiApplication::applicationDisplayName() : QString();
}

MsgAnswer QtMessageBoxService::showQMessageBox(const MessageRequest& request, QWidget* owner)
{
    QMessageBox box(owner);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(CaptionText(request.caption));
    box.setText(QString::fromStdString(request.text));
    // The buttons come first: setDefaultButton finds only a button already in the box.
    box.setStandardButtons(buttonsOf(request.buttons));
    box.setDefaultButton(defaultButtonOf(request.buttons));
    return answerOf(box.exec(), request.buttons);
}

} // namespace platform::qt
