#pragma once
// A floor label of the monitor's hall-call grid: a rounded white face in a one-pixel ring with
// the floor text in green, centred along the top.
#include <QColor>
#include <QFont>
#include <QRegion>
#include <QString>
#include <QWidget>

class CStaShape : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kRingColor{97, 111, 133};
    static inline const QColor kTextColor{0, 200, 0};

    explicit CStaShape(QWidget* parent = nullptr);
    ~CStaShape() override;

    // The label face, 8 points, weight 500.
    void SetShapeFont();
    // The background colour behind the label is colourTwo; colourOne is not used.
    void SetShapeColor(const QColor& colourOne, const QColor& colourTwo);
    void SetLabelText(const QString& text);

    QString LabelText() const { return m_strText; }
    QColor Color() const { return m_crColor; }
    static QRegion ShapeRegion(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildShape(QPainter& painter, const QRect& rect);

    QColor m_crColor = kRingColor;
    QString m_strText;
    QRegion m_rgnApplied;
};
