// What the Qt part adds to the system's list: the stable key that orders the USB adapters (from
// the system's links to them), and which built-in ports have a UART.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/qt/QtSerialDevices.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A node of a fixture tty class folder, with the kernel's UART type where one is given.
void AddTtyNode(const fs::path& classFolder, const char* name, const char* type)
{
    fs::create_directories(classFolder / name);
    if (type != nullptr)
        std::ofstream(classFolder / name / "type") << type;
}

} // namespace

TEST(QtSerialDevices, AnAdaptersKeyIsItsByIdNameWhenItHasASerialNumberElseItsSocket)
{
    const testsupport::TempFolder links{"serial-links"};
    const fs::path& root = links.path();
    fs::create_directories(root / "by-id");
    fs::create_directories(root / "by-path");
    const auto node = [&root](const char* name) {
        std::ofstream(root / name) << "x";
        return QString::fromStdString((root / name).string());
    };
    const QString both = node("ttyUSB0");
    const QString socketOnly = node("ttyUSB1");
    const QString unlinked = node("ttyUSB2");
    fs::create_symlink(root / "ttyUSB0", root / "by-id" / "usb-FTDI_FT232R_USB_UART_A10K-if00-port0");
    fs::create_symlink(root / "ttyUSB0", root / "by-path" / "pci-0000:00:14.0-usb-0:2:1.0-port0");
    fs::create_symlink(root / "ttyUSB1", root / "by-path" / "pci-0000:00:14.0-usb-0:3:1.0-port0");
    const QString linkRoot = QString::fromStdString(root.string());

    struct Case {
        const char* name;
        QString device;
        bool hasSerialNumber;
        std::string expected;
    };
    const Case cases[] = {
        {"a serial number and a by-id link", both, true, "by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0"},
        {"no serial number: identical adapters share the by-id name, so the socket", both, false,
         "by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"},
        {"a serial number but no by-id link", socketOnly, true, "by-path/pci-0000:00:14.0-usb-0:3:1.0-port0"},
        {"no link", unlinked, true, ""},
        {"no device", QString::fromStdString((root / "ttyUSB9").string()), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::qt::StableKeyOf(c.device, c.hasSerialNumber, linkRoot), c.expected);
    }
    EXPECT_EQ(platform::qt::StableKeyOf(both, true, linkRoot + QStringLiteral("/missing")), "");
}

TEST(QtSerialDevices, ABuiltInPortCountsWhenTheKernelHasAUartBehindIt)
{
    const testsupport::TempFolder classFolder{"tty-class"};
    const fs::path& root = classFolder.path();
    const auto port = [&root](const char* name, const char* type) { AddTtyNode(root, name, type); };
    port("ttyS0", "4\n");   // a 16550A
    port("ttyS1", "0\n");   // a placeholder without a UART
    port("ttyS2", nullptr); // no type to read
    port("ttyS3", "x\n");
    const QString folder = QString::fromStdString(root.string());
    EXPECT_TRUE(platform::qt::HasUart(QStringLiteral("ttyS0"), folder));
    EXPECT_FALSE(platform::qt::HasUart(QStringLiteral("ttyS1"), folder));
    EXPECT_TRUE(platform::qt::HasUart(QStringLiteral("ttyS2"), folder)) << "the list's word stands";
    EXPECT_TRUE(platform::qt::HasUart(QStringLiteral("ttyS3"), folder));
    EXPECT_TRUE(platform::qt::HasUart(QStringLiteral("ttyS9"), folder));
}

TEST(QtSerialDevices, ABuiltInPortWithAUartThatTheListLeftOutIsAdded)
{
    // Qt opens an 8250 port to tell whether it has a UART, so a user outside the port's group
    // gets a list without it; the kernel's type, readable by anyone, still tells.
    const testsupport::TempFolder classFolder{"tty-class"};
    const fs::path& root = classFolder.path();
    const auto node = [&root](const char* name, const char* type) { AddTtyNode(root, name, type); };
    node("ttyS0", "4\n");   // a 16550A, left out of the list
    node("ttyS1", "0\n");   // a placeholder without a UART
    node("ttyS2", nullptr); // no type to read: not taken on a guess
    node("ttyS3", "4\n");   // listed already, with its product name
    node("ttyUSB0", "0\n"); // adapters come from the list only
    node("tty1", "4\n");

    platform::SerialDevice listed;
    listed.kind = platform::SerialDeviceKind::BuiltIn;
    listed.builtInNumber = 3;
    listed.path = "/dev/ttyS3";
    listed.product = "16550A";

    const std::vector<platform::SerialDevice> devices =
        platform::qt::WithKernelUartPorts({listed}, QString::fromStdString(root.string()), QStringLiteral("/dev"));
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].path, "/dev/ttyS3");
    EXPECT_EQ(devices[0].product, "16550A");
    EXPECT_EQ(devices[1].kind, platform::SerialDeviceKind::BuiltIn);
    EXPECT_EQ(devices[1].builtInNumber, 0);
    EXPECT_EQ(devices[1].path, "/dev/ttyS0");
    EXPECT_EQ(devices[1].product, "");
}
