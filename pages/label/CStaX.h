#pragma once
// A static text with its own text colour, a background colour behind the characters and a
// brush for the rest of its rectangle (its own, or one its parent chooses).
#include <QLabel>
#include <optional>

#include "pages/logic/ListColor.h"

class CStaX : public QLabel {
    Q_OBJECT
public:
    explicit CStaX(QWidget* parent = nullptr);

    // 8 points, weight 500, the label face.
    void SetStaFont();
    // The brush keeps the colour the label was built with.
    void SetColors(ColorRef text, ColorRef background);
    // The brush a parent gives the label in place of its own (std::nullopt: hollow, the
    // parent shows through); ClearParentBrush returns to the label's own brush.
    void SetParentBrush(std::optional<ColorRef> color);
    void ClearParentBrush();

    ColorRef TextColor() const { return text_; }
    ColorRef BrushColor() const { return brush_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef text_ = kMarkBlack;
    ColorRef background_;
    ColorRef brush_;
    bool parentBrushSet_ = false;
    std::optional<ColorRef> parentBrush_;
};
