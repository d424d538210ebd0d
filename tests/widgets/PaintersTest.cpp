// The caption bar and the skin painter, checked on the pixels they leave in an image.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

#include "widgets/CPicDraw.h"
#include "widgets/TitleBar.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/Screenshots.h"

namespace {

// Magenta is a colour that none of the drawing tested here uses, so a pixel that still has it was
// not painted.
const QColor kUntouched(255, 0, 255);

QImage blankImage(int w, int h, const QColor& fill = kUntouched)
{
    // Format_RGB32 has no transparency, so colours read back exactly as drawn. The fill is needed
    // because a new QImage has undefined contents.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// A point outside the image gives an invalid colour, which equals none of the expected ones, so a
// wrong coordinate fails the check.
QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Brighter than any row of the grey band (which starts at 200).
bool isWhitish(const QColor& c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; }

// The limits are wide enough for the softened edges of text and marks. The background magenta and
// the door colours fail on their blue part, which is 255 and 220.
bool isReddish(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

// Every pixel of the rectangle that satisfies `test`.
template <typename Test>
int countPixels(const QImage& image, const QRect& area, Test test)
{
    int n = 0;
    // Clipping keeps the loops inside the image. right() and bottom() belong to the rectangle,
    // hence the <= below; an empty overlap gives no pass and a count of 0.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

} // namespace

// ---- caption bar ------------------------------------------------------------------------

TEST(DrawTitleBar, BandRowsDarkenBy15FromRowThreeAndTheFrameIsBlack)
{
    const TitleBarMetrics metrics{4, 19}; // band rows 3..21, frame from row 22
    QImage image = blankImage(300, 120);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        DrawTitleBar(p, image.size(), QString(), kDialogTitleRect, nullptr, metrics);
    }
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(at(image, 150, y), QColor(Qt::black)) << "row " << y;
    for (int y = 3; y <= 21; ++y) {
        // Row 3 has 200 and row 4 has 185. Row 16 has 200 - 15 * 13 = 5, and row 17 would be -10
        // and is held at 0.
        const int grey = std::max(0, 200 - 15 * (y - 3));
        EXPECT_EQ(at(image, 0, y), QColor(grey, grey, grey)) << "row " << y;
        EXPECT_EQ(at(image, 299, y), QColor(grey, grey, grey)) << "row " << y;
    }
    EXPECT_EQ(at(image, 150, 16), QColor(5, 5, 5));
    EXPECT_EQ(at(image, 150, 17), QColor(Qt::black));
    // Frame strips of frame + 1 = 5 pixels, and the client area untouched.
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(at(image, x, 60), QColor(Qt::black));
        EXPECT_EQ(at(image, 299 - x, 60), QColor(Qt::black));
        EXPECT_EQ(at(image, 150, 119 - x), QColor(Qt::black));
    }
    // These are the first pixels inside the frame. The strips take x 0 to 4, x 295 to 299 and y
    // 115 to 119, so 5, 294 and 114 must be untouched, as must row 22, the first below the band.
    EXPECT_EQ(at(image, 5, 60), kUntouched);
    EXPECT_EQ(at(image, 294, 60), kUntouched);
    EXPECT_EQ(at(image, 150, 114), kUntouched);
    EXPECT_EQ(at(image, 150, 22), kUntouched);
}

TEST(DrawTitleBar, TitleStartsAtItsRectangleAndIsCutAtItsRightEdge)
{
    struct Case {
        QRect titleRect;
        int expectedLeft;
        int rightEdge;
    };
    const Case cases[] = {{kDialogTitleRect, 35, 250}, {kMainWindowTitleRect, 15, 660}};
    for (const Case& c : cases) {
        QImage image = blankImage(800, 100);
        {
            QPainter p(&image);
            // Eighty wide letters are meant to be longer than either title rectangle, so that the
            // text stops at the rectangle's edge and not at its own end.
            DrawTitleBar(p, image.size(), QString(80, QLatin1Char('W')), c.titleRect);
        }
        EXPECT_EQ(countPixels(image, QRect(0, 0, c.expectedLeft, 30), isWhitish), 0);
        // Windows 12 pixels wide just inside both edges must show some white, while the areas
        // beyond the edges must have none. The grey band does not count, as its brightest row is
        // 200 and isWhitish() starts above 230.
        EXPECT_GT(countPixels(image, QRect(c.expectedLeft, 7, 12, 23), isWhitish), 0);
        EXPECT_GT(countPixels(image, QRect(c.rightEdge - 12, 7, 12, 23), isWhitish), 0);
        EXPECT_EQ(countPixels(image, QRect(c.rightEdge, 0, 800 - c.rightEdge, 30), isWhitish), 0)
            << "title runs past x = " << c.rightEdge;
    }
}

TEST(DrawTitleBar, MainWindowImagesSitAtTheCloseAndMinimisePlaces)
{
    TitleBarImages images;
    // Each image has its own plain colour, so a single pixel tells which of the two was drawn
    // there.
    images.close = blankImage(21, 21, QColor(0, 200, 0));
    images.minimise = blankImage(21, 21, QColor(0, 0, 200));
    QImage image = blankImage(1000, 60);
    {
        QPainter p(&image);
        DrawTitleBar(p, image.size(), QStringLiteral("VURN V1.11"), kMainWindowTitleRect, &images);
    }
    // The close image covers x 974 to 994 and y 5 to 25, so its two opposite corners are checked.
    // The pixel to its left shows the band again, which in row 5 is 200 - 15 * 2 = 170.
    EXPECT_EQ(at(image, 974, 5), QColor(0, 200, 0));
    EXPECT_EQ(at(image, 994, 25), QColor(0, 200, 0));
    EXPECT_EQ(at(image, 973, 5), QColor(170, 170, 170)) << "band row 5";
    EXPECT_EQ(at(image, 928, 5), QColor(0, 0, 200));
    EXPECT_EQ(at(image, 948, 25), QColor(0, 0, 200));
    EXPECT_EQ(at(image, 949, 10), at(image, 960, 10)) << "the band shows between the images";

    EXPECT_EQ(HitTestTitleBar({980, 10}, image.size(), true), TitleBarHit::Close);
    EXPECT_EQ(HitTestTitleBar({930, 10}, image.size(), true), TitleBarHit::Minimise);
    EXPECT_EQ(HitTestTitleBar({960, 10}, image.size(), true), TitleBarHit::Drag);
    // The same point gives Close with true as the last argument and Drag with false, so the
    // buttons exist for the hit test only when the caller says so.
    EXPECT_EQ(HitTestTitleBar({980, 10}, image.size(), false), TitleBarHit::Drag);
    // bandEnd() is the first row below the band and no longer belongs to it.
    EXPECT_EQ(HitTestTitleBar({500, kTitleBarMetrics.bandEnd()}, image.size(), true), TitleBarHit::None);
    testsupport::SaveScreenshot(QStringLiteral("title_bar_main_window.png"), image);
}

// ---- skin painter: pictures -------------------------------------------------------------

namespace {

void writeJpeg(const QString& path, int w, int h, const QColor& colour)
{
    // A fatal assertion in a helper leaves the helper and not the test that called it. JPEG does
    // not keep colours exactly, so the tests compare sizes of saved pictures and not their pixels.
    ASSERT_TRUE(blankImage(w, h, colour).save(path, "JPG"));
}

} // namespace

TEST(CPicDraw, PictureLoadsFromTheJpegExtensionWhenTheJpgFileIsMissing)
{
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    writeJpeg(dir.filePath(QStringLiteral("LoadPic.jpeg")), 40, 30, Qt::blue);
    CPicDraw painter;
    // The caller asks for the .jpg name although only the .jpeg file was written. Finding it under
    // the other extension must not raise a message.
    EXPECT_TRUE(painter.LoadPicture(0, dir.filePath(QStringLiteral("LoadPic.jpg"))));
    EXPECT_EQ(painter.m_pPictures[0].size(), QSize(40, 30));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST(CPicDraw, PicturesThatDoNotLoadStayEmptyAndAreReported)
{
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    // The folder covers three situations: MostBk.jpg is sound, TitlBk_1.jpg exists but cannot be
    // decoded, and the other two names are missing.
    writeJpeg(dir.filePath(QStringLiteral("MostBk.jpg")), 20, 10, Qt::green);
    QFile garbage(dir.filePath(QStringLiteral("TitlBk_1.jpg")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
    // Closing writes the buffered bytes out, so the painter finds the bad contents and not an
    // empty file.
    garbage.close();

    CPicDraw painter;
    painter.LoadPictures(dir.path());
    // The slots are fixed: 0 is LoadPic, 1 is MostBk, and 2 and 3 are TitlBk_1 and TitlBk_2. A
    // failure leaves its own slot empty and does not stop the later ones from loading.
    EXPECT_TRUE(painter.m_pPictures[0].isNull());
    EXPECT_FALSE(painter.m_pPictures[1].isNull());
    EXPECT_TRUE(painter.m_pPictures[2].isNull());
    EXPECT_TRUE(painter.m_pPictures[3].isNull());
    // Before the UI texts exist the message names the file; afterwards it is UI text 220.
    const auto texts = boxes.texts();
    // The count has to be right before the entries are indexed, so a wrong one ends the test here.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("LoadPic.jpg"), std::string::npos);
    EXPECT_NE(texts[1].find("TitlBk_1.jpg"), std::string::npos);
    EXPECT_NE(texts[2].find("TitlBk_2.jpg"), std::string::npos);
    EXPECT_EQ(boxes.requests()[0].caption, platform::MsgCaption::None);

    boxes.clear();
    // 221 entries make 220 the last valid index.
    std::vector<std::string> ui(221);
    ui[220] = "picture failed";
    painter.m_pSoftLanguage = &ui;
    EXPECT_FALSE(painter.LoadPicture(2, dir.filePath(QStringLiteral("TitlBk_1.jpg"))));
    painter.LoadPictures(dir.path());
    // Three messages match a single run of LoadPictures(), so the direct LoadPicture() call before
    // it is expected to report its failure by its return value alone.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>(3, "picture failed")));
}

TEST(CPicDraw, DrawPictureStretchesIntoTheRectangleAndIgnoresOtherNumbers)
{
    CPicDraw painter;
    // DrawPicture() counts from one and the array from zero, so the picture stored at index 2 is
    // drawn as number 3.
    painter.m_pPictures[2] = blankImage(10, 10, Qt::blue);
    QImage image = blankImage(100, 60);
    {
        QPainter p(&image);
        // 0 and -3 lie below the first number and 5 above the last, while 1 is a valid number
        // whose picture is empty. All of them must leave the image alone, or the untouched pixels
        // checked below would be covered.
        for (int which : {0, 1, 5, -3})
            painter.DrawPicture(p, 0, 0, 100, 60, which); // picture 1 not loaded, others out of range
        painter.DrawPicture(p, 10, 5, 50, 20, 3);
    }
    // The rectangle starts at (10, 5) and measures 50 x 20, so it covers x 10 to 59 and y 5 to 24.
    // Its first and last pixels are checked, and then their neighbours outside.
    EXPECT_EQ(at(image, 10, 5), QColor(Qt::blue));
    EXPECT_EQ(at(image, 59, 24), QColor(Qt::blue));
    EXPECT_EQ(at(image, 60, 24), kUntouched);
    EXPECT_EQ(at(image, 10, 25), kUntouched);
    EXPECT_EQ(at(image, 9, 5), kUntouched);
}

TEST(CPicDraw, PictureSizeIsTheLoginPicturesOwnOrADefault)
{
    CPicDraw painter;
    // Its size of 10 x 10 matches neither expected result, so an answer taken from this image
    // instead of the login picture would be noticed.
    const QImage device = blankImage(10, 10);
    int cx = 0;
    int cy = 0;
    painter.GetPictureSize(device, cx, cy);
    EXPECT_EQ(cx, CPicDraw::kDefaultPictureWidth);
    EXPECT_EQ(cy, CPicDraw::kDefaultPictureHeight);
    painter.m_pPictures[0] = blankImage(800, 600);
    painter.GetPictureSize(device, cx, cy);
    EXPECT_EQ(cx, 800);
    EXPECT_EQ(cy, 600);
}

TEST(CPicDraw, TheBuildsPicturesAllLoad)
{
    platform::MessageBoxRecorder boxes;
    CPicDraw painter;
    // This test reads the real picture folder below VURN_PROGRAM_DIR, which therefore has to be in
    // place before the test runs.
    EXPECT_TRUE(painter.LoadResources(QStringLiteral(VURN_PROGRAM_DIR "/SoftResoure/Pic")));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(painter.m_bmpShaft.size(), QSize(124, 583));
    EXPECT_EQ(painter.m_bmpWaveBk.size(), QSize(700, 500));
    for (const QImage& door : painter.m_bmpDoor)
        EXPECT_EQ(door.size(), QSize(68, 70));
    for (const QImage& picture : painter.m_pPictures)
        EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(painter.m_pPictures[2].size(), QSize(250, 50));
    EXPECT_EQ(painter.m_pPictures[3].size(), QSize(750, 50));
    const TitleBarImages images = LoadTitleBarImages(QStringLiteral(VURN_PROGRAM_DIR "/SoftResoure/Pic"));
    EXPECT_EQ(images.close.size(), QSize(21, 21));
    EXPECT_EQ(images.minimise.size(), QSize(21, 21));

    // A sheet of every picture, to look at.
    QImage sheet = blankImage(1000 + 20 + 124 + 10 + 6 * 74, 50 + 624 + 10 + 420 + 10, Qt::darkGray);
    {
        QPainter p(&sheet);
        painter.DrawPicture(p, 0, 0, 250, 50, 3);
        painter.DrawPicture(p, 250, 0, 750, 50, 4);
        painter.DrawPicture(p, 0, 50, 1000, 624, 2);
        painter.DrawPicture(p, 0, 684, 700, 420, 1);
        p.drawImage(710, 684, painter.m_bmpWaveBk.scaled(350, 250));
        p.drawImage(710, 950, images.minimise);
        p.drawImage(740, 950, images.close);
        painter.m_nDeviceModel = 3;
        painter.m_nCurFloor = 7;
        painter.m_nShaftHeight = 10000;
        // Halfway up the shaft: 5000 above the base of 100000 in a shaft of 10000 gives an offset
        // of 227 out of 455.
        painter.m_nCarPosition = 105000;
        painter.m_nDoorFrame = 6;
        painter.m_nRunDirectionExt = 1;
        painter.DrawElevator(p, 1020, 0, 124, 583);
        // Frame 7, for example, falls into column 1 of the second row, at x = 1154 + 74 = 1228 and
        // y = 600 + 76 = 676.
        for (int frame = 0; frame < 12; ++frame)
            p.drawImage(1154 + (frame % 6) * 74, 600 + (frame / 6) * 76, painter.m_bmpDoor[frame]);
    }
    testsupport::SaveScreenshot(QStringLiteral("pictures.png"), sheet);
}

// ---- skin painter: car offset and floor step --------------------------------------------

TEST(CPicDraw, CarOffsetScalesThePositionAboveTheBaseToTheShaft)
{
    struct Case {
        int position;
        int shaftHeight;
        int offset;
    };
    // The offset is (position - 100000) * 455 / shaft height, cut towards zero: 2500 * 455 / 5000
    // = 227.5 becomes 227. It may be negative or exceed the travel. The last case goes beyond the
    // int range before it is held at INT_MIN, so the product needs a wider type.
    const Case cases[] = {
        {100000, 5000, 0},         {105000, 5000, 455}, {102500, 5000, 227}, // 227.5 truncated
        {99000, 5000, -91},        {100000, 0, 0},      {123456, 0, 0},      // no shaft: the car stays at the bottom
        {-2147483647, 1, INT_MIN},
    };
    for (const Case& c : cases) {
        CPicDraw painter;
        painter.m_nCarPosition = c.position;
        painter.m_nShaftHeight = c.shaftHeight;
        painter.CalcCarOffset();
        EXPECT_EQ(painter.m_nCarOffset, c.offset) << c.position << " / " << c.shaftHeight;
    }
}

TEST(CPicDraw, FloorStepDividesTheTravelByTheFloorsLessOne)
{
    // The travel of 455 is split between neighbouring floors: ten floors have nine gaps, and 455 /
    // 9 gives 50. One floor or fewer has no gap and gives 0, which also avoids a division by zero.
    const std::pair<int, int> cases[] = {{10, 50}, {2, 455}, {56, 8}, {1, 0}, {0, 0}, {-4, 0}};
    for (const auto& [floors, step] : cases) {
        CPicDraw painter;
        painter.m_nFloorCount = floors;
        painter.SetFloorStep();
        EXPECT_EQ(painter.m_nFloorStep, step) << floors << " floors";
    }
}

// ---- skin painter: the elevator ----------------------------------------------------------

namespace {

const QColor kShaftColour(0, 128, 0);

// Red rises by 20 with each frame, from 0 to 220 for the frames 0 to 11, so the colour in the
// image tells which frame was drawn.
QColor doorColour(int frame) { return {20 * frame, 40, 220}; }

// A painter with one-colour bitmaps, so that where each one landed can be read off the image.
struct ElevatorFixture {
    // The painter keeps pointers to the two members that follow, so a fixture must stay where it
    // was built; the pointers in a copy would still lead to the first one.
    CPicDraw painter;
    std::vector<strFloorRec> floors = std::vector<strFloorRec>(56);
    strRealTimeExtra extra;
    // The origin is not zero and differs in x and y, so drawing that forgets the offset or swaps
    // the two lands on the wrong pixels.
    static constexpr int kX = 10;
    static constexpr int kY = 5;

    ElevatorFixture()
    {
        painter.m_bmpShaft = blankImage(124, 583, kShaftColour);
        for (int frame = 0; frame < CPicDraw::kDoorFrames; ++frame)
            painter.m_bmpDoor[frame] = blankImage(68, 70, doorColour(frame));
        // Floor n uses entry n - 1, whose text is one less than the floor number, or "B1" for the
        // first. This tells a text from the table apart from the plain number.
        for (int i = 0; i < 56; ++i)
            floors[i].FloorText = i == 0 ? "B1" : std::to_string(i);
        painter.m_pFloors = &floors;
        painter.m_pRealTimeExtra = &extra;
        painter.m_nShaftHeight = 10000;
        painter.m_nCarPosition = 100000;
    }

    QImage draw()
    {
        // Each call starts with a fresh image, but the painter keeps its state. A mark left from
        // the previous call can therefore show up again, which the direction tests rely on.
        QImage image = blankImage(160, 600);
        QPainter p(&image);
        painter.DrawElevator(p, kX, kY, 124, 583);
        return image;
    }

    static QRect floorTextBox() { return {kX + 67, kY + 18, 20, 14}; }
    // Two sample points that tell the three marks apart: the square covers both, the
    // up triangle only the lower one, the down triangle only the upper one.
    static QPoint upperLeft() { return {kX + 16, kY + 16}; }
    static QPoint lowerLeft() { return {kX + 17, kY + 31}; }
};

enum class Mark { Square, Up, Down };

Mark markOf(const QImage& image)
{
    const bool upper = isReddish(image.pixelColor(ElevatorFixture::upperLeft()));
    const bool lower = isReddish(image.pixelColor(ElevatorFixture::lowerLeft()));
    // The square covers both points, so it has to be ruled out before a single point can tell the
    // two triangles apart.
    if (upper && lower)
        return Mark::Square;
    return lower ? Mark::Up : Mark::Down;
}

} // namespace

TEST(CPicDraw, CarIsDrawnWithItsDoorFrameAtItsOffsetAboveTheShaftBottom)
{
    struct Case {
        bool floorMode;
        int floor;
        int floorCount;
        int position;
        int doorFrame;
        int expectedOffset;
    };
    // In floor mode the offset is (floor - 1) * step and the position is ignored: floor 10 of 10
    // gives 9 * 50 = 450, and floor 1 gives 0 even with a position at the top. Otherwise the
    // position decides and the floor does not matter.
    const Case cases[] = {
        {false, 1, 0, 100000, 0, 0},   {false, 1, 0, 110000, 11, 455},
        {false, 1, 0, 105000, 5, 227}, {true, 10, 10, 100000, 3, 450},
        {true, 1, 10, 110000, 7, 0},   {false, 1, 0, 100000, 12, 0}, // a frame out of range shows the closed doors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor mode " << c.floorMode << ", position " << c.position);
        ElevatorFixture f;
        f.painter.m_bFloorMode = c.floorMode;
        f.painter.m_nCurFloor = c.floor;
        f.painter.m_nFloorCount = c.floorCount;
        // The step is derived from the floor count, so the count has to be set first.
        f.painter.SetFloorStep();
        f.painter.m_nCarPosition = c.position;
        f.painter.m_nDoorFrame = c.doorFrame;
        const QImage image = f.draw();
        // The test does not calculate the offset itself; DrawElevator() has to bring it up to date
        // from the mode, floor and position.
        EXPECT_EQ(f.painter.m_nCarOffset, c.expectedOffset);
        const QColor door = doorColour(c.doorFrame < 12 ? c.doorFrame : 0);
        // The door starts 26 + 11 pixels in from the shaft's left side. At offset 0 its top is 504
        // below the shaft's top, and 504 + 70 = 574 is the shaft bottom; a larger offset moves it
        // up.
        const int carLeft = ElevatorFixture::kX + 26 + 11;
        const int carTop = ElevatorFixture::kY + 504 - c.expectedOffset;
        // Two opposite corners of the 68 x 70 door must have its colour, and the pixels just above
        // and just to the right must still show the shaft. That fixes both place and size.
        EXPECT_EQ(at(image, carLeft, carTop), door);
        EXPECT_EQ(at(image, carLeft + 67, carTop + 69), door);
        EXPECT_EQ(at(image, carLeft, carTop - 1), kShaftColour);
        EXPECT_EQ(at(image, carLeft + 68, carTop + 30), kShaftColour);
        if (c.expectedOffset == 0) {
            EXPECT_EQ(carTop + 70, ElevatorFixture::kY + 574) << "car bottom on the shaft bottom";
        }
        if (c.expectedOffset == 455) {
            EXPECT_EQ(carTop, ElevatorFixture::kY + 49);
        }
    }
}

TEST(CPicDraw, ACarOutsideItsShaftIsCutAtTheShaftsEdges)
{
    // A position from another device's taller shaft, one below the bottom, a floor beyond the
    // travel: the car and its doors stay inside the shaft's rectangle.
    struct Case {
        const char* name;
        bool floorMode;
        int floor;
        int position;
    };
    // The offsets become 1365, 500 and -68 for the three positions, and 18 * 50 = 900 for floor
    // 19. The travel is 455, so each of them lies beyond one of its ends.
    const Case cases[] = {
        {"far above the top", false, 1, 100000 + 3 * 10000},
        {"just above the top", false, 1, 100000 + 10000 + 1000},
        {"below the bottom", false, 1, 100000 - 1500},
        {"a floor beyond the travel", true, 19, 0},
    };
    const QRect shaft(ElevatorFixture::kX, ElevatorFixture::kY, 124, 583);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElevatorFixture f;
        f.painter.m_bFloorMode = c.floorMode;
        f.painter.m_nCurFloor = c.floor;
        f.painter.m_nFloorCount = 10;
        f.painter.SetFloorStep();
        f.painter.m_nCarPosition = c.position;
        const QImage image = f.draw();
        // The pixels outside are counted and compared once, so a failure reports how many there
        // are instead of one message for each.
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!shaft.contains(x, y) && image.pixelColor(x, y) == doorColour(0))
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

TEST(CPicDraw, DirectionMarkFollowsTheRunningDirectionAndKeepsItForOtherValues)
{
    // Kinds 1 and 3 take the direction the monitor page set from what their monitor pass reads;
    // kind 2 the first extra word. The other source says "up" throughout and is not looked at.
    for (int kind : {3, 1, 2}) {
        SCOPED_TRACE(kind);
        ElevatorFixture f;
        f.painter.m_nDeviceModel = kind;
        f.painter.m_nRunDirectionExt = 1;
        f.extra.FirstWord = 1;
        auto setDirection = [&](int value) {
            if (kind == 2)
                f.extra.FirstWord = value;
            else
                f.painter.m_nRunDirectionExt = value;
        };
        // 5 is no direction, and the source that is not in use says 1. Reading the wrong source
        // would show the up triangle here.
        setDirection(5);
        EXPECT_EQ(markOf(f.draw()), Mark::Square) << "before any direction the mark is the square";
        // 1 is up, 2 is down, and 0 and 3 clear the mark to the square; 5 and -1 keep what was
        // there. Each of these two follows a different mark, so a fixed fallback would fail one of
        // them.
        const std::pair<int, Mark> steps[] = {{1, Mark::Up},     {5, Mark::Up},   {2, Mark::Down},  {-1, Mark::Down},
                                              {0, Mark::Square}, {2, Mark::Down}, {3, Mark::Square}};
        for (const auto& [value, mark] : steps) {
            // One fixture goes through all the steps, because keeping a mark depends on what the
            // draw before it showed.
            setDirection(value);
            EXPECT_EQ(markOf(f.draw()), mark) << "direction " << value;
        }
    }
}

TEST(CPicDraw, FloorTextByKindAndAnUnknownKindKeepsTheMark)
{
    struct Case {
        int kind;
        int floor;
        QString expectedText;
        bool textDrawn;
    };
    // Kinds 1 and 2 take the text from the table, so floor 12 shows entry 11, while kind 3 shows
    // the number 7 itself. Floor 57 would need index 56, one past the end, and floor 0 would need
    // index -1.
    const Case cases[] = {
        {1, 1, QStringLiteral("B1"), true}, {2, 12, QStringLiteral("11"), true},
        {3, 7, QStringLiteral("7"), true},  {1, 57, QString(), false}, // outside the floor table: no text
        {2, 0, QString(), false},           {0, 7, QString(), false},
        {4, 7, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", floor " << c.floor);
        ElevatorFixture f;
        // Both direction sources say "down", so each known kind has to show the down triangle
        // whichever source it reads. An unknown kind reads neither and stays at the initial
        // square.
        f.painter.m_nRunDirectionExt = 2;
        f.extra.FirstWord = 2;
        f.painter.m_nDeviceModel = c.kind;
        f.painter.m_nCurFloor = c.floor;
        const QImage image = f.draw();
        EXPECT_EQ(f.painter.m_strFloorText, c.expectedText);
        EXPECT_EQ(countPixels(image, ElevatorFixture::floorTextBox(), isReddish) > 0, c.textDrawn);
        const Mark expected = (c.kind == 0 || c.kind == 4) ? Mark::Square : Mark::Down;
        EXPECT_EQ(markOf(image), expected) << "an unknown kind keeps the previous mark";
    }
}

TEST(CPicDraw, KindTwoWithoutExtraWordsKeepsTheDirection)
{
    ElevatorFixture f;
    f.painter.m_nDeviceModel = 2;
    f.painter.m_pRealTimeExtra = nullptr;
    // This is the remembered direction. Without the extra words there is nothing to replace it, so
    // the mark must show up, and the null pointer must not be followed.
    f.painter.m_nRunDirection = 1;
    EXPECT_EQ(markOf(f.draw()), Mark::Up);
}

// ---- skin painter: the waveform grid ------------------------------------------------------

TEST(CPicDraw, WaveGridHasDottedLinesEvery50AndSolidLinesEvery100Pixels)
{
    CPicDraw painter;
    const QColor background(0, 0, 90);
    painter.m_bmpWaveBk = blankImage(700, 500, background);
    const int x = 233;
    const int y = 50;
    QImage image = blankImage(1000, 600);
    {
        QPainter p(&image);
        EXPECT_TRUE(painter.DrawWaveGrid(p, x, y, 700, 500));
    }
    const QColor dotted(35, 35, 35);
    const QColor solid(50, 50, 50);
    const auto isLine = [&](const QColor& c) { return c == dotted || c == solid; };

    // Rows with a line, read along a stretch between two vertical lines.
    std::set<int> lineRows;
    std::set<int> solidRows;
    for (int row = 0; row < 500; ++row) {
        // The first vertical line is at column 49, so columns 2 to 45 cross none, and a line
        // colour found here belongs to a horizontal line.
        const QRect stretch(x + 2, y + row, 44, 1);
        if (countPixels(image, stretch, isLine) > 0)
            lineRows.insert(row);
        // One line pixel is enough for a line, but a solid one has to fill all 44 pixels of the
        // stretch. A dotted line fails this because of its gaps.
        if (countPixels(image, stretch, [&](const QColor& c) { return c == solid; }) == 44)
            solidRows.insert(row);
    }
    // Lines lie at 50 * k - 1, so the first is row 49 and not row 50. The tenth would be row 499,
    // the last one of the rectangle, and is not drawn.
    EXPECT_EQ(lineRows, (std::set<int>{49, 99, 149, 199, 249, 299, 349, 399, 449}));
    EXPECT_EQ(solidRows, (std::set<int>{99, 199, 299, 399}));

    std::set<int> lineColumns;
    std::set<int> solidColumns;
    for (int column = 0; column < 700; ++column) {
        // The same reading turned by a right angle: rows 2 to 45 lie above the first horizontal
        // line at row 49.
        const QRect stretch(x + column, y + 2, 1, 44);
        if (countPixels(image, stretch, isLine) > 0)
            lineColumns.insert(column);
        if (countPixels(image, stretch, [&](const QColor& c) { return c == solid; }) == 44)
            solidColumns.insert(column);
    }
    std::set<int> expectedColumns;
    // A width of 700 gives the columns 49 to 649. A fourteenth line would fall on 699, the right
    // edge, and is left out as in the rows.
    for (int k = 1; k <= 13; ++k)
        expectedColumns.insert(50 * k - 1);
    EXPECT_EQ(lineColumns, expectedColumns);
    EXPECT_EQ(solidColumns, (std::set<int>{99, 199, 299, 399, 499, 599}));

    // The dotted lines leave gaps; the background shows in them and outside the lines.
    const QRect dottedRow(x + 2, y + 49, 44, 1);
    // Of the 44 pixels more than 10 must be background and more than 10 line. That proves the gaps
    // without fixing the exact dot pattern.
    EXPECT_GT(countPixels(image, dottedRow, [&](const QColor& c) { return c == background; }), 10);
    EXPECT_GT(countPixels(image, dottedRow, [&](const QColor& c) { return c == dotted; }), 10);
    EXPECT_EQ(at(image, x + 10, y + 10), background);
    // The lines end where the rectangle ends; the background is copied unscaled.
    EXPECT_EQ(at(image, x + 700, y + 99), kUntouched);
    // Row 99 holds a solid line. It must reach column 699, the last inside the rectangle, and must
    // not spill over to 700 or to the pixel left of the origin.
    EXPECT_EQ(at(image, x + 699, y + 99), solid);
    EXPECT_EQ(at(image, x - 1, y + 99), kUntouched);
    testsupport::SaveScreenshot(QStringLiteral("wave_grid.png"), image);
}
