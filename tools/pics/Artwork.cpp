/*
 * Draws each picture with QPainter onto a new QImage of fixed size and hands it back; no image is
 * loaded and nothing is written to disk. The public functions share a few colours and helpers.
 * Painting runs from back to front, so the order of the calls decides what covers what, and the
 * helpers do not restore the pen, brush or render hints they set. Coordinates are absolute pixels,
 * so changing a canvas size means changing the numbers drawn on it.
 */
#include "Artwork.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

const QColor kNavy(11, 31, 58);
const QColor kSteelBlue(29, 78, 122);
const QColor kAccent(52, 180, 228);

// The fill is needed because a new QImage holds undefined pixels. RGB32 has no alpha, so
// translucent colours blend into what is already there.
QImage canvas(int width, int height, const QColor& fill = Qt::black)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The size is in pixels, not points, so the text keeps its proportion to the picture at any screen
// resolution. The second family stands in if the first is missing.
QFont brandFont(int pixelSize, int weight = QFont::Bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// The product's emblem: a rounded square with an up and a down arrow, as on a landing panel.
void drawEmblem(QPainter& p, const QRectF& box, const QColor& body, const QColor& arrows)
{
    // The pen stays off after this, and drawText paints with the pen, so a caller must set one
    // before writing text.
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(box, box.width() * 0.2, box.width() * 0.2);
    const double cx = box.center().x();
    const double w = box.width() * 0.26;
    // With the login picture's box (48, 112, 56, 56) cx is 76 and mid 140: the up arrow runs from
    // 120.96 to 138, the down arrow from 142 to 159.04, leaving a 4 pixel gap that does not scale
    // with the box.
    const double top = box.top() + box.height() * 0.16;
    const double mid = box.center().y();
    const double bottom = box.bottom() - box.height() * 0.16;
    p.setBrush(arrows);
    QPolygonF up;
    up << QPointF(cx, top) << QPointF(cx + w, mid - 2) << QPointF(cx - w, mid - 2);
    QPolygonF down;
    down << QPointF(cx - w, mid + 2) << QPointF(cx + w, mid + 2) << QPointF(cx, bottom);
    p.drawPolygon(up);
    p.drawPolygon(down);
}

// Both title strips start from this same base, so their shading matches where the two halves meet.
void drawTitleStripBase(QPainter& p, int width)
{
    QLinearGradient band(0, 0, 0, 50);
    band.setColorAt(0.0, QColor(33, 66, 102));
    band.setColorAt(0.55, QColor(17, 40, 67));
    band.setColorAt(1.0, QColor(9, 24, 42));
    p.fillRect(QRect(0, 0, width, 50), band);
    p.fillRect(QRect(0, 0, width, 1), QColor(70, 110, 150));
}

// The title bar's window buttons: a rounded face on the bar's colour, antialiased, with the
// button's mark drawn over it by the same painter.
QImage windowButtonImage() { return canvas(21, 21, QColor(40, 40, 40)); }

void drawWindowButtonFace(QPainter& p, const QColor& rim, const QColor& face)
{
    // The half-pixel offset below centres the one-pixel rim on pixel middles, so its straight
    // edges stay sharp and it reaches pixels 0 to 20 of the 21-pixel image.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(rim);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, 20, 20), 3, 3);
}

} // namespace

QImage LoginPicture()
{
    QImage image = canvas(700, 420);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 420);
    sky.setColorAt(0.0, kNavy);
    sky.setColorAt(1.0, kSteelBlue);
    p.fillRect(image.rect(), sky);

    QRadialGradient glow(520, 150, 320);
    glow.setColorAt(0.0, QColor(90, 170, 230, 90));
    glow.setColorAt(1.0, QColor(90, 170, 230, 0));
    p.fillRect(image.rect(), glow);

    // A tower with its lift shaft lit from inside.
    const QRectF tower(470, 70, 150, 350);
    QLinearGradient facade(tower.left(), 0, tower.right(), 0);
    facade.setColorAt(0.0, QColor(20, 44, 72));
    facade.setColorAt(1.0, QColor(34, 66, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(facade);
    p.drawRect(tower);
    p.setBrush(QColor(26, 54, 86));
    p.drawRect(QRectF(640, 150, 60, 270));
    p.drawRect(QRectF(400, 190, 60, 230));
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 5; ++col) {
            // The middle column, x 536 to 552, is left out because the shaft from 532 to 558 is
            // drawn there.
            if (col == 2)
                continue;
            // A fixed pattern rather than chance, so every run lights the same windows. Row 0,
            // column 0 gives 0 and is dark; row 0, column 1 gives 3 and is lit. Each row has one
            // dark place, but in rows 2, 7 and 12 it falls in the skipped column.
            const bool lit = ((row * 7 + col * 3) % 5) != 0;
            p.setBrush(lit ? QColor(250, 214, 140, 200) : QColor(40, 70, 104));
            p.drawRect(QRectF(480 + col * 28, 84 + row * 20, 16, 10));
        }
    }
    const QRectF shaft(532, 76, 26, 344);
    p.setBrush(QColor(120, 200, 240, 60));
    p.drawRect(shaft);
    p.setPen(QPen(QColor(150, 215, 245, 140), 1));
    p.drawLine(QPointF(shaft.center().x(), shaft.top()), QPointF(shaft.center().x(), 196));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 250, 255));
    p.drawRect(QRectF(534, 196, 22, 28));
    p.setBrush(QColor(120, 200, 240, 160));
    p.drawRect(QRectF(544, 196, 2, 28));

    // The name and what the tool is.
    drawEmblem(p, QRectF(48, 112, 56, 56), kAccent, Qt::white);
    p.setPen(Qt::white);
    p.setFont(brandFont(64));
    p.drawText(QRectF(118, 96, 300, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VURN"));
    p.fillRect(QRectF(50, 188, 330, 3), kAccent);
    p.setPen(QColor(210, 230, 245));
    p.setFont(brandFont(20, QFont::Normal));
    p.drawText(QRectF(50, 200, 400, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Elevator Controller Service Tool"));
    p.setPen(QColor(150, 185, 215));
    p.setFont(brandFont(14, QFont::Normal));
    p.drawText(QRectF(50, 232, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("for ZUNT integrated controllers"));
    p.setFont(brandFont(12, QFont::Normal));
    p.drawText(QRectF(50, 380, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 1.11"));
    return image;
}

QImage MainBackground()
{
    QImage image = canvas(1000, 624);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(0, 0, 1000, 624);
    wash.setColorAt(0.0, QColor(236, 241, 246));
    wash.setColorAt(1.0, QColor(210, 221, 232));
    p.fillRect(image.rect(), wash);

    // Fine diagonal lines, as on brushed steel.
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // Each line rises 624 pixels over the full height, at 45 degrees. Starting at -624 puts the
    // first one through the top left corner; starting at 0 would leave the left triangle bare.
    for (int x = -624; x < 1000; x += 9)
        p.drawLine(x, 624, x + 624, 0);

    // A faint emblem and name in the lower right.
    drawEmblem(p, QRectF(560, 412, 100, 100), QColor(185, 200, 216), QColor(222, 231, 240));
    p.setPen(QColor(188, 203, 219));
    p.setFont(brandFont(100));
    p.drawText(QRectF(676, 392, 320, 140), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VURN"));
    return image;
}

QImage TitleStripLeft()
{
    QImage image = canvas(250, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawTitleStripBase(p, 250);
    // The accent line starts here and fades out along the right half.
    p.fillRect(QRect(14, 47, 236, 2), QColor(52, 180, 228, 200));
    drawEmblem(p, QRectF(14, 10, 30, 30), kAccent, Qt::white);
    p.setPen(Qt::white);
    p.setFont(brandFont(26));
    p.drawText(QRectF(54, 5, 120, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VURN"));
    p.setPen(QColor(150, 190, 225));
    p.setFont(brandFont(11, QFont::Normal));
    p.drawText(QRectF(134, 5, 116, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Service Tool"));
    return image;
}

QImage TitleStripRight()
{
    QImage image = canvas(750, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawTitleStripBase(p, 750);
    // An accent line along the bottom that fades out towards the right end.
    QLinearGradient line(0, 0, 750, 0);
    // Alpha 200 equals the solid line in TitleStripLeft at the same height, so the two meet
    // without a step.
    line.setColorAt(0.0, QColor(52, 180, 228, 200));
    line.setColorAt(1.0, QColor(52, 180, 228, 0));
    p.fillRect(QRect(0, 47, 750, 2), line);
    // Light chevrons at the right end.
    p.setPen(QPen(QColor(255, 255, 255, 22), 6));
    for (int i = 0; i < 6; ++i) {
        const int x = 560 + i * 30;
        p.drawLine(x, 50, x + 25, 0);
    }
    return image;
}

QImage Shaft()
{
    QImage image = canvas(124, 583, QColor(200, 206, 214));
    QPainter p(&image);
    // Panel edge.
    p.setPen(QColor(150, 158, 168));
    // drawRect with a one-pixel pen covers one pixel more than the width and height given, so 123
    // by 582 outlines the whole 124 by 583 image.
    p.drawRect(0, 0, 123, 582);
    p.setPen(QColor(232, 236, 240));
    p.drawLine(1, 1, 122, 1);
    p.drawLine(1, 1, 1, 581);

    // The indicator: a box for the direction mark and a box for the floor text.
    const auto indicatorBox = [&p](const QRect& box) {
        // The larger rectangle goes first; what the box leaves uncovered is a 2 pixel frame. The
        // left box, pixels 11 to 37, gets a frame from 9 to 39.
        p.fillRect(box.adjusted(-2, -2, 2, 2), QColor(120, 128, 138));
        p.fillRect(box, QColor(12, 12, 14));
    };
    indicatorBox(QRect(11, 11, 27, 27));
    indicatorBox(QRect(62, 11, 30, 27));

    // The shaft: walls, guide rails and a mark at every landing.
    const QRect shaft(QPoint(26, 46), QPoint(115, 573));
    // The two-corner QRect includes both corners: 90 by 528 pixels, x 26 to 115 and y 46 to 573.
    // The walls below sit directly outside those edges, at x 24 to 25 and 116 to 117, so moving
    // the shaft means moving them too.
    QLinearGradient inside(shaft.left(), 0, shaft.right(), 0);
    inside.setColorAt(0.0, QColor(30, 34, 39));
    inside.setColorAt(0.5, QColor(52, 58, 65));
    inside.setColorAt(1.0, QColor(30, 34, 39));
    p.fillRect(shaft, inside);
    p.fillRect(QRect(24, 44, 2, 532), QColor(90, 96, 104));
    p.fillRect(QRect(116, 44, 2, 532), QColor(90, 96, 104));
    p.fillRect(QRect(24, 44, 94, 2), QColor(90, 96, 104));
    p.fillRect(QRect(24, 574, 94, 2), QColor(90, 96, 104));
    p.fillRect(QRect(31, 46, 3, 528), QColor(120, 128, 138));
    p.fillRect(QRect(108, 46, 3, 528), QColor(120, 128, 138));
    // Marks stand at y 504, 451 and so on up to 80, nine in all; the next, 27, would lie above the
    // shaft.
    for (int y = 574 - 70; y > 46; y -= 53) {
        p.fillRect(QRect(26, y, 6, 2), QColor(170, 150, 60));
        p.fillRect(QRect(110, y, 6, 2), QColor(170, 150, 60));
    }
    // Buffers in the pit, under the car's lowest place.
    p.fillRect(QRect(52, 566, 8, 8), QColor(180, 150, 40));
    p.fillRect(QRect(82, 566, 8, 8), QColor(180, 150, 40));
    return image;
}

QImage CarDoor(int frame)
{
    // A frame outside 0 to 11 is drawn as the nearest end, so the panels cannot leave the doorway
    // altogether.
    frame = std::clamp(frame, 0, 11);
    QImage image = canvas(68, 70, QColor(74, 82, 92));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Car body with its header and a lit indicator.
    p.fillRect(QRect(0, 0, 68, 9), QColor(92, 101, 112));
    p.fillRect(QRect(0, 0, 68, 1), QColor(140, 150, 160));
    p.fillRect(QRect(30, 3, 8, 3), QColor(120, 220, 250));

    // The doorway: the lit inside of the car, with a handrail.
    const QRect doorway(QPoint(6, 10), QPoint(61, 66));
    QLinearGradient light(0, doorway.top(), 0, doorway.bottom());
    light.setColorAt(0.0, QColor(255, 246, 220));
    light.setColorAt(1.0, QColor(228, 208, 168));
    p.fillRect(doorway, light);
    p.fillRect(QRect(8, 44, 52, 2), QColor(170, 150, 110));
    p.fillRect(QRect(6, 63, 56, 4), QColor(196, 176, 140));

    // Two panels sliding apart; each keeps 2 pixels in sight when fully open.
    const int travel = (26 * frame + 5) / 11;
    const auto panel = [&p, &doorway](const QRect& r) {
        const QRect shown = r.intersected(doorway);
        if (shown.isEmpty())
            return;
        // The shading is laid over the panel's full width, not its visible part, so it slides with
        // the panel instead of being squeezed.
        QLinearGradient steel(r.left(), 0, r.right(), 0);
        steel.setColorAt(0.0, QColor(154, 163, 173));
        steel.setColorAt(0.5, QColor(217, 222, 227));
        steel.setColorAt(1.0, QColor(160, 168, 178));
        p.fillRect(shown, steel);
        p.setPen(QColor(96, 104, 114));
        p.drawRect(shown.adjusted(0, 0, -1, -1));
    };
    // travel rounds 26 * frame / 11 to the nearest pixel: 0 for frame 0, 14 for frame 6, 26 for
    // frame 11. Closed, the panels cover x 6 to 33 and 34 to 61; fully open, 6 to 7 and 60 to 61
    // remain.
    panel(QRect(doorway.left() - travel, doorway.top(), 28, doorway.height()));
    panel(QRect(doorway.left() + 28 + travel, doorway.top(), 28, doorway.height()));

    // Sill.
    p.fillRect(QRect(0, 67, 68, 3), QColor(47, 53, 59));
    return image;
}

QImage WaveBackground()
{
    QImage image = canvas(700, 500);
    QPainter p(&image);
    QLinearGradient screen(0, 0, 0, 500);
    screen.setColorAt(0.0, QColor(8, 12, 16));
    screen.setColorAt(1.0, QColor(0, 0, 0));
    p.fillRect(image.rect(), screen);
    return image;
}

QImage MinimiseImage()
{
    QImage image = windowButtonImage();
    QPainter p(&image);
    drawWindowButtonFace(p, QColor(110, 118, 126), QColor(58, 64, 72));
    // Nine pixels wide from x 6, so 6 pixels stay free on either side.
    p.fillRect(QRect(6, 13, 9, 2), Qt::white);
    return image;
}

QImage CloseImage()
{
    QImage image = windowButtonImage();
    QPainter p(&image);
    drawWindowButtonFace(p, QColor(210, 110, 110), QColor(176, 48, 48));
    // The antialiasing that drawWindowButtonFace switched on smooths these diagonals too. Both
    // cross at 10.5, the centre of the face.
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 6.5), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 6.5), QPointF(6.5, 14.5));
    return image;
}

} // namespace artwork
