#include "platform/qt/QtSerialDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace platform::qt {

namespace {

// The name of the link in `folder` that leads to the device, or "".
QString linkTo(const QString& folder, const QString& device)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QFileInfoList links =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links)
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.fileName();
    return {};
}

} // namespace

std::string StableKeyOf(const QString& systemLocation, bool hasSerialNumber, const QString& linkRoot)
{
    if (hasSerialNumber) {
        const QString byId = linkTo(linkRoot + QStringLiteral("/by-id"), systemLocation);
        if (!byId.isEmpty())
            return QStringLiteral("by-id/%1").arg(byId).toStdString();
    }
    const QString byPath = linkTo(linkRoot + QStringLiteral("/by-path"), systemLocation);
    return byPath.isEmpty() ? std::string() : QStringLiteral("by-path/%1").arg(byPath).toStdString();
}

bool HasUart(const QString& nodeName, const QString& classFolder)
{
    QFile type(classFolder + QLatin1Char('/') + nodeName + QStringLiteral("/type"));
    if (!type.open(QIODevice::ReadOnly))
        return true;
    bool isNumber = false;
    const int uart = QString::fromLatin1(type.readAll()).trimmed().toInt(&isNumber);
    return !isNumber || uart != 0;
}

std::vector<SerialDevice> ListSerialDevices()
{
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        std::optional<SerialDevice> device = serialDeviceOfNode(info.portName().toStdString());
        if (!device || (device->kind == SerialDeviceKind::BuiltIn && !HasUart(info.portName())))
            continue;
        device->path = info.systemLocation().toStdString();
        device->product = info.description().toStdString();
        if (device->kind == SerialDeviceKind::Adapter)
            device->stableKey = StableKeyOf(info.systemLocation(), !info.serialNumber().isEmpty());
        devices.push_back(std::move(*device));
    }
    return devices;
}

} // namespace platform::qt
