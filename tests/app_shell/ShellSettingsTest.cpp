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
