// The monitor's shaped call buttons and floor labels: the colours of each state, the message a
// press posts, the window shape of each role, and the hall triangle lighting at its next draw.
#include <gtest/gtest.h>

#include <QTest>

#include "pages/monitor/CButShape.h"
#include "pages/monitor/CStaShape.h"
#include "tests/doubles/QueuedMessageTarget.h"

namespace {

enum class Role { Car, Up, Down };

// All three flags are written, so exactly one is set whatever the button held before. The colours,
// the shape and the posted message all depend on that choice.
void MakeRole(CButShape& button, Role role)
{
    button.m_bCarCall = role == Role::Car;
    button.m_bUp = role == Role::Up;
    button.m_bDown = role == Role::Down;
}

// The button is a child of the page, so Qt deletes it together with the page. Tests must keep the
// page alive while they use the pointer and must not delete the button themselves.
class CallControlsTest : public ::testing::Test {
protected:
    // A 40 x 40 button of the role at the top left of `page`, made 100 x 100 (neither shown yet).
    static CButShape* ButtonOnPage(QWidget& page, Role role)
    {
        page.resize(100, 100);
        auto* button = new CButShape(&page);
        MakeRole(*button, role);
        button->setGeometry(0, 0, 40, 40);
        return button;
    }
};

// Ring and text are decided separately. On a car call lit at the current floor, the lamp wins the
// ring (red) and the floor wins the text (blue). The pressed flag colours triangles only.
// Disabling always greys the text, but it pales a triangle only while that triangle is not
// pressed, and a car call's ring keeps its state colour.
TEST_F(CallControlsTest, EachStateHasItsRingAndTextColour)
{
    const QColor grey = CButShape::kNormalColor;
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor black(0, 0, 0);
    struct Case {
        const char* name;
        Role role;
        bool lit;
        bool current;
        bool pressed;
        QColor shape;
        QColor text;
        bool enabled = true;
    };
    const Case cases[] = {
        {"car call, normal", Role::Car, false, false, false, grey, black},
        {"car call, lit", Role::Car, true, false, false, red, red},
        {"car call, current floor", Role::Car, false, true, false, blue, blue},
        {"car call, lit at the current floor", Role::Car, true, true, false, red, blue},
        {"car call, pressed only", Role::Car, false, false, true, grey, black},
        {"up triangle, normal", Role::Up, false, false, false, grey, black},
        {"up triangle, pressed", Role::Up, false, false, true, red, black},
        {"down triangle, pressed", Role::Down, false, false, true, red, black},
        // Disabled by the layout (kind 4 above floor 31): grey text, a paler triangle.
        {"car call, disabled", Role::Car, false, false, false, grey, CButShape::kDisabledTextColor, false},
        {"car call, disabled at the current floor", Role::Car, false, true, false, blue, CButShape::kDisabledTextColor,
         false},
        {"up triangle, disabled", Role::Up, false, false, false, CButShape::kDisabledColor,
         CButShape::kDisabledTextColor, false},
        {"down triangle, disabled and called", Role::Down, false, false, true, red, CButShape::kDisabledTextColor,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No parent and no show() are needed here, because both colours are computed from the
        // flags and the enabled state, without painting.
        CButShape button;
        MakeRole(button, c.role);
        button.m_bLit = c.lit;
        button.m_bCurrentFloor = c.current;
        button.m_bPressed = c.pressed;
        button.setEnabled(c.enabled);
        EXPECT_EQ(button.ShapeColor(), c.shape);
        EXPECT_EQ(button.TextColor(), c.text);
    }
}

// A car call carries the floor number and a hall call the hall number, each as the last value of
// the message. The value before it is 0 for a car call, 1 for up and 2 for down.
TEST_F(CallControlsTest, APressPostsTheCallAndLeavesTheLampToThePage)
{
    platform::QueuedMessageTarget receiver;
    // Declared after the receiver, so it is destroyed first and the handle never outlives its
    // target.
    platform::MessageTargetRegistration registration(receiver);
    struct Case {
        const char* name;
        Role role;
        int floor;
        int hall;
        platform::WindowMessage posted;
    };
    const Case cases[] = {
        {"car call of floor 7", Role::Car, 7, 0, {platform::WM_CAR_CALL, 0, 7}},
        {"up call, hall number 9", Role::Up, 0, 9, {platform::WM_HALL_CALL, 1, 9}},
        {"down call, hall number 8", Role::Down, 0, 8, {platform::WM_HALL_CALL, 2, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.resize(200, 200);
        auto* button = new CButShape(&page);
        MakeRole(*button, c.role);
        button->m_nFloor = c.floor;
        button->m_nHall = c.hall;
        button->m_hReceiver = registration.handle();
        button->setGeometry(10, 10, 40, 40);
        page.show();
        // The point lies on the vertical centre line, low in the button but above the tip of the
        // down triangle, so the same click falls inside all three shapes.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 30));
        // The receiver is shared by all cases, so a count of one also relies on the previous case
        // having taken its message. The check must stop the test on failure, since the next line
        // dereferences what take() returns.
        ASSERT_EQ(receiver.count(), 1U);
        EXPECT_EQ(*receiver.take(), c.posted);
        // Nothing lights before the page has sent the call.
        EXPECT_FALSE(button->m_bPressed);
        EXPECT_FALSE(button->m_bLit);
    }
}

TEST_F(CallControlsTest, ADisabledButtonSendsNothing)
{
    platform::QueuedMessageTarget receiver;
    platform::MessageTargetRegistration registration(receiver);
    QWidget page;
    page.resize(100, 100);
    auto* button = new CButShape(&page);
    MakeRole(*button, Role::Car);
    button->m_nFloor = 33;
    // The button gets a valid receiver, so the empty queue at the end can only come from the
    // disabled state and not from a missing target.
    button->m_hReceiver = registration.handle();
    button->setGeometry(0, 0, 40, 40);
    button->setEnabled(false);
    page.show();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(receiver.count(), 0U);
    EXPECT_FALSE(button->m_bLit);
}

// The mask must equal the region computed from the button's current rectangle. The inside points
// lie near each triangle's wide base, and the outside points in a corner beside its tip, so
// swapping the two directions would fail on the outside points.
TEST_F(CallControlsTest, TheShapeIsTheWindowShapeAndStaysAfterRepaints)
{
    struct Case {
        const char* name;
        Role role;
        QPoint inside;
        QPoint outside;
    };
    // 40 x 40 buttons: rounded corners, a triangle pointing up, one pointing down.
    const Case cases[] = {
        {"car call", Role::Car, QPoint(20, 20), QPoint(0, 0)},
        {"up triangle", Role::Up, QPoint(20, 36), QPoint(2, 2)},
        {"down triangle", Role::Down, QPoint(20, 3), QPoint(2, 37)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        CButShape* button = ButtonOnPage(page, c.role);
        page.show();
        // Each grab() paints at once without waiting for the event loop, so three of them show
        // that repeated drawing does not alter the mask.
        for (int paint = 0; paint < 3; ++paint)
            button->grab();
        const QRegion mask = button->mask();
        EXPECT_EQ(mask, button->ShapeRegion(button->rect()));
        EXPECT_TRUE(mask.contains(c.inside));
        EXPECT_FALSE(mask.contains(c.outside));
    }
}

// The call flag follows the pressed flag only when the button is painted. Setting m_bPressed alone
// changes nothing else, so each grab() has to come before the check of m_bCall, and clearing the
// flag needs a second paint to bring the grey back.
TEST_F(CallControlsTest, APressedTriangleDrawsLitAndTakesTheCallFlag)
{
    QWidget page;
    CButShape* button = ButtonOnPage(page, Role::Up);
    page.show();
    button->m_bPressed = true;
    const QImage drawn = button->grab().toImage();
    EXPECT_TRUE(button->m_bCall);
    EXPECT_EQ(drawn.pixelColor(20, 36), QColor(255, 0, 0));

    button->m_bPressed = false;
    const QImage cleared = button->grab().toImage();
    EXPECT_FALSE(button->m_bCall);
    EXPECT_EQ(cleared.pixelColor(20, 36), CButShape::kNormalColor);
}

// Column 20 is the middle of the button, clear of the rounded corners. Rows 0 and 1 belong to the
// ring and row 3 to the face; row 2 is left unchecked.
TEST_F(CallControlsTest, ACarCallButtonDrawsAWhiteFaceInItsRing)
{
    QWidget page;
    CButShape* button = ButtonOnPage(page, Role::Car);
    button->m_bLit = true;
    page.show();
    const QImage drawn = button->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(20, 0), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(20, 1), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(20, 3), QColor(255, 255, 255));
}

TEST_F(CallControlsTest, AFloorLabelDrawsItsRingFaceAndGreenText)
{
    QWidget page;
    page.resize(100, 100);
    auto* label = new CStaShape(&page);
    label->setGeometry(0, 0, 60, 40);
    label->SetShapeFont();
    label->SetLabelText(QStringLiteral("B1"));
    // Color() returns the second of the two colours. Neither shows at the sampled pixels: the ring
    // has its own constant and the face is white.
    label->SetShapeColor(QColor(1, 1, 1), QColor(97, 111, 133));
    page.show();
    EXPECT_EQ(label->Color(), QColor(97, 111, 133));
    const QImage drawn = label->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(30, 0), CStaShape::kRingColor);
    EXPECT_EQ(drawn.pixelColor(3, 35), QColor(255, 255, 255));
    bool green = false;
    // Looks for one text pixel in the upper half, starting below the ring, and stops at the first
    // hit. Thresholds stand in for an exact colour because glyph edges may be blended. White fails
    // on its red of 255, and the label's colour (97, 111, 133) fails on its green of 111, so
    // neither can pass for text.
    for (int y = 3; y < 20 && !green; ++y)
        for (int x = 0; x < 60 && !green; ++x)
            green = drawn.pixelColor(x, y).green() > 120 && drawn.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(green);
    EXPECT_FALSE(label->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(label->mask().contains(QPoint(30, 20)));
}

} // namespace
