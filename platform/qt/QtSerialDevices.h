#pragma once
// The PC's serial devices as the system lists them (QSerialPortInfo: it leaves out the ttyS
// nodes that have no UART behind them), for the port names of the layer below.
#include <QString>

#include <vector>

#include "platform/SerialDevices.h"

namespace platform::qt {

// The built-in ports and the USB and ACM adapters, each with its product name and stable key.
std::vector<SerialDevice> ListSerialDevices();

// The devices with every built-in port added that the kernel has a UART behind but the list left
// out. Qt decides on an 8250 port by opening it, so a user outside the port's group would find
// no port at all, and the failed open could not tell him which group grants it.
std::vector<SerialDevice> WithKernelUartPorts(std::vector<SerialDevice> devices,
                                              const QString& classFolder = QStringLiteral("/sys/class/tty"),
                                              const QString& deviceFolder = QStringLiteral("/dev"));

// Whether the kernel has a UART behind the built-in port (<classFolder>/<node>/type is not 0).
// QSerialPortInfo tells the 8250 driver's placeholder nodes apart by the driver of the tty's
// parent device, which kernels with serial-base port devices hide behind a "port" device; the
// node's type says what it is on any kernel. A port whose type cannot be read is kept.
bool HasUart(const QString& nodeName, const QString& classFolder = QStringLiteral("/sys/class/tty"));

// What orders an adapter among the others the same way at every start, whichever socket and in
// whatever order it was plugged in: its name in <linkRoot>/by-id when it has a serial number
// (udev builds that name from vendor, product and serial number); without one, identical
// adapters share that name, so its name in <linkRoot>/by-path (the socket it is in); "" when
// neither link leads to it.
std::string StableKeyOf(const QString& systemLocation, bool hasSerialNumber,
                        const QString& linkRoot = QStringLiteral("/dev/serial"));

} // namespace platform::qt
