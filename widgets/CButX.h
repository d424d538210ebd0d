#pragma once
// The program's push button: a solid background, or a 3-pixel top band over horizontal strips
// whose colour changes step by step; a centred caption coloured by state (red under the mouse
// or pressed, white when disabled, m_crText otherwise). Owners set the look before the first
// draw and may change it at any time; update() (or disabling and enabling) redraws it.
#include <QColor>

#include "widgets/COwnerDrawButton.h"

// A gradient look as the tab bar and the pages' function buttons switch between them.
struct CButXLook {
    QColor topBand;
    QColor base;
    int colorStep = 0;
    QColor text;
};

class CButX : public COwnerDrawButton {
    Q_OBJECT
public:
    explicit CButX(QWidget* parent = nullptr);
    ~CButX() override;

    static inline const QColor kDisabledText{128, 128, 128};
    static inline const QColor kDisabledTextOnLight{96, 96, 96};
    static constexpr int kLightFaceGray = 160; // a face at least this light takes the darker grey

    int m_nStripHeight = 1;   // rows per gradient strip
    bool m_bGradient = false; // false: one solid m_crBase
    int m_nColorStep = 0;     // subtracted from red, green and blue per strip; may be negative
    QColor m_crBase;          // solid colour, and the colour the gradient starts from
    QColor m_crTopBand;       // the top band in gradient mode
    QColor m_crText;          // caption in the normal state

    // Gradient mode with the look's colours and step, redrawn.
    void SetLook(const CButXLook& look);

protected:
    int DrawBackground(QPainter& painter, const QRect& rect) override;
    void DrawCaption(QPainter& painter, const QString& text, const QRect& itemRect, QRect captionRect, bool pressed,
                     bool disabled) override;

    // The steps by their own names, as the program calls them.
    int DrawGradientBackground(QPainter& painter, const QRect& rect);

private:
    // The colour of the face at row y, as the background draws it.
    QColor FaceColorAt(int y) const;
};
