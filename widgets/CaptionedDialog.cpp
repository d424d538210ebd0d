/*
 * Supplies the frame, caption, dragging and key handling that the dialogs derived from it share.
 * SetClientSize and ClientToWindow add the same title bar margins, so a dialog must use both for
 * its controls to fit the window.
 */
#include "CaptionedDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "widgets/DialogResult.h"

CaptionedDialog::CaptionedDialog(QWidget* parent, EnterKey enterKey)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_enterKey(enterKey)
{
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The keys are taken away before any control of the dialog sees them.
    qApp->installEventFilter(this);
}

int CaptionedDialog::DoModal() { return exec(); }

void CaptionedDialog::SetTitle(const QString& title)
{
    m_strTitle = title;
    update();
}

void CaptionedDialog::SetClientSize(QSize client)
{
    const QMargins margins = kTitleBarMetrics.clientMargins();
    setFixedSize(client.width() + margins.left() + margins.right(), client.height() + margins.top() + margins.bottom());
}

QRect CaptionedDialog::ClientToWindow(const QRect& client)
{
    const QMargins margins = kTitleBarMetrics.clientMargins();
    return client.translated(margins.left(), margins.top());
}

// QDialog's own version ends with 0, which is neither IDOK nor IDCANCEL.
void CaptionedDialog::reject() { done(IDCANCEL); }

void CaptionedDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    DrawTitleBar(painter, size(), m_strTitle, kDialogTitleRect);
}

void CaptionedDialog::mousePressEvent(QMouseEvent* event)
{
    // The window system carries out the move, which needs a native window; without one the press
    // is handled as an ordinary click.
    if (event->button() == Qt::LeftButton
        && HitTestTitleBar(event->position().toPoint(), size(), false) == TitleBarHit::Drag && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

bool CaptionedDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees the events of all its widgets, so the window()
    // test limits it to this dialog's own. The type test must come first, as only then is the cast
    // to QKeyEvent valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this
        && IsSwallowedKey(static_cast<QKeyEvent*>(event)->key(), m_enterKey))
        return true;
    return QDialog::eventFilter(watched, event);
}
