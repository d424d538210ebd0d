#include "pages/TabPage.h"

#include <QKeyEvent>

#include "platform/WindowMessages.h"
#include "widgets/SwallowedKeys.h"

// The target lives as long as the base: a message that arrives while a page's own members go
// would reach the page half destroyed, but none can (posted ones wait for the event loop, and
// the page's destructor sends none); once the page's part is gone, Dispatch() reaches only the
// base's defaults.
TabPage::TabPage(QWidget* parent)
    : QWidget(parent),
      m_Target([this](platform::MessageId id, platform::WParam w, platform::LParam l) { return Dispatch(id, w, l); })
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    hide();
}

TabPage::~TabPage() = default;

platform::LResult TabPage::Send(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    return m_Target.send(id, wParam, lParam);
}

platform::LResult TabPage::OnCommLost(platform::WParam, platform::LParam)
{
    m_bOnline = false;
    OnLinkLost();
    platform::sendMessageTo(m_hMainWnd, platform::WM_COMM_LOST, 0, 0);
    return 0;
}

platform::LResult TabPage::OnMessage(platform::MessageId, platform::WParam, platform::LParam) { return 0; }

void TabPage::OnLinkLost() {}

void TabPage::RemovePosted(const std::set<platform::MessageId>& ids) { m_Target.removePosted(ids); }

void TabPage::keyPressEvent(QKeyEvent* event)
{
    if (IsSwallowedKey(event->key(), EnterKey::Swallowed)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

platform::LResult TabPage::Dispatch(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    if (id == platform::WM_COMM_LOST)
        return OnCommLost(wParam, lParam);
    return OnMessage(id, wParam, lParam);
}
