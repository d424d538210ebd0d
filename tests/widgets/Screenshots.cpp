/*
 * Writes images as PNG files into VURN_SCREENSHOT_DIR, creating the folder first; widgets are
 * grabbed into an image and take the same path.
 */
#include "Screenshots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

void SaveScreenshot(const QString& name, const QImage& image)
{
    const QDir dir(QStringLiteral(VURN_SCREENSHOT_DIR));
    QDir().mkpath(dir.path());
    image.save(dir.filePath(name + QStringLiteral(".png")));
}

void SaveScreenshot(const QString& name, QWidget& widget)
{
    SaveScreenshot(name, widget.grab().toImage());
}
