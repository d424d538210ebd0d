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

namespace {

// Only a regular file is read: opening a FIFO or a device would block the start-up before any
// window shows (or a connect). A missing file is read as empty.
bool readable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        platform::showMessage("The settings file " + path.toStdString()
                              + " is not a regular file. It is not read; the default settings are used.");
        return false;
    }
    return true;
}

// Each of COM1..COM8 opens the device its line names; a port without a line has no pin.
void takePorts(const QSettings& file)
{
    for (int n = 1; n <= 8; ++n) {
        const QString port = QStringLiteral("COM%1").arg(n);
        platform::setSerialDevicePath(port.toStdString(),
                                      file.value(QStringLiteral("Ports/") + port).toString().toStdString());
    }
}

} // namespace

ShellSettings ShellSettings::Load(const QString& path)
{
    ShellSettings settings;
    if (!readable(path))
        return settings;
    QSettings file(path, QSettings::IniFormat);
    takePorts(file);
    settings.defaultLoginWord = file.value(QStringLiteral("Login/DefaultWord")).toString();
    return settings;
}

void ShellSettings::LoadPorts(const QString& path)
{
    if (!readable(path))
        return;
    const QSettings file(path, QSettings::IniFormat);
    takePorts(file);
}
