/*
 * Builds the dialog fonts from ordered family lists, each ending in the same CJK face for
 * characters the earlier families lack.
 */
#include "DialogFonts.h"

#include <QStringList>

namespace {

// A positive pixelSize wins and pointSize is then ignored; callers pass 0 for the one they don't
// use.
QFont makeFont(const QStringList& families, int pointSize, int pixelSize)
{
    QFont font;
    font.setFamilies(families + QStringList{QStringLiteral("WenQuanYi Zen Hei")});
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSize(pointSize);
    return font;
}

} // namespace

QFont CaptionFont() { return makeFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 11, 0); }

QFont ShellDlgFont()
{
    // 8 points at 96 dots per inch.
    return makeFont({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")}, 0, 11);
}

QFont SansSerif12Font()
{
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
    return makeFont({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")}, 0, 16);
}
