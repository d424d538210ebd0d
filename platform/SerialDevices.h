#pragma once
// The port names COM1..COM8 and the serial devices of the PC they stand for, named as Windows
// names its ports: a built-in port keeps the name of its number (ttyS0 is COM1), adapters (USB
// and ACM) take the names left free from the lowest up in the order of their stable keys, and a
// name that the settings pin to a device path stands for that path, whatever the list holds.
// The list of devices comes from above (the Qt part asks the system); this layer only names
// what it is given. Thread-safe.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class SerialDeviceKind { BuiltIn, Adapter };

struct SerialDevice {
    SerialDeviceKind kind = SerialDeviceKind::Adapter;
    int builtInNumber = -1; // n of the built-in port ttySn
    std::string path;       // the device node, /dev/ttyUSB0
    std::string product;    // the adapter's own product name; "" where the system gives none
    std::string stableKey;  // orders the adapters the same way at every start; "" orders by path
};

// The kind of a device node by its name: ttySn is built-in port n, ttyUSBn and ttyACMn are
// adapters; any other node is none of the PC's serial ports. Only kind and number are set.
std::optional<SerialDevice> serialDeviceOfNode(const std::string& nodeName);

inline constexpr int kPortNameCount = 8;

// A [Ports] line of the settings that meant a port name but was not taken, and why.
enum class PortsLineFault {
    None,
    NoEquals,        // "COM5 /dev/ttyUSB0", "COM5:/dev/ttyUSB0": no "=" between name and device
    FullWidthEquals, // "COM5＝/dev/ttyUSB0": a full-width equals sign (a Chinese input method's)
    LetterCase,      // "com5=..." or a section "[ports]": names are taken letter for letter
    UnknownPort,     // "COM9=...", "LPT1=...", "x": names no port of COM1..COM8
    Overridden,      // a later line for the same port is taken in its place
};
struct PortsLineNote {
    PortsLineFault fault = PortsLineFault::None;
    int lineNumber = 0; // in the file, from 1
    std::string line;   // as written, without its line end
};

// What one port name stands for.
struct SerialPortTarget {
    std::string path;    // "" when the name stands for no device
    std::string product; // the device's product name, where the list gives one
    bool pinned = false; // the settings name the path
    // The lines of the settings not taken for this name, then those that name no port at all,
    // in the file's order.
    std::vector<PortsLineNote> settingsNotes;
};

using PortTargets = std::array<SerialPortTarget, kPortNameCount>;

// 0..7 for "COM1".."COM8", -1 for anything else.
int portNameIndex(const std::string& portName);

// COM1..COM8 (entries 0..7) for the devices and the pins (port name -> device path). A device
// that a pin names (also through a link such as /dev/serial/by-id/...) takes no other name, and
// the pinned name is not free for the others.
PortTargets namePorts(const std::vector<SerialDevice>& devices, const std::map<std::string, std::string>& pins);

// The devices the port names stand for from now on (looked up when the port dialog opens).
// Before any list is given, no name stands for a found device.
void setSerialDevices(std::vector<SerialDevice> devices);
// Pins a port name to a device path (the settings' [Ports] lines; tests point a name at a pty).
// An empty path removes the pin.
void setSerialDevicePath(const std::string& portName, const std::string& devicePath);
// What a port name stands for now; nothing for a name that is not one of COM1..COM8.
SerialPortTarget serialPortTarget(const std::string& portName);
// Its device path; "" when it stands for none.
std::string serialDevicePath(const std::string& portName);
// A line of the settings not taken for a port name (the last read's); portName "" for a line
// that names no port of COM1..COM8, which every port name shows. A note without a fault is
// not kept.
void addPortsLineNote(const std::string& portName, const PortsLineNote& note);
void clearPortsLineNotes();
// Drops every pin, every note and the device list.
void resetSerialDevicePaths();

} // namespace platform
