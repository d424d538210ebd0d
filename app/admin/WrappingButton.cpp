#include "app/admin/WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int kCaptionInset = 3;
}

WrappingButton::WrappingButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the button without its caption; the caption follows, wrapped and centred.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    // A few pixels more inside than the style's contents, so that a caption never touches the bevel.
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                               .adjusted(kCaptionInset, 0, -kCaptionInset, 0);
    painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
}
