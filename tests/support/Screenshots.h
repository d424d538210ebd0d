#pragma once
// Pictures of what a test drew, for a person to look at: screenshots/ in the build folder.
// Whether a picture was written is never a test's verdict unless the test says so.
#include <QImage>
#include <QString>

class QWidget;

namespace testsupport {

// The path of `fileName` (with its extension) in the screenshots folder, which is made if missing.
QString ScreenshotPath(const QString& fileName);

// Saves the picture (the widget as it is drawn now); whether the file was written.
bool SaveScreenshot(const QString& fileName, const QImage& image);
bool SaveScreenshot(const QString& fileName, QWidget& widget);

} // namespace testsupport
