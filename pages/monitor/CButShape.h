#pragma once
// A call button of the monitor page: a car call drawn as a rounded rectangle with its floor
// text, or a hall call drawn as an up or down triangle. The button's shape is its window
// shape, so clicks outside it go to the page. A press posts the call to the receiver; the page
// lights the button once the call went out, and its lamp refresh then follows the controller.
#include <QAbstractButton>
#include <QColor>
#include <QRegion>

#include "platform/MessageTargetRegistry.h"

class CButShape : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QColor kNormalColor{97, 111, 133};
    static inline const QColor kLitColor{255, 0, 0};
    static inline const QColor kCurrentFloorColor{0, 0, 255};
    static inline const QColor kDisabledColor{190, 197, 208};     // a disabled triangle
    static inline const QColor kDisabledTextColor{160, 160, 160}; // a disabled car call's text

    explicit CButShape(QWidget* parent = nullptr);
    ~CButShape() override;

    // The shape of a button of this role and size, in its own coordinates.
    QRegion ShapeRegion(const QRect& rect) const;
    // What the ring (car call) or the triangle (hall call) is filled with, and the text colour.
    QColor ShapeColor() const;
    QColor TextColor() const;

    bool m_bHover = false;
    bool m_bPressed = false;
    bool m_bLit = false;          // car call registered (or just sent)
    bool m_bCall = false;         // hall call drawn lit
    bool m_bCurrentFloor = false; // car call button of the floor the car is at
    bool m_bCarCall = false;
    bool m_bUp = false;
    bool m_bDown = false;
    platform::TargetHandle m_hReceiver = platform::kNoTarget;
    int m_nFloor = 0; // 1..56, car calls
    int m_nHall = 0;  // 1..112, hall calls

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawShape(QPainter& painter, const QRect& rect);
    void DrawShapeText(QPainter& painter, const QString& text, const QRect& rect);
    void ApplyShape(const QRegion& shape);

    QRegion m_rgnApplied;
};
