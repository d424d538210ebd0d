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

int CButX::DrawBackground(QPainter& painter, const QRect& rect) { return DrawGradientBackground(painter, rect); }

int CButX::DrawGradientBackground(QPainter& painter, const QRect& rect)
{
    if (!m_bGradient) {
        painter.fillRect(rect, m_crBase);
        return 0;
    }
    // The band ends at the fixed row 3, wherever the rectangle starts.
    painter.fillRect(QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), 2)), m_crTopBand);

    const int strip = std::max(1, m_nStripHeight);
    const int rectBottom = rect.bottom() + 1;
    for (int top = 3; top < rectBottom; top += strip)
        painter.fillRect(QRect(rect.left(), top, rect.width(), strip), FaceColorAt(top));
    return 0;
}

QColor CButX::FaceColorAt(int y) const
{
    if (!m_bGradient)
        return m_crBase;
    if (y < 3)
        return m_crTopBand;
    // Each strip is one colour step further from the base, held inside 0..255 (a strip height
    // below 1 would never advance).
    const int strips = (y - 3) / std::max(1, m_nStripHeight) + 1;
    const auto channel = [this, strips](int base) { return std::clamp(base - strips * m_nColorStep, 0, 255); };
    return QColor(channel(m_crBase.red()), channel(m_crBase.green()), channel(m_crBase.blue()));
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

    // Disabled on a dark face (the tabs, whose enabled captions are white): grey text over a
    // white shadow one pixel down and right. On a light face the shadow only blurs the strokes,
    // so the text is a darker grey alone, still far from the enabled black.
    if (IsDisabled()) {
        if (qGray(FaceColorAt(textRect.center().y()).rgb()) >= kLightFaceGray) {
            painter.setPen(kDisabledTextOnLight);
        } else {
            painter.setPen(Qt::white);
            painter.drawText(textRect.translated(1, 1), flags | Qt::TextDontClip, text);
            painter.setPen(kDisabledText);
        }
        painter.drawText(textRect, flags | Qt::TextDontClip, text);
        return;
    }
    painter.setPen(IsMouseOver() || IsPressed() ? QColor(255, 0, 0) : m_crText);
    painter.drawText(textRect, flags | Qt::TextDontClip, text);
}
