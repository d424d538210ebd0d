#pragma once
// One QApplication (offscreen) for the monitor page's tests, and the folder screenshots go to.
#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

inline QApplication& MonitorTestApp()
{
    static int argc = 1;
    static char name[] = "pages_monitor_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline void SaveMonitorScreenshot(QWidget& widget, const QString& fileName)
{
    const QString dir = QStringLiteral(VURN_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    widget.grab().save(QDir(dir).filePath(fileName));
}

// The first member of a fixture whose other members need the application (pixmaps, widgets).
struct MonitorTestAppFirst {
    MonitorTestAppFirst() { MonitorTestApp(); }
};
