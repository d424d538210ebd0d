// The gradient button, read off its rendered pixels.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "widgets/CButX.h"
#include "tests/support/Screenshots.h"

namespace {

// Checks how a CButX draws itself by grabbing it into an image and reading single pixels or
// counting pixels of a colour class. A look is a set of paint settings that goes straight into the
// button's public members; tests that need another caption colour set it afterwards, because
// applying a look resets it to black. Hover is imitated with enter and leave events, pressed and
// disabled with the ordinary Qt setters, and the button is grabbed again after each change. The
// last test leaves the drawing aside and sends a mouse click to see the signal arrive.
struct Look {
    bool gradient;
    QColor topBand;
    QColor base;
    // Taken off each colour component once per strip, starting with the first strip, so a negative
    // value brightens.
    int step;
    int stripHeight;
};

// Writes the members without asking for a repaint, which is enough because the tests grab the
// button afterwards.
void apply(CButX& button, const Look& look)
{
    button.m_bGradient = look.gradient;
    button.m_crTopBand = look.topBand;
    button.m_crBase = look.base;
    button.m_nColorStep = look.step;
    button.m_nStripHeight = look.stripHeight;
    button.m_crText = Qt::black;
}

// grab() paints the button without its ever being shown. Image coordinates equal widget
// coordinates only at a device pixel ratio of 1, which the fixed rows and columns in the tests
// count on.
QImage render(CButX& button) { return button.grab().toImage(); }

// sendEvent delivers on the spot, so the next render already sees the new state, and the real
// cursor plays no part.
void hover(CButX& button, bool over)
{
    if (over) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&button, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
    }
}

int count(const QImage& image, const std::function<bool(const QColor&)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The three classes cannot overlap, and the gaps between their limits leave out most blended
// pixels at the edges of letters. The solid background (0, 0, 100) of the caption tests falls in
// none of them, so what is counted there is the caption.
bool reddish(const QColor& c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; }
bool greenish(const QColor& c) { return c.green() > 150 && c.red() < 80 && c.blue() < 80; }
bool whitish(const QColor& c) { return c.red() > 150 && c.green() > 150 && c.blue() > 150; }

} // namespace

// Rows 0 to 2 are the top band. Below it, row r has taken (r - 3) / stripHeight + 1 steps, in
// whole numbers, each component held within 0 to 255. With base 200 and step 15, row 15 is 200 -
// 13 * 15 = 5 and row 16 would be -10, so it is black; with strips two rows high, row 7 has taken
// three steps and is 155.
TEST(CButX, BackgroundRowsFollowTheTopBandAndTheStrips)
{
    struct Case {
        const char* name;
        Look look;
        std::vector<std::pair<int, QColor>> rows; // row -> colour, read at a column clear of the caption
    };
    // clang-format off
    const Case cases[] = {
        {"unselected tab",
         {true, Qt::black, QColor(200, 200, 200), 15, 1},
         {{0, Qt::black}, {2, Qt::black}, {3, QColor(185, 185, 185)}, {4, QColor(170, 170, 170)},
          {15, QColor(5, 5, 5)}, {16, Qt::black}, {29, Qt::black}}},
        {"selected tab",
         {true, QColor(150, 150, 150), QColor(236, 240, 243), 4, 1},
         {{0, QColor(150, 150, 150)}, {3, QColor(232, 236, 239)}, {4, QColor(228, 232, 235)},
          {5, QColor(224, 228, 231)}, {29, QColor(128, 132, 135)}}},
        {"negative step brightens and stops at 255",
         {true, Qt::black, QColor(240, 100, 250), -5, 1},
         {{3, QColor(245, 105, 255)}, {4, QColor(250, 110, 255)}, {5, QColor(255, 115, 255)},
          {6, QColor(255, 120, 255)}}},
        {"components stop at 0 each on its own",
         {true, Qt::black, QColor(30, 200, 10), 20, 1},
         {{3, QColor(10, 180, 0)}, {4, QColor(0, 160, 0)}, {12, QColor(0, 0, 0)}}},
        {"strips two rows high",
         {true, Qt::black, QColor(200, 200, 200), 15, 2},
         {{3, QColor(185, 185, 185)}, {4, QColor(185, 185, 185)}, {5, QColor(170, 170, 170)},
          {6, QColor(170, 170, 170)}, {7, QColor(155, 155, 155)}}},
        {"solid",
         {false, Qt::black, QColor(20, 120, 220), 15, 1},
         {{0, QColor(20, 120, 220)}, {3, QColor(20, 120, 220)}, {29, QColor(20, 120, 220)}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CButX button;
        button.resize(90, 30);
        button.setText(QStringLiteral("Tab"));
        apply(button, c.look);
        const QImage image = render(button);
        for (const auto& [row, colour] : c.rows) {
            // Columns 3 and 86 lie equally far from the two edges of the 90 pixel width, so a
            // strip that stops short on either side shows up.
            EXPECT_EQ(image.pixelColor(3, row), colour) << "row " << row;
            EXPECT_EQ(image.pixelColor(86, row), colour) << "row " << row;
        }
    }
}

TEST(CButX, AStripHeightBelowOneStillEnds)
{
    CButX button;
    button.resize(40, 20);
    // A height of 0 has to draw like a height of 1: row 3 is one step down, 200 - 15 = 185. A fill
    // that moved on by zero rows would hang in the render below.
    apply(button, {true, Qt::black, QColor(200, 200, 200), 15, 0});
    const QImage image = render(button);
    EXPECT_EQ(image.pixelColor(3, 3), QColor(185, 185, 185));
}

TEST(CButX, CaptionColourFollowsMouseOverPressedAndDisabled)
{
    CButX button;
    button.resize(120, 30);
    button.setText(QStringLiteral("Monitor"));
    apply(button, {false, Qt::black, QColor(0, 0, 100), 0, 1});
    button.m_crText = QColor(0, 220, 0);

    const QImage normal = render(button);
    EXPECT_GT(count(normal, greenish), 0);
    EXPECT_EQ(count(normal, reddish), 0);

    hover(button, true);
    const QImage over = render(button);
    EXPECT_GT(count(over, reddish), 0);
    EXPECT_EQ(count(over, greenish), 0);
    testsupport::SaveScreenshot(QStringLiteral("button_hover.png"), button);
    // Takes the hover away first, so that the red found next comes from the pressed state alone.
    hover(button, false);

    button.setDown(true);
    const QImage pressed = render(button);
    EXPECT_GT(count(pressed, reddish), 0);
    button.setDown(false);

    button.setEnabled(false);
    const QImage disabled = render(button);
    EXPECT_GT(count(disabled, whitish), 0);
    EXPECT_EQ(count(disabled, reddish), 0);
    EXPECT_EQ(count(disabled, greenish), 0);
    // Pixel (2, 2) is in the corner, clear of the centred caption.
    EXPECT_EQ(disabled.pixelColor(2, 2), QColor(0, 0, 100)) << "the background keeps its colour";
}

TEST(CButX, ADisabledTabCaptionIsGreyOnBothTabLooks)
{
    // The main window's unselected tab has white captions on its dark strips, its selected tab
    // and the parameter page's buttons black ones on light strips; disabled, either caption is
    // grey, not white, and on the light faces dark enough to read.
    struct Case {
        const char* name;
        Look look;
        QColor text;
        QColor grey;
        double contrast; // at least, against the face beside the caption
        const char* shot;
    };
    // clang-format off
    const Case cases[] = {
        {"unselected tab", {true, Qt::black, QColor(200, 200, 200), 15, 1}, Qt::white, CButX::kDisabledText, 3.0,
         "tab_disabled_dark.png"},
        {"selected tab", {true, QColor(150, 150, 150), QColor(236, 240, 243), 4, 1}, Qt::black,
         CButX::kDisabledTextOnLight, 3.5, "tab_disabled_light.png"},
        {"parameter page button", {true, QColor(220, 220, 220), QColor(236, 240, 243), 1, 1}, Qt::black,
         CButX::kDisabledTextOnLight, 4.5, "button_disabled_light.png"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CButX button;
        button.resize(166, 26);
        button.setText(QStringLiteral("实时监控 Monitor"));
        apply(button, c.look);
        // Has to follow apply(), which sets the caption to black.
        button.m_crText = c.text;
        const QImage enabled = render(button);
        button.setEnabled(false);
        const QImage disabled = render(button);
        testsupport::SaveScreenshot(QString::fromLatin1(c.shot), button);
        // Relative luminance contrast, as for readable text.
        const auto luminance = [](const QColor& color) {
            const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
        };
        // Half-way down is row 13, eleven steps below the base: for the unselected tab 200 - 11 *
        // 15 = 35 per component.
        const QColor face = disabled.pixelColor(3, disabled.height() / 2);
        const double lighter = std::max(luminance(face), luminance(c.grey));
        const double darker = std::min(luminance(face), luminance(c.grey));
        // The ratio runs from 1 for equal colours to 1.05 / 0.05 = 21 for black on white. It is
        // worked out from the expected grey; the pixel comparison below ties that grey to what is
        // drawn.
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), c.contrast) << face.name().toStdString();
        // Where the enabled caption has its text, the disabled one has grey.
        const auto near = [](const QColor& a, const QColor& b) {
            // The limit is on the three differences added up. The strips stay well outside it: the
            // brightest one of the dark look, 185, is 210 away from white.
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
        };
        int textPixels = 0;
        int greyThere = 0;
        for (int y = 0; y < enabled.height(); ++y)
            for (int x = 0; x < enabled.width(); ++x) {
                if (!near(enabled.pixelColor(x, y), c.text))
                    continue;
                ++textPixels;
                greyThere += near(disabled.pixelColor(x, y), c.grey) ? 1 : 0;
            }
        // Too few caption pixels would make the share below meaningless. A failure here ends the
        // whole test, later looks included.
        ASSERT_GT(textPixels, 20);
        // Half is enough, since blended letter edges may match the caption colour in one image and
        // miss the grey in the other.
        EXPECT_GT(greyThere, textPixels / 2);
    }
}

TEST(CButX, PressedCaptionMovesByTheOffsetUnlessTheButtonIsACheckBox)
{
    // Goes column by column from the left, so the first hit is the caption's left edge; -1 means
    // no caption pixel. Both colours count because the caption turns from green to red when
    // pressed.
    const auto firstCaptionColumn = [](const QImage& image) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (greenish(image.pixelColor(x, y)) || reddish(image.pixelColor(x, y)))
                    return x;
        return -1;
    };
    for (const bool checkBox : {false, true}) {
        SCOPED_TRACE(checkBox ? "check box" : "push button");
        CButX button;
        button.resize(120, 30);
        button.setText(QStringLiteral("Wave"));
        apply(button, {false, Qt::black, QColor(0, 0, 100), 0, 1});
        button.m_crText = QColor(0, 220, 0);
        // Must come before setChecked(), which does nothing on a button that is not checkable.
        button.setCheckable(checkBox);
        const int released = firstCaptionColumn(render(button));
        if (checkBox)
            button.setChecked(true);
        else
            button.setDown(true);
        const int pressed = firstCaptionColumn(render(button));
        // A push button's caption moves one pixel to the right while down; a checked check box
        // keeps its caption in place.
        EXPECT_EQ(pressed - released, checkBox ? 0 : 1);
    }
}

TEST(CButX, ClickingEmitsClicked)
{
    CButX button;
    button.resize(80, 26);
    button.setText(QStringLiteral("Connect"));
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    // Press and release are handled before this returns, so the count can be read straight away.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 13));
    EXPECT_EQ(clicks, 1);
}
