#include "CButX.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

CButX::CButX(QWidget* parent) : COwnerDrawButton(parent) {}

CButX::~CButX() = default;

void CButX::SetLook(const CButXLook& look)
{
    m_bGradient = true;
    m_crTopBand = look.topBand;
    m_crBase = look.base;
    m_nColorStep = look.colorStep;
    m_crText = look.text;
    update();
}

int CButX::DrawBackground(QPainter& painter, const QRect& rect)
{
    return DrawGradientBackground(painter, rect);
}

int CButX::DrawGradientBackground(QPainter& painter, const QRect& rect)
{
    if (!m_bGradient) {
        painter.fillRect(rect, m_crBase);
        return 0;
    }
    int red = m_crBase.red();
    int green = m_crBase.green();
    int blue = m_crBase.blue();
    // The band ends at the fixed row 3, wherever the rectangle starts.
    painter.fillRect(QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), 2)), m_crTopBand);

    // A strip height below 1 would never advance.
    const int strip = std::max(1, m_nStripHeight);
    const int rectBottom = rect.bottom() + 1;
    int top = 3;
    for (int remaining = rectBottom; remaining >= 1 && top < rectBottom; remaining -= strip) {
        const int bottom = top + strip;
        red -= m_nColorStep;
        green -= m_nColorStep;
        blue -= m_nColorStep;
        if (m_nColorStep > 0) {
            red = std::max(0, red);
            green = std::max(0, green);
            blue = std::max(0, blue);
        } else {
            red = std::min(255, red);
            green = std::min(255, green);
            blue = std::min(255, blue);
        }
        painter.fillRect(QRect(rect.left(), top, rect.width(), bottom - top), QColor(red, green, blue));
        top = bottom;
    }
    return 0;
}

void CButX::DrawCaption(QPainter& painter, const QString& text, const QRect&, QRect captionRect, bool, bool)
{
    if (IsPressed() && !IsCheckBox())
        captionRect.translate(PressedOffset());

    // Centre the text's block in the caption rectangle.
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QRect measured = painter.fontMetrics().boundingRect(
        QRect(captionRect.left(), captionRect.top(), captionRect.width(), 0x7fff), flags, text);
    QRect textRect(captionRect.left(), captionRect.top(), std::min(measured.width(), captionRect.width()),
                   measured.height());
    textRect.translate((captionRect.width() - textRect.width()) / 2, (captionRect.height() - textRect.height()) / 2);

    // Disabled: grey text over a white shadow one pixel down and right, so that it reads as
    // disabled on the dark tabs, whose enabled captions are white, and on the light ones.
    if (IsDisabled()) {
        painter.setPen(Qt::white);
        painter.drawText(textRect.translated(1, 1), flags | Qt::TextDontClip, text);
        painter.setPen(kDisabledText);
        painter.drawText(textRect, flags | Qt::TextDontClip, text);
        return;
    }
    painter.setPen(IsMouseOver() || IsPressed() ? QColor(255, 0, 0) : m_crText);
    painter.drawText(textRect, flags | Qt::TextDontClip, text);
}
