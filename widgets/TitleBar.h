#pragma once
// The program's own caption bar, painted by the windows that have no system frame: three black
// rows, a grey band that darkens row by row, a black frame around the rest of the window and an
// optional white title. The main window adds a minimise and a close image at the right end; the
// window itself decides what a click on them does (HitTestTitleBar tells where a point lies).
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// The sizes the band is computed from: the system's sizing-frame height and caption height.
struct TitleBarMetrics {
    int frameHeight = 4;
    int captionHeight = 23;

    // The first row below the grey band.
    int bandEnd() const { return frameHeight + captionHeight - 1; }
    // Where the client area starts inside the window: below the band, inside the frame strips.
    QMargins clientMargins() const { return {frameHeight + 1, bandEnd(), frameHeight + 1, frameHeight + 1}; }
};

inline constexpr TitleBarMetrics kTitleBarMetrics{};

// Title rectangles in window coordinates: the dialogs' and the main window's.
inline const QRect kDialogTitleRect{QPoint(35, 7), QPoint(249, 29)};
inline const QRect kMainWindowTitleRect{QPoint(15, 7), QPoint(659, 29)};

// The main window's two caption images (21 x 21 pixels each).
struct TitleBarImages {
    QImage minimise;
    QImage close;
};

// Where the images sit: close at (W - 26, 5), minimise 46 pixels to its left.
QRect TitleBarCloseRect(QSize window);
QRect TitleBarMinimiseRect(QSize window);

// Paints the caption bar and frame of a window of size `window` on `painter`, whose origin is the
// window's top-left corner. An empty title draws no text; `images` null draws no images.
void DrawTitleBar(QPainter& painter, QSize window, const QString& title, const QRect& titleRect,
                  const TitleBarImages* images = nullptr, const TitleBarMetrics& metrics = kTitleBarMetrics);

enum class TitleBarHit { None, Drag, Minimise, Close };

// What a point (window coordinates) hits: the images when `withImages`, else the band drags.
TitleBarHit HitTestTitleBar(QPoint point, QSize window, bool withImages,
                            const TitleBarMetrics& metrics = kTitleBarMetrics);

// The caption images from the picture folder ("Minimise.png", "Close.png").
TitleBarImages LoadTitleBarImages(const QString& pictureFolder);
