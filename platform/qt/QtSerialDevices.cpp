/*
 * Builds the list of serial devices from two sources. ListSerialDevices takes Qt's ports, keeps
 * those serialDeviceOfNode recognises, drops built-in ones without a UART and gives adapters a
 * stable key. WithKernelUartPorts then goes through the kernel's tty folder and appends the
 * built-in ports still missing.
 */
#include "platform/qt/QtSerialDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <optional>

namespace platform::qt {

namespace {

// The name of the link in `folder` that leads to the device, or "".
QString linkTo(const QString& folder, const QString& device)
{
    // The canonical path is empty for a file that does not exist. Without the test below, a
    // dangling link, whose path is empty too, would count as a match.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    // Links to device nodes are listed only with QDir::System. Sorting by name makes the choice
    // repeatable when several links lead to the same device.
    const QFileInfoList links =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links)
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.fileName();
    return {};
}

// The kernel's UART type of a tty node (<classFolder>/<node>/type), or nothing where it cannot
// be read as a number.
std::optional<int> uartType(const QString& nodeName, const QString& classFolder)
{
    QFile type(classFolder + QLatin1Char('/') + nodeName + QStringLiteral("/type"));
    if (!type.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool isNumber = false;
    // The content is a decimal number: "4\n" gives 4, while an empty file leaves isNumber false.
    const int uart = QString::fromLatin1(type.readAll()).trimmed().toInt(&isNumber);
    return isNumber ? std::optional<int>(uart) : std::nullopt;
}

} // namespace

std::string StableKeyOf(const QString& systemLocation, bool hasSerialNumber, const QString& linkRoot)
{
    // A device with a serial number but no by-id link falls through to by-path. The prefix in the
    // key keeps the two kinds of name apart.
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
    const std::optional<int> uart = uartType(nodeName, classFolder);
    // An unreadable type counts as a UART here, because the port is already on Qt's list.
    return !uart || *uart != 0;
}

std::vector<SerialDevice> WithKernelUartPorts(std::vector<SerialDevice> devices, const QString& classFolder,
                                              const QString& deviceFolder)
{
    // A missing folder gives no nodes, and the devices come back unchanged.
    const QStringList nodes =
        QDir(classFolder).entryList({QStringLiteral("ttyS*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& node : nodes) {
        std::optional<SerialDevice> port = serialDeviceOfNode(node.toStdString());
        const std::optional<int> uart = uartType(node, classFolder);
        // Stricter than HasUart: an unreadable type rules the node out, since only the kernel's
        // type speaks for adding it.
        if (!port || port->kind != SerialDeviceKind::BuiltIn || !uart || *uart == 0)
            continue;
        // Compared by port number, so a port that Qt already listed is not added twice.
        const bool listed = std::any_of(devices.begin(), devices.end(), [&port](const SerialDevice& device) {
            return device.kind == SerialDeviceKind::BuiltIn && device.builtInNumber == port->builtInNumber;
        });
        if (listed)
            continue;
        port->path = (deviceFolder + QLatin1Char('/') + node).toStdString();
        devices.push_back(std::move(*port));
    }
    return devices;
}

std::vector<SerialDevice> ListSerialDevices()
{
    std::vector<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        std::optional<SerialDevice> device = serialDeviceOfNode(info.portName().toStdString());
        // Only built-in ports are asked for their UART type; adapters pass without it.
        if (!device || (device->kind == SerialDeviceKind::BuiltIn && !HasUart(info.portName())))
            continue;
        device->path = info.systemLocation().toStdString();
        device->product = info.description().toStdString();
        if (device->kind == SerialDeviceKind::Adapter)
            device->stableKey = StableKeyOf(info.systemLocation(), !info.serialNumber().isEmpty());
        devices.push_back(std::move(*device));
    }
    // Runs last because it needs the complete list to see which ports are missing.
    return WithKernelUartPorts(std::move(devices));
}

} // namespace platform::qt
