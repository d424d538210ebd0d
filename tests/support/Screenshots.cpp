/*
 * Builds paths in a folder fixed at compile time; both save functions go through ScreenshotPath,
 * so the folder is made before a file is written.
 */
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

QString ScreenshotPath(const QString& fileName)
{
    const QDir dir(QStringLiteral(VURN_SCREENSHOT_DIR));
    QDir().mkpath(dir.path());
    return dir.filePath(fileName);
}

// QImage picks the format from the file name's extension.
bool SaveScreenshot(const QString& fileName, const QImage& image) { return image.save(ScreenshotPath(fileName)); }

bool SaveScreenshot(const QString& fileName, QWidget& widget)
{
    return SaveScreenshot(fileName, widget.grab().toImage());
}

} // namespace testsupport
