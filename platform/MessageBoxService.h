#pragma once
// The one way core code shows a message box. The program installs a Qt implementation
// (a box on the UI thread; from a worker thread it is posted there and not waited for);
// tests install a recorder; without either, boxes go to stderr and answer the default.
//
// Who shows a failure: the device link, the database operations and the file exchange show their
// own boxes, as their callers expect; the connection object shows every database failure. Newer
// services that the pages call (app/shell/DeviceConnector, for one) show nothing: they return an
// outcome and the window picks the text and shows the box.
#include <string>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The caption a box carries. The device link, the database operations and the file exchange show
// boxes without one; the connection object, the windows and the small dialogs show the
// application's title, which the service that shows the box fills in.
enum class MsgCaption { None, Application };

struct MessageRequest {
    std::string text; // UTF-8
    MsgCaption caption = MsgCaption::None;
    MsgButtons buttons = MsgButtons::Ok;
    const void* owner = nullptr; // opaque owner window; nullptr for ownerless boxes
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MsgAnswer show(const MessageRequest& request) = 0;
};

// The answer a box gives when nobody can be asked: the first button.
MsgAnswer defaultAnswer(MsgButtons buttons);

MessageBoxService& messageBoxes();
// Installs a service (nullptr restores the stderr one). The caller keeps ownership.
void setMessageBoxService(MessageBoxService* service);

// Shorthand for the common ownerless OK box without a caption.
inline MsgAnswer showMessage(const std::string& text)
{
    return messageBoxes().show({text, MsgCaption::None, MsgButtons::Ok, nullptr});
}

} // namespace platform
