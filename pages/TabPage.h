#pragma once
// The base of the main window's five tab pages: a white page, hidden until the main window shows
// it, that swallows the key-downs of Enter, Esc and Space and receives window messages.
//
// How a page uses it:
//
// - Its messages. The page overrides OnMessage() and dispatches on the id to its On... handlers.
//   Handle() is what it hands out as its window: to a worker (CDeviceComm::SetNotifyWnd), to its
//   controls (a call button's receiver, a list's notify window). Posted messages arrive in their
//   order on the UI thread; Send() delivers one at once, as the main window and a failed command
//   do. RemovePosted() drops the queued messages of the given ids and keeps every other.
//
// - A lost link (the pages that follow the connection: monitor, parameter, waveform). The main
//   window writes its own handle into m_hMainWnd at start-up. WM_COMM_LOST never reaches
//   OnMessage(): the base runs OnCommLost(), which clears m_bOnline, lets the page drop its own
//   link state in OnLinkLost(), and sends WM_COMM_LOST (0, 0) on to the main window. A worker
//   posts WM_COMM_LOST itself; a page command whose link fails stops its worker and calls
//   Send(platform::WM_COMM_LOST, 0, 0).
//
// - Online and offline. m_bOnline is the main window's to write: true at each connect, together
//   with the page's other connection fields, false on a disconnect and on a lost link. Nothing is
//   called when it changes; a page command that needs the device reads it first and shows UI
//   text 164 when it is false.
//
// - The device. The main window picks the protocol object of the connected kind once, at
//   connect, and writes it into the linked pages' m_pComm (CDeviceComm): reads of parameter
//   rows, value writes, commands and the worker starts go through it, whichever protocol it
//   speaks. A page asks its m_pRegComm or m_pExtComm only for what one protocol alone has.
//
// - The tables while a worker runs. The device tables are the main window's; a page hands the
//   worker it starts the rows that worker polls. From that start until the worker has ended
//   (CDeviceComm::StopWorkerAndDropData, or the page's own stop) those rows are the worker's:
//   it writes them, under its protocol object's TableLock(); the UI thread only reads them, in
//   the handler of the worker's data message (under the same lock) or under that lock, and
//   writes none of them. A data message says what its pass changed: the parameter worker's
//   wParam carries the first row and the count (RowsChanged) of the rows it was given, which
//   the page reads from its own table. Every row the worker was not given, and every table
//   once the worker has ended, is the UI thread's: the whole-table transfers, snapshot loads
//   and table replacements stop the worker first.
//
// The data-management and fault-help pages do not follow the connection: nobody writes their
// m_hMainWnd or m_bOnline.
#include <QWidget>

#include <set>

#include "platform/MessageTargetRegistry.h"
#include "platform/qt/QtMessageTarget.h"

class TabPage : public QWidget {
    Q_OBJECT
public:
    ~TabPage() override;

    // The page's window handle for workers, controls and the main window.
    platform::TargetHandle Handle() const { return m_Target.handle(); }
    // Delivers a message to the page at once (UI thread only), as the main window does.
    platform::LResult Send(platform::MessageId id, platform::WParam wParam, platform::LParam lParam);

    // WM_COMM_LOST: offline, the page's own link state dropped, and the message goes on to the
    // main window. Returns 0.
    platform::LResult OnCommLost(platform::WParam wParam, platform::LParam lParam);

    // --- fields the main window writes
    platform::TargetHandle m_hMainWnd = platform::kNoTarget;
    bool m_bOnline = false;

protected:
    explicit TabPage(QWidget* parent);

    // Every message but WM_COMM_LOST. The default handles none and returns 0.
    virtual platform::LResult OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam);
    // What the page drops when its link is lost; runs after m_bOnline is cleared and before the
    // main window is told. The default drops nothing.
    virtual void OnLinkLost();

    // Drops the page's queued messages of these ids; every other message stays queued.
    void RemovePosted(const std::set<platform::MessageId>& ids);

    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::LResult Dispatch(platform::MessageId id, platform::WParam wParam, platform::LParam lParam);

    platform::qt::QtMessageTarget m_Target;
};
