/*
 * Draws a single line of text on a white rounded rectangle with a thin ring, and masks the widget
 * to that outline. The setters store their value and request a repaint; paintEvent then builds the
 * shape before drawing the text over it.
 */
#include "pages/monitor/CStaShape.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kCornerRadius = 5;
constexpr int kTextTopInset = 3;

QPainterPath RoundedPath(const QRect& rect)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), kCornerRadius, kCornerRadius);
    return path;
}

} // namespace

CStaShape::CStaShape(QWidget* parent) : QWidget(parent) {}

CStaShape::~CStaShape() = default;

void CStaShape::SetShapeFont()
{
    QFont face;
    // Qt tries the families in this order and moves on when one is not installed.
    face.setFamilies({QStringLiteral("MingLiU"), QStringLiteral("PMingLiU"), QStringLiteral("WenQuanYi Zen Hei")});
    face.setPointSize(8);
    face.setWeight(QFont::Medium);
    setFont(face);
    update();
}

void CStaShape::SetShapeColor(const QColor&, const QColor& colourTwo)
{
    m_crColor = colourTwo;
    update();
}

void CStaShape::SetLabelText(const QString& text)
{
    if (text == m_strText)
        return;
    m_strText = text;
    update();
}

QRegion CStaShape::ShapeRegion(const QRect& rect)
{
    return QRegion(RoundedPath(rect).toFillPolygon().toPolygon(), Qt::WindingFill);
}

void CStaShape::BuildShape(QPainter& painter, const QRect& rect)
{
    painter.fillPath(RoundedPath(rect), kRingColor);
    // Inset by one pixel on each side, which leaves the ring visible around the white.
    painter.fillPath(RoundedPath(rect.adjusted(1, 1, -1, -1)), Qt::white);
    const QRegion shape = ShapeRegion(rect);
    // The outline changes with the widget's size. Setting an unchanged mask in each paint could
    // trigger further repaints.
    if (shape != m_rgnApplied) {
        m_rgnApplied = shape;
        setMask(shape);
    }
}

void CStaShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    BuildShape(painter, client);
    // Only the top edge moves down, so the text starts three pixels below the widget's top.
    const QRect textRect = client.adjusted(0, kTextTopInset, 0, 0);
    painter.setPen(kTextColor);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_strText);
}
