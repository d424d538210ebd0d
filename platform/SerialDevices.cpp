/*
 * Works out which device each port name stands for. The setters store the device list, the pins
 * and the settings notes under one mutex; serialPortTarget() computes the whole table afresh
 * through namePorts() for each valid name, so a changed list or pin takes effect at the next
 * lookup. namePorts() hands out names in three passes, pins first, then built-in ports, then
 * adapters, and the later passes skip names and device nodes already used.
 */
#include "SerialDevices.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {

// The number after a node name's prefix ("ttyUSB" in "ttyUSB12"), or nothing when the rest is
// not all digits.
std::optional<int> numberAfter(const std::string& name, const std::string& prefix)
{
    // At most four digits are allowed, so the number stays within 9999 and cannot overflow the
    // int; a bare "ttyS" has no digits and is refused.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 || name.size() > prefix.size() + 4)
        return std::nullopt;
    int number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// The node a path leads to, so that a pin through /dev/serial/by-id/... meets the device the
// list names /dev/ttyUSB0; a path that leads nowhere stands for itself.
std::string nodeOf(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path node = std::filesystem::canonical(path, error);
    return error ? path : node.string();
}

} // namespace

std::optional<SerialDevice> serialDeviceOfNode(const std::string& nodeName)
{
    SerialDevice device;
    if (const auto number = numberAfter(nodeName, "ttyS")) {
        device.kind = SerialDeviceKind::BuiltIn;
        device.builtInNumber = *number;
        return device;
    }
    if (numberAfter(nodeName, "ttyUSB") || numberAfter(nodeName, "ttyACM"))
        return device;
    return std::nullopt;
}

int portNameIndex(const std::string& portName)
{
    if (portName.size() == 4 && portName.compare(0, 3, "COM") == 0 && portName[3] >= '1' && portName[3] <= '8')
        return portName[3] - '1';
    return -1;
}

PortTargets namePorts(const std::vector<SerialDevice>& devices, const std::map<std::string, std::string>& pins)
{
    PortTargets targets;
    std::set<std::string> taken; // device nodes that have a name
    for (const auto& [portName, path] : pins) {
        const int index = portNameIndex(portName);
        if (index < 0 || path.empty())
            continue;
        SerialPortTarget& target = targets[static_cast<std::size_t>(index)];
        target.path = path;
        target.pinned = true;
        // Recording the resolved node keeps a device pinned through a link from getting a second
        // name in the passes below.
        const std::string node = nodeOf(path);
        taken.insert(node);
        // The product name is known only if the pinned device is in the list; otherwise it stays
        // empty and the pin still holds.
        for (const SerialDevice& device : devices)
            if (nodeOf(device.path) == node)
                target.product = device.product;
    }
    // Fills the slot and marks the node together: a non-empty path is what shows later passes that
    // the name is used.
    const auto name = [&](int index, const SerialDevice& device) {
        targets[static_cast<std::size_t>(index)] = {device.path, device.product, false, {}};
        taken.insert(nodeOf(device.path));
    };
    // ttyS0 has number 0 and goes to index 0, COM1; ttyS8 falls outside the table and gets no
    // name, as does a port whose own name is pinned to another device.
    for (const SerialDevice& device : devices) {
        const int index = device.builtInNumber;
        if (device.kind == SerialDeviceKind::BuiltIn && index >= 0 && index < kPortNameCount
            && targets[static_cast<std::size_t>(index)].path.empty() && !taken.count(nodeOf(device.path)))
            name(index, device);
    }

    // The order of the list is the order the system found the adapters in, which may change from
    // one start to the next; their keys do not.
    std::vector<const SerialDevice*> adapters;
    for (const SerialDevice& device : devices)
        if (device.kind == SerialDeviceKind::Adapter && !device.path.empty())
            adapters.push_back(&device);
    // The path breaks ties, so adapters that share a key still sort the same way for the same
    // paths.
    const auto key = [](const SerialDevice* device) {
        return std::make_pair(device->stableKey.empty() ? device->path : device->stableKey, device->path);
    };
    std::sort(adapters.begin(), adapters.end(),
              [&key](const SerialDevice* a, const SerialDevice* b) { return key(a) < key(b); });
    int next = 0;
    for (const SerialDevice* adapter : adapters) {
        if (taken.count(nodeOf(adapter->path)))
            continue;
        // With COM1 built in and only COM2 pinned, the first adapter skips indexes 0 and 1 and
        // becomes COM3; the second finds index 2 filled and becomes COM4. Adapters left over once
        // all eight names are used get none.
        while (next < kPortNameCount && !targets[static_cast<std::size_t>(next)].path.empty())
            ++next;
        if (next == kPortNameCount)
            break;
        name(next, *adapter);
    }
    return targets;
}

namespace {

// Guards the three containers below; namePorts() takes no lock itself and runs under this one when
// serialPortTarget() calls it.
std::mutex g_portsMutex;
std::map<std::string, std::string> g_pins;
std::map<std::string, std::vector<PortsLineNote>> g_notes;
std::vector<SerialDevice> g_devices;

} // namespace

void setSerialDevices(std::vector<SerialDevice> devices)
{
    std::lock_guard lock(g_portsMutex);
    g_devices = std::move(devices);
}

void setSerialDevicePath(const std::string& portName, const std::string& devicePath)
{
    std::lock_guard lock(g_portsMutex);
    if (devicePath.empty())
        g_pins.erase(portName);
    else
        g_pins[portName] = devicePath;
}

SerialPortTarget serialPortTarget(const std::string& portName)
{
    const int index = portNameIndex(portName);
    if (index < 0)
        return {};
    std::lock_guard lock(g_portsMutex);
    SerialPortTarget target = namePorts(g_devices, g_pins)[static_cast<std::size_t>(index)];
    // The empty name holds the notes that belong to no port. portName is a valid name by now, so
    // the two lookups differ and no note is added twice; the sort then merges both groups by line
    // number.
    for (const std::string& name : {portName, std::string()})
        if (const auto notes = g_notes.find(name); notes != g_notes.end())
            target.settingsNotes.insert(target.settingsNotes.end(), notes->second.begin(), notes->second.end());
    std::stable_sort(target.settingsNotes.begin(), target.settingsNotes.end(),
                     [](const PortsLineNote& a, const PortsLineNote& b) { return a.lineNumber < b.lineNumber; });
    return target;
}

void addPortsLineNote(const std::string& portName, const PortsLineNote& note)
{
    std::lock_guard lock(g_portsMutex);
    if (note.fault != PortsLineFault::None)
        g_notes[portName].push_back(note);
}

void clearPortsLineNotes()
{
    std::lock_guard lock(g_portsMutex);
    g_notes.clear();
}

std::string serialDevicePath(const std::string& portName) { return serialPortTarget(portName).path; }

void resetSerialDevicePaths()
{
    std::lock_guard lock(g_portsMutex);
    g_pins.clear();
    g_notes.clear();
    g_devices.clear();
}

} // namespace platform
