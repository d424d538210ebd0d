#include "CPicDraw.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

#include "widgets/UiText.h"
#include "platform/MessageBoxService.h"
#include "records/DeviceModels.h"

namespace {

const char* const kPictureFiles[CPicDraw::kPictures] = {"LoadPic.jpg", "MostBk.jpg", "TitlBk_1.jpg", "TitlBk_2.jpg"};

QString doorFile(int frame) { return QStringLiteral("CarDoor%1.png").arg(frame, 2, 10, QLatin1Char('0')); }

// Truncates toward zero into the int range.
int truncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

CPicDraw::CPicDraw() { InitLayout(); }

CPicDraw::~CPicDraw() = default;

void CPicDraw::InitLayout() { m_nShaftLeft = 26; }

bool CPicDraw::LoadResources(const QString& folder)
{
    const QDir dir(folder);
    QStringList missing;
    for (int frame = 0; frame < kDoorFrames; ++frame) {
        if (!m_bmpDoor[static_cast<std::size_t>(frame)].load(dir.filePath(doorFile(frame))))
            missing << doorFile(frame);
    }
    if (!m_bmpWaveBk.load(dir.filePath(QStringLiteral("WaveBk.png"))))
        missing << QStringLiteral("WaveBk.png");
    if (!m_bmpShaft.load(dir.filePath(QStringLiteral("Shaft.png"))))
        missing << QStringLiteral("Shaft.png");
    // One message for all the bitmaps: they are installed together, and go missing together.
    if (!missing.isEmpty())
        ReportLoadFailure(dir.filePath(missing.join(QStringLiteral(", "))));
    LoadPictures(folder);
    return true;
}

void CPicDraw::LoadPictures(const QString& folder)
{
    const QDir dir(folder);
    for (int slot = 0; slot < kPictures; ++slot) {
        const QString path = dir.filePath(QString::fromLatin1(kPictureFiles[slot]));
        if (!LoadPicture(slot, path))
            ReportLoadFailure(path);
    }
}

bool CPicDraw::LoadPicture(int slot, const QString& path)
{
    if (slot < 0 || slot >= kPictures)
        return false;
    QImage& picture = m_pPictures[static_cast<std::size_t>(slot)];
    picture = QImage();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        const QString base = dot > slash ? path.left(dot) : path;
        file.setFileName(base + QStringLiteral(".jpeg"));
        if (!file.open(QIODevice::ReadOnly))
            return false;
    }
    const qint64 length = file.size();
    const QByteArray bytes = file.readAll();
    if (bytes.size() < length || bytes.isEmpty())
        return false;
    QImage decoded;
    if (!decoded.loadFromData(bytes))
        return false;
    picture = decoded;
    return true;
}

void CPicDraw::ReportLoadFailure(const QString& path) const
{
    // Pictures load before the UI texts exist; until then the message names the file.
    const bool textsLoaded = m_pSoftLanguage != nullptr && !m_pSoftLanguage->empty();
    const QString text =
        textsLoaded ? QtUiText(m_pSoftLanguage, kUiPictureNotLoaded)
                    : QStringLiteral("A picture file could not be loaded: %1").arg(QDir::toNativeSeparators(path));
    platform::messageBoxes().show({text.toStdString(), platform::MsgCaption::None, platform::MsgButtons::Ok, nullptr});
}

void CPicDraw::DrawPicture(QPainter& painter, int x, int y, int cx, int cy, int which)
{
    if (which < 1 || which > kPictures)
        return;
    const QImage& picture = m_pPictures[static_cast<std::size_t>(which - 1)];
    if (picture.isNull())
        return;
    painter.drawImage(QRect(x, y, cx, cy), picture);
}

void CPicDraw::GetPictureSize(const QPaintDevice& device, int& cx, int& cy) const
{
    const QImage& picture = m_pPictures[0];
    if (picture.isNull()) {
        cx = kDefaultPictureWidth;
        cy = kDefaultPictureHeight;
        return;
    }
    // The picture's own resolution, 96 dots per inch when it gives none, to the device's.
    const double pictureDpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96.0;
    const double pictureDpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : 96.0;
    cx = static_cast<int>(std::lround(picture.width() * device.logicalDpiX() / pictureDpiX));
    cy = static_cast<int>(std::lround(picture.height() * device.logicalDpiY() / pictureDpiY));
}

void CPicDraw::SelectBitmaps(const QPaintDevice&)
{
    for (int frame = 0; frame < kDoorFrames; ++frame)
        m_dcDoor[static_cast<std::size_t>(frame)] = QPixmap::fromImage(m_bmpDoor[static_cast<std::size_t>(frame)]);
    m_dcShaft = QPixmap::fromImage(m_bmpShaft);
}

void CPicDraw::SetFloorStep()
{
    // One floor or none has no step: the car stays at the bottom.
    if (m_nFloorCount <= 1) {
        m_nFloorStep = 0;
        return;
    }
    const float step = static_cast<float>(455.0 / (m_nFloorCount - 1));
    m_nFloorStep = truncateToInt(step);
}

void CPicDraw::CalcCarOffset()
{
    // A shaft without height (fewer than two floors) keeps the car at the bottom.
    if (m_nShaftHeight == 0) {
        m_nCarOffset = 0;
        return;
    }
    const float q = static_cast<float>((static_cast<double>(m_nCarPosition) - 100000.0) / m_nShaftHeight);
    m_nCarOffset = truncateToInt(static_cast<double>(q) * 455.0);
}

const QPixmap* CPicDraw::PreparedDoor(int frame) const
{
    const QPixmap& pixmap = m_dcDoor[static_cast<std::size_t>(frame)];
    return pixmap.isNull() ? nullptr : &pixmap;
}

bool CPicDraw::DrawElevator(QPainter& painter, int x, int y, int cx, int cy)
{
    painter.save();
    // 1. The shaft, unscaled.
    const QRect shaftSource(0, 0, cx, cy);
    if (!m_dcShaft.isNull())
        painter.drawPixmap(QPoint(x, y), m_dcShaft, shaftSource);
    else
        painter.drawImage(QPoint(x, y), m_bmpShaft, shaftSource);

    // 2. Where the car is.
    if (m_bFloorMode) {
        const long long offset = static_cast<long long>(m_nCurFloor - 1LL) * m_nFloorStep;
        m_nCarOffset = static_cast<int>(std::clamp<long long>(offset, INT_MIN, INT_MAX));
    } else {
        CalcCarOffset();
    }

    // 3. The car with its door frame; a frame number out of range shows the closed doors. A
    // position beyond this shaft (one kept from another device's taller shaft until the first
    // pass, or a floor beyond the travel) is cut at the shaft's edges; the text and the mark lie inside it too.
    painter.setClipRect(QRect(x, y, cx, cy), Qt::IntersectClip);
    const int frame = (m_nDoorFrame >= 0 && m_nDoorFrame < kDoorFrames) ? m_nDoorFrame : 0;
    const long long carTop = static_cast<long long>(y) + 504 - m_nCarOffset;
    const QPoint carAt(x + m_nShaftLeft + 11,
                       static_cast<int>(std::clamp<long long>(carTop, INT_MIN / 2, INT_MAX / 2)));
    const QRect doorSource(0, 0, 68, 70);
    if (const QPixmap* door = PreparedDoor(frame))
        painter.drawPixmap(carAt, *door, doorSource);
    else
        painter.drawImage(carAt, m_bmpDoor[static_cast<std::size_t>(frame)], doorSource);

    // 4, 5. Floor text and direction, by the kind the device was found as.
    painter.setPen(QColor(255, 0, 0));
    const QRect floorTextRect(QPoint(x + 67, y + 18), QPoint(x + 86, y + 31));
    bool drawText = false;
    const bool foundKind = models::IsFamilyHead(m_nDeviceModel);
    if (foundKind && models::UsesRegisterProtocol(m_nDeviceModel)) {
        // A floor outside the table shows no text.
        const bool inTable =
            m_pFloors != nullptr && m_nCurFloor >= 1 && static_cast<std::size_t>(m_nCurFloor) <= m_pFloors->size();
        m_strFloorText = inTable
                             ? QString::fromStdString((*m_pFloors)[static_cast<std::size_t>(m_nCurFloor - 1)].FloorText)
                             : QString();
        drawText = true;
        // Kind 1 reads no extra words: its direction comes with its monitor rows, and the
        // monitor page hands it over as it does kind 3's.
        if (models::InZunt0408Family(m_nDeviceModel))
            m_nRunDirection = m_nRunDirectionExt;
        else if (m_pRealTimeExtra != nullptr)
            m_nRunDirection = m_pRealTimeExtra->FirstWord;
    } else if (foundKind && models::UsesExtendedProtocol(m_nDeviceModel)) {
        m_strFloorText = QString::number(m_nCurFloor);
        drawText = true;
        m_nRunDirection = m_nRunDirectionExt;
    }
    if (drawText)
        painter.drawText(floorTextRect, Qt::AlignHCenter | Qt::AlignTop, m_strFloorText);

    // 6, 7. The direction mark's corners.
    switch (m_nRunDirection) {
    case 0:
    case 3:
        m_ptDirection = {QPoint(15, 15), QPoint(33, 15), QPoint(33, 32), QPoint(15, 33)};
        m_nDirPointCount = 4;
        break;
    case 2:
        m_ptDirection = {QPoint(15, 15), QPoint(33, 15), QPoint(24, 32), QPoint()};
        m_nDirPointCount = 3;
        break;
    case 1:
        m_ptDirection = {QPoint(15, 32), QPoint(33, 32), QPoint(24, 15), QPoint()};
        m_nDirPointCount = 3;
        break;
    default:
        break;
    }

    // 8. Fill it.
    QPolygon mark;
    for (int i = 0; i < m_nDirPointCount; ++i)
        mark << m_ptDirection[static_cast<std::size_t>(i)] + QPoint(x, y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPolygon(mark, Qt::WindingFill);
    painter.restore();
    return true;
}

bool CPicDraw::DrawWaveGrid(QPainter& painter, int x, int y, int cx, int cy)
{
    painter.save();
    painter.drawImage(QPoint(x, y), m_bmpWaveBk, QRect(0, 0, cx, cy));
    painter.setRenderHint(QPainter::Antialiasing, false);

    const auto drawGrid = [&](const QPen& pen, int spacing) {
        painter.setPen(pen);
        // Lines run from x to x + cx: a flat-capped cosmetic line leaves its end point out.
        const int rows = std::max(1, cy / spacing - 1);
        for (int k = 1; k <= rows; ++k) {
            const int lineY = y + spacing * k - 1;
            painter.drawLine(x, lineY, x + cx, lineY);
        }
        const int columns = std::max(1, cx / spacing - 1);
        for (int k = 1; k <= columns; ++k) {
            const int lineX = x + spacing * k - 1;
            painter.drawLine(lineX, y, lineX, y + cy);
        }
    };

    QPen dotted(QColor(35, 35, 35), 1);
    dotted.setCosmetic(true);
    dotted.setDashPattern({3.0, 3.0});
    dotted.setCapStyle(Qt::FlatCap);
    drawGrid(dotted, 50);

    QPen solid(QColor(50, 50, 50), 1, Qt::SolidLine, Qt::FlatCap);
    solid.setCosmetic(true);
    drawGrid(solid, 100);
    painter.restore();
    return true;
}
