/*
 * Builds a list font of a given pixel height, stretched horizontally to approach a requested
 * average character width.
 */
#include "pages/widgets/ListLook.h"

#include <algorithm>

#include <QFontMetrics>

namespace ListLook {

QFont ListFont(int height, int width)
{
    QFont font;
    font.setFamilies(ListFontFamilies());
    font.setPixelSize(height > 0 ? height : kCellFontHeight);
    font.setWeight(QFont::Normal);
    if (width > 0) {
        // Width 6 against a natural 8 gives a stretch of 75 percent.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(100 * width / natural, 1, 4000));
    }
    return font;
}

} // namespace ListLook
