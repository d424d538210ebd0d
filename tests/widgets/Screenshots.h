#pragma once
// Saves what a test drew, for a person to look at; never part of a test's verdict.
#include <QImage>
#include <QString>

class QWidget;

void SaveScreenshot(const QString& name, const QImage& image);
void SaveScreenshot(const QString& name, QWidget& widget);
