#include "app/shell/ShellSettings.h"

#include <QFileInfo>
#include <QSettings>

#include "datastore/ProgramFolder.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialLine.h"

QString ShellSettings::DefaultPath()
{
    return QString::fromStdString(ProgramFolder()) + QStringLiteral("SoftResoure/Settings.ini");
}

ShellSettings ShellSettings::Load(const QString& path)
{
    ShellSettings settings;
    // Only a regular file is read: opening a FIFO or a device would block the start-up before
    // any window shows.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        platform::showMessage("The settings file " + path.toStdString()
                              + " is not a regular file. It is not read; the default settings are used.");
        return settings;
    }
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
