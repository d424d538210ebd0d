#pragma once
// What the program tells the user about a port name: what it stands for (the port dialog's
// tool tips), and why it did not open (the line the open-failure message adds).
#include <string>

#include "devicelink/CSerialPort.h"
#include "platform/SerialDevices.h"
#include "records/UiTextCatalogue.h"

// The device path, the product name where there is one, and that the settings name the path
// (with "no such device" when that path leads nowhere), one to a line; "no serial device" for
// a name that stands for none.
std::string PortTargetText(const UiTextTable* texts, const platform::SerialPortTarget& target);

// "<device>: <reason>", the reason one the user can act on: no such device, in use by another
// program, or no permission with the command that grants it (joining the group that owns the
// device, then logging in again); "<port name>: no serial device" when the name stood for none,
// and the system's own words for any other failure.
std::string PortOpenFailureLine(const UiTextTable* texts, const PortOpenFailure& failure);

// "<port name>: <device>" of the port a connect opened (the last open, whatever its outcome),
// for the message that no controller answered there.
std::string PortDeviceLine(const PortOpenFailure& lastOpen);
