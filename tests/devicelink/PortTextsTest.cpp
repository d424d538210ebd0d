// What a port name stands for and why a port did not open, in the words the user reads. The
// expected texts are the built-in English ones.
#include "devicelink/PortTexts.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/TempFolder.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::SerialError;
using testsupport::PtyPair;
namespace fs = std::filesystem;

namespace {

class PortTextsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetSerialDevicePaths(); }
    void TearDown() override
    {
        port.ClosePort();
        platform::resetSerialDevicePaths();
    }
    // The line for what the last open of COM1 met.
    std::string failureLineOfCom1()
    {
        EXPECT_EQ(port.OpenPort(0, 0), 0);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.LastOpenFailure().portName, "COM1");
        return PortOpenFailureLine(nullptr, port.LastOpenFailure());
    }
    std::string file(const std::string& name, mode_t mode) const
    {
        const fs::path path = scratch.file(name);
        std::ofstream(path) << "x";
        ::chmod(path.c_str(), mode);
        return path.string();
    }

    testsupport::TempFolder scratch{"porttexts"};
    platform::MessageBoxRecorder boxes;
    CSerialPort port;
};

} // namespace

TEST_F(PortTextsTest, AnOpenThatFailsSaysWhichDeviceAndWhy)
{
    // A name that stands for no device.
    EXPECT_EQ(failureLineOfCom1(), "COM1: no serial device");
    EXPECT_EQ(port.LastOpenFailure().devicePath, "");
    // ... because the settings' line for it was not taken: the line is named with what is wrong.
    platform::addPortsLineNote("COM1", {platform::PortsLineFault::NoEquals, 2, "COM1 /dev/ttyUSB0"});
    EXPECT_EQ(failureLineOfCom1(), "COM1: no serial device\nSoftResoure/Settings.ini [Ports] has a line for this "
                                   "port that is not taken (line 2): COM1 /dev/ttyUSB0\nit has no \"=\" between "
                                   "the port name and the device");
    // A line that names no port is named for every port, after the port's own, by line.
    platform::addPortsLineNote("", {platform::PortsLineFault::UnknownPort, 1, "COM9=/dev/ttyUSB9"});
    EXPECT_EQ(failureLineOfCom1(), "COM1: no serial device\nSoftResoure/Settings.ini [Ports] has a line that is not "
                                   "taken (line 1): COM9=/dev/ttyUSB9\nit names no port of the program's: the ports "
                                   "are COM1 to COM8\nSoftResoure/Settings.ini [Ports] has a line for this port that "
                                   "is not taken (line 2): COM1 /dev/ttyUSB0\nit has no \"=\" between the port name "
                                   "and the device");
    platform::clearPortsLineNotes();

    // An adapter that the list has, but that is gone by the time it is opened.
    platform::setSerialDevices({{platform::SerialDeviceKind::Adapter, -1, "/nonexistent/ttyUSB0", "", ""}});
    EXPECT_EQ(failureLineOfCom1(), "/nonexistent/ttyUSB0: no such device");
    EXPECT_EQ(port.LastOpenFailure().error, SerialError::NotFound);

    // A line that another open holds.
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    platform::setSerialDevicePath("COM1", pty.slavePath());
    platform::SerialLine holder;
    ASSERT_EQ(platform::SerialLine::open(pty.slavePath(), holder), SerialError::None);
    EXPECT_EQ(failureLineOfCom1(), pty.slavePath() + ": " + std::string(UiText(nullptr, kUiDeviceInUse)));
    EXPECT_NE(UiText(nullptr, kUiDeviceInUse).find("ended"), std::string::npos)
        << "the holder may be a program that has ended";
    holder.close();
    EXPECT_EQ(port.OpenPort(0, 0), 1);
    EXPECT_EQ(port.LastOpenFailure().error, SerialError::None);
    port.ClosePort();

    // A node that opens but is no serial line: the system's own words, after the line-settings
    // message the port showed.
    const std::string plain = file("plain", 0600);
    platform::setSerialDevicePath("COM1", plain);
    boxes.clear();
    EXPECT_EQ(failureLineOfCom1(), plain + ": Inappropriate ioctl for device");
    EXPECT_EQ(boxes.texts().size(), 1u);

    // A node the user may not open (as root, only the text: root opens anything).
    if (::geteuid() != 0) {
        const std::string locked = file("locked", 0);
        platform::setSerialDevicePath("COM1", locked);
        EXPECT_EQ(failureLineOfCom1(), locked + ": no permission");
    }
}

TEST_F(PortTextsTest, NoPermissionNamesTheGroupThatGrantsIt)
{
    const group* dialout = ::getgrnam("dialout");
    const bool root = ::geteuid() == 0;
    // As root the node goes to dialout; otherwise it stays in the user's own group.
    const group* owner = root ? dialout : ::getgrgid(::getegid());
    if (owner == nullptr || owner->gr_gid == 0)
        GTEST_SKIP() << "no group to give the node to";
    const std::string ownerName = owner->gr_name;
    const gid_t ownerId = owner->gr_gid;

    const std::string groupsNode = file("ttyUSB0", 0660);
    const std::string ownersNode = file("ttyUSB1", 0600);
    for (const std::string& node : {groupsNode, ownersNode})
        ASSERT_EQ(::chown(node.c_str(), static_cast<uid_t>(-1), ownerId), 0);
    ::chmod(groupsNode.c_str(), 0660);

    EXPECT_EQ(PortOpenFailureLine(nullptr, {"COM2", groupsNode, SerialError::NoPermission, EACCES}),
              groupsNode + ": no permission; joining the device's group grants it: sudo usermod -aG " + ownerName
                  + " $USER, then log in again");
    if (root) {
        EXPECT_EQ(ownerName, "dialout");
    }
    EXPECT_EQ(PortOpenFailureLine(nullptr, {"COM2", ownersNode, SerialError::NoPermission, EACCES}),
              ownersNode + ": no permission")
        << "a group the node does not let in is no advice";
}

TEST(PortTargetText, SaysWhatANameStandsFor)
{
    const fs::path pinnedMissing = "/dev/serial/by-id/usb-nothing-here-if00-port0";
    struct Case {
        const char* name;
        platform::SerialPortTarget target;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing", {}, "no serial device"},
        {"a built-in port", {"/dev/ttyS0", "", false, {}}, "/dev/ttyS0"},
        {"an adapter", {"/dev/ttyUSB0", "FT232R USB UART", false, {}}, "/dev/ttyUSB0\nFT232R USB UART"},
        {"a [Ports] line to a device that is there",
         {"/dev/null", "", true, {}},
         "/dev/null\nnamed in SoftResoure/Settings.ini [Ports]"},
        {"a [Ports] line to a device that is not there",
         {pinnedMissing.string(), "", true, {}},
         pinnedMissing.string() + "\nnamed in SoftResoure/Settings.ini [Ports]\nno such device"},
        // A line meant for the port that the settings do not take is named with what is wrong.
        {"no device, and a line without \"=\"",
         {"", "", false, {{platform::PortsLineFault::NoEquals, 3, "COM5 /dev/ttyUSB0"}}},
         "no serial device\nSoftResoure/Settings.ini [Ports] has a line for this port that is not taken (line 3): "
         "COM5 /dev/ttyUSB0\nit has no \"=\" between the port name and the device"},
        {"an adapter, and a line in lower case",
         {"/dev/ttyUSB0", "", false, {{platform::PortsLineFault::LetterCase, 2, "com1=/dev/ttyUSB1"}}},
         "/dev/ttyUSB0\nSoftResoure/Settings.ini [Ports] has a line for this port that is not taken (line 2): "
         "com1=/dev/ttyUSB1\nport names are written COM1 to COM8 and the section [Ports], letter for letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PortTargetText(nullptr, c.target), c.expected);
    }
}
