// The installation's settings file: the port mapping and the login word from a regular file,
// the defaults when there is none, and a file of another kind (a FIFO, a folder) refused with
// a message instead of being opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "app/shell/ShellSettings.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/SerialLine.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class ShellSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { platform::resetSerialDevicePaths(); }

    // Loads the settings on another thread, so that a reader that blocks fails the test instead
    // of hanging it; release unblocks such a reader before the thread is waited for.
    ShellSettings LoadOrFail(const fs::path& path, const std::function<void()>& release = {})
    {
        auto loading = std::async(std::launch::async,
                                  [&path] { return ShellSettings::Load(QString::fromStdString(path.string())); });
        if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "reading " << path << " blocked";
            if (release)
                release();
        }
        return loading.get();
    }

    testsupport::TempFolder folder{"vurn-settings"};
    platform::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(ShellSettingsTest, ARegularFileGivesThePortsAndTheLoginWord)
{
    const fs::path path = folder.file("Settings.ini");
    std::ofstream(path) << "[Ports]\nCOM2=/dev/ttyUSB0\nCOM9=/dev/ttyUSB9\n[Login]\nDefaultWord=Fitter\n";
    const ShellSettings settings = LoadOrFail(path);
    EXPECT_EQ(settings.defaultLoginWord, QStringLiteral("Fitter"));
    EXPECT_EQ(platform::serialDevicePath("COM2"), "/dev/ttyUSB0");
    EXPECT_FALSE(platform::serialPortTarget("COM1").pinned);
    EXPECT_TRUE(boxes.texts().empty());

    // A symbolic link to a regular file is read as that file.
    const fs::path link = folder.file("Linked.ini");
    fs::create_symlink(path, link);
    EXPECT_EQ(LoadOrFail(link).defaultLoginWord, QStringLiteral("Fitter"));

    // No file: the defaults, silently.
    EXPECT_TRUE(LoadOrFail(folder.file("Missing.ini")).defaultLoginWord.isEmpty());
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ShellSettingsTest, AFileThatIsNotARegularFileIsIgnoredWithAMessageNamingIt)
{
    const fs::path fifo = folder.file("Settings.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path directory = folder.file("Folder.ini");
    fs::create_directory(directory);
    const fs::path linkToFifo = folder.file("Linked.ini");
    fs::create_symlink(fifo, linkToFifo);

    for (const fs::path& path : {fifo, directory, linkToFifo}) {
        SCOPED_TRACE(path.string());
        boxes.clear();
        const ShellSettings settings = LoadOrFail(path, [&fifo] {
            // A writer that opens and closes the FIFO lets a blocked reader see its end.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        });
        EXPECT_TRUE(settings.defaultLoginWord.isEmpty());
        EXPECT_FALSE(platform::serialPortTarget("COM1").pinned);
        const std::vector<std::string> shown = boxes.texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(path.string()), std::string::npos) << shown[0];
    }
}

// A settings file that turns into something else while the program runs (a folder of that
// name): the message comes in the session's language, once while it stays so, and the pins of
// the last read go, as the message says the defaults are used.
TEST_F(ShellSettingsTest, AFileThatStopsBeingARegularFileIsSaidOnceAndDropsItsPins)
{
    const UiTextTable texts = [] {
        UiTextTable table(kUiTextCount);
        for (int n = 0; n < kUiTextCount; ++n)
            table[static_cast<std::size_t>(n)] = "T" + std::to_string(n);
        return table;
    }();
    const fs::path path = folder.file("Settings.ini");
    const QString qpath = QString::fromStdString(path.string());
    std::ofstream(path) << "[Ports]\nCOM1=/dev/ttyUSB0\n";
    ShellSettings::LoadPorts(qpath, &texts);
    ASSERT_TRUE(platform::serialPortTarget("COM1").pinned);

    fs::remove(path);
    fs::create_directory(path);
    for (int connect = 0; connect < 3; ++connect)
        ShellSettings::LoadPorts(qpath, &texts);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T375\n" + path.string()});
    EXPECT_FALSE(platform::serialPortTarget("COM1").pinned) << "the defaults are used";

    // A file again, then once more a folder: said again.
    fs::remove(path);
    std::ofstream(path) << "[Ports]\nCOM1=/dev/ttyUSB0\n";
    ShellSettings::LoadPorts(qpath, &texts);
    EXPECT_TRUE(platform::serialPortTarget("COM1").pinned);
    fs::remove(path);
    fs::create_directory(path);
    boxes.clear();
    ShellSettings::LoadPorts(qpath, &texts);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T375\n" + path.string()});
}

// Every [Ports] line that is not taken is noted, with its line and what is wrong: for the port
// it means, or for every port when it names none. The lines taken, and those of other sections,
// have no note.
TEST_F(ShellSettingsTest, EveryPortsLineThatIsNotTakenIsNoted)
{
    const fs::path path = folder.file("Settings.ini");
    std::ofstream(path)
        << "; pins\n[Ports]\nCOM5 /dev/ttyUSB5\ncom6=/dev/ttyUSB6\nCOM2=/dev/ttyUSB2\nCOM9=/dev/x\n"
           "Com3 = /dev/ttyUSB3\n[ports]\nCOM4=/dev/ttyUSB4\n[Login]\ncom7=/dev/ttyUSB7\n"
           "[Ports]\nCOM1:/dev/ttyUSB1\nCOM8\xEF\xBC\x9D/dev/ttyUSB8\nCOM7=/dev/ttyUSB0\nCOM7=/dev/ttyUSB7\n"
           "pins for the lift\nLPT1=/dev/lp0\n";
    LoadOrFail(path);
    using platform::PortsLineFault;
    struct Note {
        PortsLineFault fault;
        int line;
        std::string text;
    };
    const Note noPort9{PortsLineFault::UnknownPort, 6, "COM9=/dev/x"};
    const Note noPortText{PortsLineFault::UnknownPort, 17, "pins for the lift"};
    const Note noPortLpt{PortsLineFault::UnknownPort, 18, "LPT1=/dev/lp0"};
    struct Expected {
        const char* port;
        std::vector<Note> notes; // the port's own, then those of no port, by line
    };
    // clang-format off
    const Expected expected[] = {
        {"COM1", {noPort9, {PortsLineFault::NoEquals, 13, "COM1:/dev/ttyUSB1"}, noPortText, noPortLpt}},
        {"COM2", {noPort9, noPortText, noPortLpt}},
        {"COM3", {noPort9, {PortsLineFault::LetterCase, 7, "Com3 = /dev/ttyUSB3"}, noPortText, noPortLpt}},
        {"COM4", {noPort9, {PortsLineFault::LetterCase, 9, "COM4=/dev/ttyUSB4"}, noPortText, noPortLpt}},
        {"COM5", {{PortsLineFault::NoEquals, 3, "COM5 /dev/ttyUSB5"}, noPort9, noPortText, noPortLpt}},
        {"COM6", {{PortsLineFault::LetterCase, 4, "com6=/dev/ttyUSB6"}, noPort9, noPortText, noPortLpt}},
        {"COM7", {noPort9, {PortsLineFault::Overridden, 15, "COM7=/dev/ttyUSB0"}, noPortText, noPortLpt}},
        {"COM8", {noPort9, {PortsLineFault::FullWidthEquals, 14, "COM8\xEF\xBC\x9D/dev/ttyUSB8"}, noPortText, noPortLpt}},
    };
    // clang-format on
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.port);
        const std::vector<platform::PortsLineNote> notes = platform::serialPortTarget(e.port).settingsNotes;
        ASSERT_EQ(notes.size(), e.notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].fault, e.notes[i].fault) << i;
            EXPECT_EQ(notes[i].lineNumber, e.notes[i].line) << i;
            EXPECT_EQ(notes[i].line, e.notes[i].text) << i;
        }
    }
    EXPECT_EQ(platform::serialDevicePath("COM2"), "/dev/ttyUSB2");
    EXPECT_EQ(platform::serialDevicePath("COM7"), "/dev/ttyUSB7") << "the later line is the one taken";
    for (const char* port : {"COM1", "COM5", "COM8"})
        EXPECT_TRUE(platform::serialDevicePath(port).empty()) << port;

    // The lines mended: the notes go at the next read.
    std::ofstream(path) << "[Ports]\nCOM5=/dev/ttyUSB5\n";
    ShellSettings::LoadPorts(QString::fromStdString(path.string()));
    EXPECT_TRUE(platform::serialPortTarget("COM5").settingsNotes.empty());
    EXPECT_TRUE(platform::serialPortTarget("COM1").settingsNotes.empty());
    EXPECT_EQ(platform::serialDevicePath("COM5"), "/dev/ttyUSB5");
}
