#include "app/shell/ShellSettings.h"

#include <QSettings>

#include "datastore/ProgramFolder.h"
#include "platform/SerialLine.h"

QString ShellSettings::DefaultPath()
{
    return QString::fromStdString(ProgramFolder()) + QStringLiteral("SoftResoure/Settings.ini");
}

ShellSettings ShellSettings::Load(const QString& path)
{
    ShellSettings settings;
    QSettings file(path, QSettings::IniFormat);
    for (int n = 1; n <= 8; ++n) {
        const QString port = QStringLiteral("COM%1").arg(n);
        const QString device = file.value(QStringLiteral("Ports/") + port).toString();
        if (!device.isEmpty())
            platform::setSerialDevicePath(port.toStdString(), device.toStdString());
    }
    settings.defaultLoginWord = file.value(QStringLiteral("Login/DefaultWord")).toString();
    return settings;
}
