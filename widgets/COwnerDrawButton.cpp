/*
 * Paints a flat button through overridable steps and keeps the hover state they depend on. Enter
 * and leave events set the flag and request a repaint; paintEvent() then runs the steps over the
 * full rectangle, each drawing on top of the one before, so the background has to come first.
 */
#include "COwnerDrawButton.h"

#include <QEnterEvent>
#include <QPainter>

COwnerDrawButton::COwnerDrawButton(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

// A check-box button counts as pressed for as long as it is checked, a push button only while it
// is held down.
bool COwnerDrawButton::IsPressed() const { return IsCheckBox() ? isChecked() : isDown(); }

QSize COwnerDrawButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    return {text.width() + 16, text.height() + 10};
}

int COwnerDrawButton::DrawBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, palette().color(QPalette::Button));
    return 0;
}

void COwnerDrawButton::DrawBorder(QPainter& painter, const QRect& rect)
{
    // Flat: a border only while the button is pressed (sunken) or under the mouse (raised).
    if (!IsPressed() && !IsMouseOver())
        return;
    // Pressing swaps the two colours: a dark top and left edge makes the button look sunken, a
    // light one raised.
    const QColor light = IsPressed() ? palette().color(QPalette::Dark) : palette().color(QPalette::Light);
    const QColor dark = IsPressed() ? palette().color(QPalette::Light) : palette().color(QPalette::Dark);
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void COwnerDrawButton::DrawIcon(QPainter& painter, const QRect& rect)
{
    if (icon().isNull())
        return;
    const QSize size = iconSize();
    // Four pixels from the left and centred vertically: a 16-pixel icon in a 30-pixel button
    // starts 7 pixels down.
    const QRect place(rect.left() + 4, rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height());
    icon().paint(&painter, place, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

void COwnerDrawButton::DrawCaption(QPainter& painter, const QString& text, const QRect&, QRect captionRect,
                                   bool pressed, bool disabled)
{
    // The rectangle is a copy, so the shift affects this caption alone. Check boxes keep their
    // caption in place even when checked.
    if (pressed && !IsCheckBox())
        captionRect.translate(m_ptPressedOffset);
    painter.setPen(disabled ? palette().color(QPalette::Disabled, QPalette::ButtonText)
                            : palette().color(QPalette::ButtonText));
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void COwnerDrawButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect itemRect = rect();
    DrawBackground(painter, itemRect);
    DrawBorder(painter, itemRect);
    DrawIcon(painter, itemRect);
    if (!text().isEmpty()) {
        QRect captionRect = itemRect;
        // Only the left edge moves, so the caption centres in the space beside the icon. A
        // 16-pixel icon puts that edge at 24: 4 before the icon, 16 for it and 4 after.
        if (!icon().isNull())
            captionRect.setLeft(itemRect.left() + iconSize().width() + 8);
        DrawCaption(painter, text(), itemRect, captionRect, IsPressed(), IsDisabled());
    }
}

void COwnerDrawButton::enterEvent(QEnterEvent* event)
{
    m_bMouseOver = true;
    update();
    QAbstractButton::enterEvent(event);
}

void COwnerDrawButton::leaveEvent(QEvent* event)
{
    m_bMouseOver = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void COwnerDrawButton::changeEvent(QEvent* event)
{
    // A disabled button does not track the mouse.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_bMouseOver = false;
    // The base class requests the repaint for a changed enabled state, and by then the hover flag
    // is already cleared.
    QAbstractButton::changeEvent(event);
}
