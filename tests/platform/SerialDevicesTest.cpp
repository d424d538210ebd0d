// The port names COM1..COM8 for a list of the PC's serial devices, the settings' pins over them,
// and who may open a device node.
#include "platform/DeviceGroup.h"
#include "platform/SerialDevices.h"
#include "platform/SerialLine.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Number n stands for /dev/ttyS<n>, whose port name is one higher: builtIn(2) belongs to COM3.
SerialDevice builtIn(int number)
{
    return {SerialDeviceKind::BuiltIn, number, "/dev/ttyS" + std::to_string(number), "", ""};
}

// Adapters have no number of their own, hence -1. With an empty key the node path decides their
// order instead.
SerialDevice adapter(const std::string& path, const std::string& product, const std::string& key = "")
{
    return {SerialDeviceKind::Adapter, -1, path, product, key};
}

// COM1..COM8 as "path" (or "path [product]", "path (pinned)"), "" for a name without a device.
std::vector<std::string> shown(const PortTargets& targets)
{
    // Turns each target into one string, so that a failed comparison prints the whole row of
    // names. A pinned adapter with a product reads "/dev/ttyUSB0 [FT232R USB UART] (pinned)".
    std::vector<std::string> names;
    for (const SerialPortTarget& target : targets) {
        std::string text = target.path;
        if (!target.product.empty())
            text += " [" + target.product + "]";
        if (target.pinned)
            text += " (pinned)";
        names.push_back(text);
    }
    return names;
}

// A folder for a test's device nodes, which are plain files here.
struct Scratch : testsupport::TempFolder {
    Scratch() : TempFolder("serialdevices") {}
    std::string node(const std::string& name, mode_t mode = 0600) const
    {
        const fs::path node = path() / name;
        // The file is created first and gets its mode afterwards: the umask would trim a mode
        // given at creation, and with mode 0 an ordinary user could not open the file again to
        // write to it.
        std::ofstream(node) << "x";
        ::chmod(node.c_str(), mode);
        return node.string();
    }
};

} // namespace

// A node counts as serial when a known prefix is followed by digits and nothing else. So "ttyS"
// fails for want of a number and "ttyS0a" for the letter after it. In the rows marked false, kind
// and number are mere fillers that are not compared.
TEST(SerialDeviceNodes, BuiltInPortsAndAdaptersByTheirNodeNames)
{
    struct Case {
        const char* node;
        bool serial;
        SerialDeviceKind kind;
        int number;
    };
    // clang-format off
    const Case cases[] = {
        {"ttyS0",   true,  SerialDeviceKind::BuiltIn, 0},
        {"ttyS12",  true,  SerialDeviceKind::BuiltIn, 12},
        {"ttyUSB0", true,  SerialDeviceKind::Adapter, -1},
        {"ttyUSB3", true,  SerialDeviceKind::Adapter, -1},
        {"ttyACM0", true,  SerialDeviceKind::Adapter, -1},
        {"ttyAMA0", false, SerialDeviceKind::Adapter, -1},
        {"ttyS",    false, SerialDeviceKind::Adapter, -1},
        {"ttyS0a",  false, SerialDeviceKind::Adapter, -1},
        {"ttyUSB",  false, SerialDeviceKind::Adapter, -1},
        {"rfcomm0", false, SerialDeviceKind::Adapter, -1},
        {"",        false, SerialDeviceKind::Adapter, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const auto device = serialDeviceOfNode(c.node);
        // ASSERT rather than EXPECT, because the checks below make sense just when the result and
        // the table agree on whether there is a device.
        ASSERT_EQ(device.has_value(), c.serial);
        if (!device)
            continue;
        EXPECT_EQ(device->kind, c.kind);
        EXPECT_EQ(device->builtInNumber, c.number);
    }
}

// Each row gives a device list, the pins and the eight names that must come out. Pins take their
// names first, built-in ports keep the name of their number, and adapters fill what is free from
// COM1 up, in key order. In the row about gaps, ttyS0 and ttyS2 hold COM1 and COM3; the Acme key
// sorts before the FTDI key, so ttyACM0 gets COM2 and ttyUSB1 gets COM4.
TEST(SerialPortNames, FromTheListOfDevices)
{
    // The nodes run against the keys on purpose: key A10K sits on ttyUSB1 and B20K on ttyUSB0, so
    // ordering by node would give a different result from ordering by key.
    const SerialDevice ftdiA =
        adapter("/dev/ttyUSB1", "FT232R USB UART", "by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0");
    const SerialDevice ftdiB =
        adapter("/dev/ttyUSB0", "FT232R USB UART", "by-id/usb-FTDI_FT232R_USB_UART_B20K-if00-port0");
    const SerialDevice acm = adapter("/dev/ttyACM0", "USB RS485", "by-id/usb-Acme_USB_RS485_0001-if00");
    const std::string none;
    struct Case {
        const char* name;
        std::vector<SerialDevice> devices;
        std::map<std::string, std::string> pins;
        std::vector<std::string> expected; // COM1..COM8
    };
    const Case cases[] = {
        {"no devices", {}, {}, {none, none, none, none, none, none, none, none}},
        {"a built-in port keeps its name", {builtIn(0)}, {}, {"/dev/ttyS0", none, none, none, none, none, none, none}},
        {"a built-in port keeps its name where the one before it has no UART (not listed)",
         {builtIn(1)},
         {},
         {none, "/dev/ttyS1", none, none, none, none, none, none}},
        {"one USB adapter, no built-in port",
         {ftdiA},
         {},
         {"/dev/ttyUSB1 [FT232R USB UART]", none, none, none, none, none, none, none}},
        {"one USB adapter beside a built-in port",
         {ftdiA, builtIn(0)},
         {},
         {"/dev/ttyS0", "/dev/ttyUSB1 [FT232R USB UART]", none, none, none, none, none, none}},
        {"two USB adapters take their names in the order of their keys, not of their nodes",
         {ftdiB, ftdiA},
         {},
         {"/dev/ttyUSB1 [FT232R USB UART]", "/dev/ttyUSB0 [FT232R USB UART]", none, none, none, none, none, none}},
        {"the same two adapters listed the other way round keep their names",
         {ftdiA, ftdiB},
         {},
         {"/dev/ttyUSB1 [FT232R USB UART]", "/dev/ttyUSB0 [FT232R USB UART]", none, none, none, none, none, none}},
        {"an ACM adapter takes the name after the built-in ports",
         {builtIn(0), builtIn(1), acm},
         {},
         {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyACM0 [USB RS485]", none, none, none, none, none}},
        {"adapters fill the gaps between built-in ports from the lowest up",
         {builtIn(0), builtIn(2), acm, ftdiA},
         {},
         {"/dev/ttyS0", "/dev/ttyACM0 [USB RS485]", "/dev/ttyS2", "/dev/ttyUSB1 [FT232R USB UART]", none, none, none,
          none}},
        {"adapters without keys are ordered by their nodes",
         {adapter("/dev/ttyUSB1", ""), adapter("/dev/ttyUSB0", "")},
         {},
         {"/dev/ttyUSB0", "/dev/ttyUSB1", none, none, none, none, none, none}},
        {"a built-in port past COM8 has no name and takes none",
         {builtIn(8)},
         {},
         {none, none, none, none, none, none, none, none}},
        {"a [Ports] line over an adapter: the line's device, the other adapter on the next free name",
         {ftdiA, ftdiB},
         {{"COM1", "/dev/ttyUSB0"}},
         {"/dev/ttyUSB0 [FT232R USB UART] (pinned)", "/dev/ttyUSB1 [FT232R USB UART]", none, none, none, none, none,
          none}},
        {"a [Ports] line over a built-in port's name; the built-in port takes no other",
         {builtIn(0), acm},
         {{"COM1", "/dev/pts/7"}},
         {"/dev/pts/7 (pinned)", "/dev/ttyACM0 [USB RS485]", none, none, none, none, none, none}},
        {"a [Ports] line for a device the list does not have, and lines that name no port",
         {},
         {{"COM8", "/dev/ttyUSB9"}, {"COM9", "/dev/ttyUSB8"}, {"com1", "/dev/ttyUSB7"}},
         {none, none, none, none, none, none, none, "/dev/ttyUSB9 (pinned)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(namePorts(c.devices, c.pins)), c.expected);
    }

    // Nine adapters: the ninth has no name.
    std::vector<SerialDevice> nine;
    // One digit per node keeps text order and number order the same, so ttyUSB7 must come eighth.
    for (int n = 0; n < 9; ++n)
        nine.push_back(adapter("/dev/ttyUSB" + std::to_string(n), ""));
    const PortTargets named = namePorts(nine, {});
    // Index 7 is COM8, the last name there is.
    EXPECT_EQ(named[7].path, "/dev/ttyUSB7");
}

// The pin names a symbolic link while the list names the node. If the two were compared as plain
// text, the adapter would look unpinned and appear a second time on COM1.
TEST(SerialPortNames, APinThroughALinkMeetsTheDeviceItLeadsTo)
{
    Scratch scratch;
    const std::string node = scratch.node("ttyUSB0");
    fs::create_directories(scratch.path() / "by-id");
    const fs::path link = scratch.path() / "by-id" / "usb-FTDI_FT232R_USB_UART_A10K-if00-port0";
    fs::create_symlink(node, link);

    // The result keeps the link's path as the pin gave it, but takes the product from the listed
    // device that the link leads to.
    const PortTargets named = namePorts({adapter(node, "FT232R USB UART")}, {{"COM3", link.string()}});
    EXPECT_EQ(shown(named),
              (std::vector<std::string>{"", "", link.string() + " [FT232R USB UART] (pinned)", "", "", "", "", ""}))
        << "the adapter is COM3's only";
}

// The device list and the pins are held between calls, so the order of the steps below matters:
// each expectation rests on the latest list together with the pins set so far.
TEST(SerialPortNames, FollowTheListLookedUpLastAndThePins)
{
    // Clears whatever an earlier test left in that shared state; the reset at the end does the
    // same for later tests.
    resetSerialDevicePaths();
    EXPECT_EQ(serialDevicePath("COM1"), "") << "before any list, no name stands for a found device";

    const SerialDevice plugged = adapter("/dev/ttyUSB0", "FT232R USB UART", "by-id/usb-FTDI_A10K");
    setSerialDevices({plugged});
    EXPECT_EQ(serialDevicePath("COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(serialPortTarget("COM1").product, "FT232R USB UART");

    // Unplugged before the next connect: the name stands for nothing.
    setSerialDevices({});
    EXPECT_EQ(serialDevicePath("COM1"), "");
    // Plugged in again, on another node: the same name.
    setSerialDevices({adapter("/dev/ttyUSB3", "FT232R USB UART", "by-id/usb-FTDI_A10K")});
    // The key is the same as before, and the new node path replaces the old one under COM1.
    EXPECT_EQ(serialDevicePath("COM1"), "/dev/ttyUSB3");

    setSerialDevicePath("COM1", "/dev/pts/42");
    EXPECT_EQ(serialDevicePath("COM1"), "/dev/pts/42");
    EXPECT_TRUE(serialPortTarget("COM1").pinned);
    // The pin has taken COM1, so the adapter moves up to the next free name.
    EXPECT_EQ(serialDevicePath("COM2"), "/dev/ttyUSB3");
    // An empty path removes the pin, and the adapter falls back to COM1.
    setSerialDevicePath("COM1", "");
    EXPECT_EQ(serialDevicePath("COM1"), "/dev/ttyUSB3");

    // Names run from COM1 to COM8 and are case-sensitive; others give an empty path, not an error.
    for (const char* name : {"COM9", "COM0", "com1", ""})
        EXPECT_EQ(serialDevicePath(name), "") << name;
    resetSerialDevicePaths();
    EXPECT_EQ(serialDevicePath("COM1"), "");
}

// ---- why an open fails ----------------------------------------------------------------------

TEST(SerialLineOpenFailure, MissingDeviceAndNoPermission)
{
    SerialLine line;
    // Starts at a value that no errno has, so the check below proves that open() filled it in.
    int osError = -1;
    EXPECT_EQ(SerialLine::open("/nonexistent/ttyUSB9", line, &osError), SerialError::NotFound);
    EXPECT_EQ(osError, ENOENT);

    Scratch scratch;
    // Permission bits do not stop root, so a node with mode 0 is a fair test just for an ordinary
    // user.
    if (::geteuid() != 0) {
        const std::string locked = scratch.node("ttyLocked", 0);
        EXPECT_EQ(SerialLine::open(locked, line, &osError), SerialError::NoPermission);
        EXPECT_EQ(osError, EACCES);
        return;
    }
    // Root may open anything: the open runs as another user, in a child process.
    const std::string rootsOwn = scratch.node("ttyRootsOwn", 0600);
    ::chmod(scratch.path().c_str(), 0711); // the node itself refuses, not the folder it lies in
    // Giving up root cannot be undone here, so a child does it and the test process keeps its
    // rights. The child reports through its exit code: 0 for the expected refusal, 1 for another
    // outcome, 100 when it could not change its ids.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group ids go first, because after the user id has changed the process may no longer
        // change its groups. It leaves through _exit, so the exit handlers and destructors
        // inherited from the test process do not run a second time.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(100);
        SerialLine refused;
        int error = 0;
        const SerialError result = SerialLine::open(rootsOwn, refused, &error);
        ::_exit(result == SerialError::NoPermission && error == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so this must hold before WEXITSTATUS is
    // used.
    ASSERT_TRUE(WIFEXITED(status));
    // Checked before the comparison with 0, so a system that refuses the change of ids skips the
    // test instead of failing it.
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "this system lets no process give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the open as another user was not refused for want of permission";
}

// The answer is a group that could open the node for both reading and writing, or nothing. Mode
// 0660 with dialout gives "dialout", while 0640 lacks the write bit and gives nothing. Root's
// group is not offered even with 0660, and a group without a name is given as its number in text.
TEST(DeviceGroup, TheGroupThatOwnsANodeAndMayReadAndWriteIt)
{
    Scratch scratch;
    // Needs no special rights, so it comes before the skip and runs for every user.
    EXPECT_EQ(groupGrantingAccess((scratch.path() / "missing").string()), std::nullopt);
    const group* dialout = ::getgrnam("dialout");
    if (::geteuid() != 0 || dialout == nullptr)
        GTEST_SKIP() << "needs root to give a file to the dialout group";
    struct Case {
        const char* name;
        mode_t mode;
        gid_t group;
        std::optional<std::string> expected;
    };
    // Copied out at once, because getgrnam returns storage that a later group lookup may
    // overwrite.
    const gid_t dialoutId = dialout->gr_gid;
    const Case cases[] = {
        {"read and write for the group", 0660, dialoutId, "dialout"},
        {"no write for the group", 0640, dialoutId, std::nullopt},
        {"nothing for the group", 0600, dialoutId, std::nullopt},
        {"root's group", 0660, 0, std::nullopt},
        {"a group the system has no name for", 0660, 54321, "54321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string node = scratch.node(c.name, c.mode);
        // A user id of -1 leaves the owner as it is, so just the group changes.
        ASSERT_EQ(::chown(node.c_str(), static_cast<uid_t>(-1), c.group), 0);
        // Set again after chown, which can clear some mode bits, so the node is examined with
        // exactly the mode of its row.
        ASSERT_EQ(::chmod(node.c_str(), c.mode), 0);
        EXPECT_EQ(groupGrantingAccess(node), c.expected);
    }
}
