#pragma once
// The look of the owner-drawn lists in one place: fonts, colours, row and header
// heights and the margins the cells draw with.
#include <QColor>
#include <QFont>
#include <QStringList>

#include "pages/label/LabelLook.h"
#include "pages/logic/ListColor.h"

namespace ListLook {

// Every page configures its lists this way.
constexpr int kRowHeight = 28;
constexpr float kHeaderHeightFactor = 1.5f;
constexpr int kHeaderFontHeight = 12;
constexpr int kHeaderFontWidth = 0;
constexpr ColorRef kHeaderText = Rgb(1, 1, 1);
constexpr ColorRef kHeaderBackground = Rgb(200, 200, 200);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

// Cell drawing.
inline const QColor kStaleText{150, 150, 150}; // values read over a link that is gone
constexpr int kCellFontHeight = 12;
constexpr int kTextMargin = 5;       // on the left and the right of a cell or a title
constexpr int kFirstColumnShift = 2; // column 0 starts this much further left
constexpr int kHeaderAlignInset = 3; // left- and right-aligned titles

// Text on the selection bar: a colour mark that cannot be read on the selection colour is
// drawn darker or lighter until it has this contrast (the usual 4.5:1 for normal text).
constexpr double kMinTextContrast = 4.5;

// The contrast of two colours as the web readability rules measure it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, from 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// `ink` itself when it keeps kMinTextContrast against `background`; otherwise the nearest mix of
// it with black or with white that does, which keeps its hue as far as the contrast allows.
QColor ReadableOn(const QColor& ink, const QColor& background);

// One conversion of the colour marks for the lists and the coloured label.
using LabelLook::ToQColor;

// The lists' face "宋体" with the faces that stand in for it where it is not installed.
inline QStringList ListFontFamilies()
{
    return {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei")};
}

// A font of the given cell height in pixels; a width above 0 narrows or widens the
// characters to about that average width.
QFont ListFont(int height, int width);

} // namespace ListLook
