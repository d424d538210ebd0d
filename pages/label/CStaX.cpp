/*
 * Paints a label in three layers: the brush over the whole rectangle, the background colour behind
 * the text, then the text itself. The setters only store colours and schedule a repaint;
 * paintEvent reads them all. A brush set by the parent takes precedence over the label's own until
 * it is cleared.
 */
#include "pages/label/CStaX.h"

#include <QPainter>

#include "pages/label/LabelLook.h"

CStaX::CStaX(QWidget* parent) : QLabel(parent), background_(LabelLook::kBackground), brush_(LabelLook::kBackground) {}

void CStaX::SetStaFont()
{
    QFont f;
    f.setFamilies(LabelLook::FontFamilies());
    f.setPointSize(LabelLook::kPointSize);
    f.setWeight(static_cast<QFont::Weight>(LabelLook::kWeight));
    setFont(f);
}

void CStaX::SetColors(ColorRef text, ColorRef background)
{
    text_ = text;
    background_ = background;
    update();
}

void CStaX::SetParentBrush(std::optional<ColorRef> color)
{
    // The flag is kept apart from the optional colour because an empty colour is itself a choice:
    // paint no brush at all.
    parentBrushSet_ = true;
    parentBrush_ = color;
    update();
}

void CStaX::ClearParentBrush()
{
    parentBrushSet_ = false;
    parentBrush_.reset();
    update();
}

void CStaX::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!parentBrushSet_)
        painter.fillRect(rect(), LabelLook::ToQColor(brush_));
    else if (parentBrush_)
        painter.fillRect(rect(), LabelLook::ToQColor(*parentBrush_));

    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    // Only the characters' own box takes the background colour.
    const QRect textBox = painter.fontMetrics().boundingRect(room, flags, text()).intersected(room);
    painter.fillRect(textBox, LabelLook::ToQColor(background_));
    painter.setPen(LabelLook::ToQColor(text_));
    painter.drawText(room, flags, text());
}
