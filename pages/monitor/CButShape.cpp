/*
 * Paints a call button in the role its flags select and posts a message when it is pressed.
 * m_bCarCall takes precedence over m_bUp, and m_bUp over m_bDown. Each paint derives the outline
 * and colours from the flags, fills the shape, updates the window mask and then draws the text.
 * The flags are plain members, so whoever changes one must also call update() to have it shown.
 */
#include "pages/monitor/CButShape.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "platform/WindowMessages.h"

namespace {

constexpr int kCornerRadius = 5; // a 10 x 10 corner ellipse
constexpr int kRingWidth = 2;

QPainterPath RoundedPath(const QRect& rect)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), kCornerRadius, kCornerRadius);
    return path;
}

// A 20 x 10 rectangle at the origin, pointing up, gives (0, 10), (20, 10) and (10, 0).
QPolygon Triangle(const QRect& r, bool up)
{
    // Win32 rectangles end one past their last pixel; so do these points.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    const int apexX = r.width() / 2;
    if (up)
        return QPolygon({QPoint(r.left(), bottom), QPoint(right, bottom), QPoint(apexX, r.top())});
    return QPolygon({QPoint(r.left(), r.top()), QPoint(right, r.top()), QPoint(apexX, bottom)});
}

} // namespace

CButShape::CButShape(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover, false);
    setMouseTracking(false);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

CButShape::~CButShape() = default;

QRegion CButShape::ShapeRegion(const QRect& rect) const
{
    // A region needs whole pixels, so the curved path is flattened to a polygon and its points
    // rounded.
    if (m_bCarCall)
        return QRegion(RoundedPath(rect).toFillPolygon().toPolygon(), Qt::WindingFill);
    if (m_bUp || m_bDown)
        return QRegion(Triangle(rect, m_bUp), Qt::WindingFill);
    return QRegion(rect);
}

QColor CButShape::ShapeColor() const
{
    // For a car call, lit beats current floor, while TextColor ranks them the other way round: a
    // lit button at the car's floor has a red ring and blue text. The enabled state does not
    // affect the ring.
    if (m_bCarCall)
        return m_bLit ? kLitColor : (m_bCurrentFloor ? kCurrentFloorColor : kNormalColor);
    // Tested before the enabled state, so a disabled triangle still shows a pressed call in red.
    if (m_bPressed)
        return kLitColor;
    return isEnabled() ? kNormalColor : kDisabledColor;
}

QColor CButShape::TextColor() const
{
    // A button the layout disabled keeps its ring but greys its floor text.
    if (!isEnabled())
        return kDisabledTextColor;
    if (m_bCurrentFloor)
        return kCurrentFloorColor;
    return m_bLit ? kLitColor : QColor(0, 0, 0);
}

void CButShape::ApplyShape(const QRegion& shape)
{
    // A triangle too small to have an area leaves the button a plain rectangle.
    const QRegion applied = shape.isEmpty() ? QRegion() : shape;
    // This runs during painting, and a new mask can itself bring on a repaint. Setting it only on
    // a change keeps that from repeating endlessly.
    if (applied == m_rgnApplied)
        return;
    m_rgnApplied = applied;
    if (applied.isEmpty())
        clearMask();
    else
        setMask(applied);
}

void CButShape::DrawShape(QPainter& painter, const QRect& rect)
{
    const QRegion shape = ShapeRegion(rect);
    if (m_bCarCall) {
        painter.fillPath(RoundedPath(rect), ShapeColor());
        // The white inner rectangle covers the middle of the coloured one, leaving a ring two
        // pixels wide.
        painter.fillPath(RoundedPath(rect.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth)), Qt::white);
    } else {
        painter.fillRect(rect, Qt::white);
        // Recorded as a result of painting, so m_bCall follows a change of m_bPressed only at the
        // next paint.
        m_bCall = m_bPressed;
        QPainterPath triangle;
        triangle.addPolygon(QPolygonF(Triangle(rect, m_bUp)));
        triangle.closeSubpath();
        painter.fillPath(triangle, ShapeColor());
    }
    ApplyShape(shape);
}

void CButShape::DrawShapeText(QPainter& painter, const QString& text, const QRect& rect)
{
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    const QRect measured = painter.fontMetrics().boundingRect(rect, flags, text);
    QRect centred = measured;
    // The flags centre the text horizontally only, as wrapped text needs its measured height
    // first. Text 16 high in a button 30 high starts 7 below the top; text that is too tall spills
    // over both edges about equally.
    centred.moveTop(rect.top() + (rect.height() - measured.height()) / 2);
    painter.setPen(TextColor());
    painter.drawText(centred, flags, text);
}

void CButShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect item = rect();
    DrawShape(painter, item);
    if (!text().isEmpty())
        DrawShapeText(painter, text(), item);
}

void CButShape::mousePressEvent(QMouseEvent* event)
{
    // The button only asks for the call; the page lights it once the call went out.
    if (event->button() == Qt::LeftButton) {
        // Car calls send 0 and the floor; hall calls send the direction, 1 for up or 2 for down,
        // and the hall number. Qt passes no mouse press to a disabled button, so that one posts
        // nothing.
        if (m_bCarCall) {
            platform::postMessageTo(m_hReceiver, platform::WM_CAR_CALL, 0, m_nFloor);
        } else if (m_bUp) {
            platform::postMessageTo(m_hReceiver, platform::WM_HALL_CALL, 1, m_nHall);
        } else if (m_bDown) {
            platform::postMessageTo(m_hReceiver, platform::WM_HALL_CALL, 2, m_nHall);
        }
    }
    // The base class still needs the press for its own down state and the clicked signal.
    QAbstractButton::mousePressEvent(event);
}

void CButShape::enterEvent(QEnterEvent* event)
{
    if (!m_bHover) {
        m_bHover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void CButShape::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
