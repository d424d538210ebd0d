/*
 * Draws a CStaX label into an image and reads single pixels to tell its two fills apart: the
 * background behind the characters and the brush on the rest. A parent brush replaces the label's
 * own until it is cleared, and an empty one leaves the rest unpainted. Picture shows the widget
 * and handles pending events before grabbing it.
 */
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "pages/label/CStaX.h"
#include "pages/label/LabelLook.h"
#include "tests/support/Screenshots.h"

namespace {

QImage Picture(QWidget& w)
{
    w.show();
    QCoreApplication::processEvents();
    return w.grab().toImage();
}

} // namespace

TEST(CStaX, CharactersOnTheirBackgroundAndTheRestOnTheBrush)
{
    CStaX label;
    label.SetStaFont();
    label.setText("12.50 Hz");
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(160, 40);
    label.SetColors(Rgb(255, 0, 0), Rgb(255, 255, 255));
    EXPECT_EQ(label.BrushColor(), Rgb(97, 111, 133)); // the brush keeps its first colour

    QImage image = Picture(label);
    testsupport::SaveScreenshot(QStringLiteral("stax-own-brush.png"), label);
    // The text sits at the top left, so (150, 35) lies on the brush and (1, 1) on the text
    // background.
    EXPECT_EQ(QColor(image.pixel(150, 35)), QColor(97, 111, 133));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(255, 255, 255));
    // White also has full red, so low green is needed to count only character pixels.
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            red += QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 100;
    EXPECT_GT(red, 0);

    label.SetParentBrush(Rgb(255, 255, 255));
    image = Picture(label);
    EXPECT_EQ(QColor(image.pixel(150, 35)), QColor(255, 255, 255));
    label.ClearParentBrush();
    image = Picture(label);
    EXPECT_EQ(QColor(image.pixel(150, 35)), QColor(97, 111, 133));
}

TEST(CStaX, HollowParentBrushShowsTheParent)
{
    QWidget parent;
    parent.resize(200, 60);
    parent.setAutoFillBackground(true);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, QColor(10, 200, 30));
    parent.setPalette(p);
    CStaX label(&parent);
    label.setText("x");
    label.setGeometry(0, 0, 200, 60);
    label.SetColors(Rgb(0, 0, 0), Rgb(255, 255, 0));
    label.SetParentBrush(std::nullopt);
    // Grabs the parent, since the label alone could not show what lies behind it.
    const QImage image = Picture(parent);
    testsupport::SaveScreenshot(QStringLiteral("stax-hollow.png"), parent);
    EXPECT_EQ(QColor(image.pixel(190, 50)), QColor(10, 200, 30));
}

TEST(CStaX, SetStaFontTwiceKeepsOneMediumFont)
{
    CStaX label;
    label.SetStaFont();
    label.SetStaFont();
    EXPECT_EQ(label.font().weight(), 500);
    EXPECT_EQ(label.font().pointSize(), 8);
    EXPECT_EQ(label.font().families().value(0), "Microsoft Sans Serif");
}
