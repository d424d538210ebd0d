/*
 * Resolves the path against the executable's directory, not the current working directory.
 */
#include "PictureFolder.h"

#include <QCoreApplication>
#include <QDir>

QString PictureFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SoftResoure/Pic"));
}
