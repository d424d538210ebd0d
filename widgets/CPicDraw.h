#pragma once
// The program's skin painter: holds the pictures (the login picture, the main window's
// background and the two halves of its title strip, loaded from JPEG files) and the monitor's
// and waveform plot's bitmaps, and draws them: the shaft with the car, its doors, the floor
// text and the direction mark, and the plot background with its grid. The monitor page keeps
// its car, floor and door state in the public fields; the main window hands over the device
// data (kind, floor table, shaft height, extra monitor words, UI texts).
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <array>
#include <string>
#include <vector>

#include "widgets/PictureFolder.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"

class QPainter;
class QPaintDevice;

class CPicDraw {
public:
    static constexpr int kDoorFrames = 12;
    static constexpr int kPictures = 4;
    static constexpr int kCarTravel = 455; // pixels the car travels inside the shaft

    CPicDraw();
    ~CPicDraw();
    CPicDraw(const CPicDraw&) = delete;
    CPicDraw& operator=(const CPicDraw&) = delete;

    // Loads the bitmaps and then the four pictures from `folder`. Always true; what does not
    // load is reported and stays empty.
    bool LoadResources(const QString& folder = PictureFolder());
    void LoadPictures(const QString& folder = PictureFolder());
    // One picture file into slot 0..3; tries the extension ".jpeg" when the file cannot be opened.
    bool LoadPicture(int slot, const QString& path);

    // Picture `which` (1..4) stretched into (x, y, cx, cy); other values and empty slots draw nothing.
    void DrawPicture(QPainter& painter, int x, int y, int cx, int cy, int which);
    // Natural size of picture 1 on `device`; a default size when it has not loaded.
    void GetPictureSize(const QPaintDevice& device, int& cx, int& cy) const;
    static constexpr int kDefaultPictureWidth = 600;
    static constexpr int kDefaultPictureHeight = 360;

    // Prepares the shaft and door bitmaps for drawing on `device` (the monitor's off-screen image).
    void SelectBitmaps(const QPaintDevice& device);
    void SetFloorStep();
    void CalcCarOffset();
    bool DrawElevator(QPainter& painter, int x, int y, int cx, int cy);
    bool DrawWaveGrid(QPainter& painter, int x, int y, int cx, int cy);

    // Fields, as the monitor page and the main window write them.
    bool m_bFloorMode = false;
    int m_nDoorState = 0;
    // The running direction as the monitor page reads it from a kind's monitor pass (kind 1's
    // monitor rows, kind 3's status items); kind 2 and its 40-floor variant give theirs in the
    // first extra monitor word.
    int m_nRunDirectionExt = 0;
    int m_nShaftLeft = 0;
    int m_nCarOffset = 0;
    int m_nDoorFrame = 0;
    int m_nFloorCount = 0;
    int m_nCurFloor = 1;
    int m_nCarPosition = 0;
    int m_nShaftHeight = 0;
    int m_nRunDirection = 0;
    QString m_strFloorText;
    int m_nDeviceModel = 0;
    int m_nFloorStep = 0;
    // Corners of the direction mark, relative to the shaft picture's top-left corner; the
    // stopped square until the first draw decides otherwise.
    std::array<QPoint, 4> m_ptDirection{QPoint(15, 15), QPoint(33, 15), QPoint(33, 32), QPoint(15, 33)};
    int m_nDirPointCount = 4;
    const strRealTimeExtra* m_pRealTimeExtra = nullptr;
    const std::vector<strFloorRec>* m_pFloors = nullptr;
    const UiTextTable* m_pSoftLanguage = nullptr;

    // The bitmaps and pictures; public so that a monitor or a test may supply its own.
    std::array<QImage, kDoorFrames> m_bmpDoor;
    QImage m_bmpShaft;
    QImage m_bmpWaveBk;
    std::array<QImage, kPictures> m_pPictures;

private:
    void InitLayout();
    void ReportLoadFailure(const QString& path) const;
    const QPixmap* PreparedDoor(int frame) const;

    std::array<QPixmap, kDoorFrames> m_dcDoor;
    QPixmap m_dcShaft;
};
