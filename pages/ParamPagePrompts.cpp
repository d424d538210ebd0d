#include "pages/ParamPagePrompts.h"

#include <QApplication>
#include <QWidget>

#include "widgets/CInputPwdDlg.h"
#include "widgets/CShowSureDlg.h"
#include "widgets/DialogResult.h"
#include "devicelink/CDeviceComm.h"

namespace {

// The page sends the password itself with the extended protocol's password command, so its
// dialog accepts the entry without an exchange of its own.
class PagePasswordDlg final : public CInputPwdDlg {
public:
    using CInputPwdDlg::CInputPwdDlg;

protected:
    int SendPassword() override { return CDeviceComm::kProbeFound; }
};

// The program's windows below a question just answered are drawn again where it stood, at
// once: the exchanges that follow on this thread would leave its picture there until they end.
// Each widget under that place is marked (a window's own repaint would leave out its opaque
// children), and the window paints what was marked in one go.
void RepaintWhereItStood(const QRect& frame)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        bool marked = false;
        const auto mark = [&frame, &marked](QWidget* widget) {
            const QRect area = QRect(widget->mapFromGlobal(frame.topLeft()), frame.size()) & widget->rect();
            if (!area.isEmpty() && widget->isVisible()) {
                widget->update(area);
                marked = true;
            }
        };
        mark(window);
        for (QWidget* child : window->findChildren<QWidget*>())
            if (!child->isWindow())
                mark(child);
        if (marked)
            QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    }
}

} // namespace

DialogParamPrompts::DialogParamPrompts(QWidget* owner, const UiTextTable* const& softLanguage)
    : m_pOwner(owner), m_pSoftLanguage(softLanguage), m_pPassword(new PagePasswordDlg(owner))
{
}

DialogParamPrompts::~DialogParamPrompts() = default;

bool DialogParamPrompts::Confirm(int kind)
{
    CShowSureDlg dialog(m_pOwner);
    dialog.m_nKind = kind;
    dialog.m_pSoftLanguage = m_pSoftLanguage;
    const bool agreed = dialog.DoModal() == IDOK;
    RepaintWhereItStood(dialog.frameGeometry());
    return agreed;
}

bool DialogParamPrompts::AskPassword(int& password)
{
    m_pPassword->m_pSoftLanguage = m_pSoftLanguage;
    const bool entered = m_pPassword->DoModal() == IDOK;
    RepaintWhereItStood(m_pPassword->frameGeometry());
    if (!entered)
        return false;
    password = m_pPassword->m_nPassword;
    return true;
}
