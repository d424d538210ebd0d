#pragma once
// A push button drawn by its owner in fixed steps: background, border, icon, then the caption
// when the text is not empty. Each step is virtual, so a subclass replaces the steps it draws
// differently. The button keeps the state the steps read: pressed (down, or checked for a
// check-box button), check box, disabled, mouse over, and the offset of a pressed caption.
#include <QAbstractButton>
#include <QPoint>
#include <QRect>

class COwnerDrawButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit COwnerDrawButton(QWidget* parent = nullptr);

    bool IsPressed() const;
    bool IsCheckBox() const { return isCheckable(); }
    bool IsDisabled() const { return !isEnabled(); }
    bool IsMouseOver() const { return m_bMouseOver; }
    QPoint PressedOffset() const { return m_ptPressedOffset; }

    QSize sizeHint() const override;

protected:
    // Drawing steps, in the order paintEvent runs them.
    virtual int DrawBackground(QPainter& painter, const QRect& rect);
    virtual void DrawBorder(QPainter& painter, const QRect& rect);
    virtual void DrawIcon(QPainter& painter, const QRect& rect);
    virtual void DrawCaption(QPainter& painter, const QString& text, const QRect& itemRect, QRect captionRect,
                             bool pressed, bool disabled);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_bMouseOver = false;
    QPoint m_ptPressedOffset{1, 1};
};
