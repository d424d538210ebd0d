#pragma once
// The folder of the program's pictures: SoftResoure/Pic below the program's folder.
#include <QString>

QString PictureFolder();
