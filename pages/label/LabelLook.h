#pragma once
// The look of the coloured label: its face, size, weight and background, and the conversion of
// the colour marks into Qt colours that the lists share.
#include <QColor>
#include <QStringList>

#include "pages/logic/ListColor.h"

namespace LabelLook {

constexpr ColorRef kBackground = Rgb(97, 111, 133);
constexpr int kPointSize = 8;
constexpr int kWeight = 500;

inline QStringList FontFamilies()
{
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")};
}

inline QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

} // namespace LabelLook
