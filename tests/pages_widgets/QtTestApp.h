#pragma once
// One QApplication for the widget tests (offscreen), and where screenshots go when asked for.
#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>
#include <cstdlib>

inline QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "pages_widgets_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Saves a picture of the widget into $VURN_SCREENSHOT_DIR, when that is set.
inline void SaveScreenshot(QWidget& widget, const QString& fileName)
{
    const char* dir = std::getenv("VURN_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0')
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    widget.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(fileName));
}
