#include "app/shell/ApplicationSetUp.h"

#include <QCoreApplication>
#include <QString>

#include <clocale>

#include "app/shell/CaptionText.h"

void SetUpApplication()
{
    // Numbers are written and read the same way whatever the user's locale. QApplication sets
    // the locale from the environment when it is made, so this comes after it.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QString::fromLatin1(caption::kProduct));
}
