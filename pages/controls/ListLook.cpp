/*
 * Keeps coloured text readable on a given background and builds the lists' fonts. ReadableOn()
 * walks the ink towards black and towards white in small steps, tests each mix with
 * ContrastRatio(), and takes the side that needs fewer steps.
 */
#include "pages/controls/ListLook.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>

namespace ListLook {

namespace {

double linearChannel(int value)
{
    const double c = value / 255.0;
    // Undoes the sRGB curve: a straight line near black, a power above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& c)
{
    return 0.2126 * linearChannel(c.red()) + 0.7152 * linearChannel(c.green()) + 0.0722 * linearChannel(c.blue());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

constexpr int kMixSteps = 128;

// The least share of `toward` in steps of 1/kMixSteps that makes `ink` readable; kMixSteps + 1
// when even `toward` itself is not.
int stepsToReadable(const QColor& ink, const QColor& toward, const QColor& background)
{
    // Step 0 is the ink itself, so a readable ink comes back unchanged; counting upwards makes the
    // first hit the smallest change.
    for (int step = 0; step <= kMixSteps; ++step)
        if (ContrastRatio(mixed(ink, toward, double(step) / kMixSteps), background) >= kMinTextContrast)
            return step;
    return kMixSteps + 1;
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& ink, const QColor& background)
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const int darker = stepsToReadable(ink, black, background);
    const int lighter = stepsToReadable(ink, white, background);
    if (darker > kMixSteps && lighter > kMixSteps) // cannot happen: black or white always reads
        return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    // A side that never reads holds kMixSteps + 1 and so loses to one that does; a tie goes to
    // black.
    return darker <= lighter ? mixed(ink, black, double(darker) / kMixSteps)
                             : mixed(ink, white, double(lighter) / kMixSteps);
}

QFont ListFont(int height, int width)
{
    QFont font;
    font.setFamilies(ListFontFamilies());
    font.setPixelSize(height > 0 ? height : kCellFontHeight);
    font.setWeight(QFont::Normal);
    if (width > 0) {
        // Measured after family, size and weight are set, since the stretch is relative to them:
        // width 9 on a natural 6 gives 150 percent. The clamp is the range Qt accepts.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(100 * width / natural, 1, 4000));
    }
    return font;
}

} // namespace ListLook
