/*
 * Checks the two text inputs of the simulator, register files and command lines, through tables of
 * good and bad cases. Each case goes through a parser that returns success and fills a result or
 * an error text. The two meet in the --registers option, where the command line reads a register
 * file from disk. No simulator is started; SimController just supplies the default model folder.
 */
#include "tools/sim/RegisterFile.h"
#include "tools/sim/SimController.h"
#include "tools/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace zuntsim;

TEST(RegisterFile, ParsesGoodFilesAndRefusesBadOnesWholesale)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        // The complete map expected after a good parse, not merely the entries added.
        RegisterMap::Values values;
        const char* errorPart;
    };
    // clang-format off
    const Case cases[] = {
        {"a register given twice, once in decimal",
         "# map\n0xF000 100\n\n  0x1000   0x0003  # status\n4096 7\n", false, {}, "line 5"},
        {"good", "0xF000 100\n0x1000 0x0003 # status\n\n0XFA04 65535\n", true,
         {{0xF000, 100}, {0x1000, 3}, {0xFA04, 65535}}, ""},
        {"value too large", "0xF000 65536\n", false, {}, "line 1"},
        {"missing value", "0xF000\n", false, {}, "line 1"},
        {"extra field", "0xF000 1 2\n", false, {}, "line 1"},
        {"not a number", "0xF00G 1\n", false, {}, "line 1"},
        {"negative", "0xF000 -1\n", false, {}, "line 1"},
        {"empty file", "", true, {}, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream text(c.text);
        // The entry set beforehand tells the outcomes apart: a good file, even an empty one,
        // replaces it, and a bad file leaves it alone.
        RegisterMap::Values values{{0x0001, 1}};
        std::string error;
        EXPECT_EQ(RegisterFile::parse(text, values, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(values, c.values);
        } else {
            EXPECT_EQ(values, (RegisterMap::Values{{0x0001, 1}})) << "a bad file changes nothing";
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST(SimOptions, CommandLine)
{
    const std::string file = ::testing::TempDir() + "zuntsim-options-registers.txt";
    // The stream is a temporary and closes here, so the file is complete before an option refers
    // to it.
    std::ofstream(file) << "0x1000 5\n";
    const std::string tables = SimController::defaultModelDir();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // When false, the expected values after it are fillers and are not compared.
        bool ok;
        int kind;
        int address;
        const char* link;
        // Empty when a register file is given, since the file takes the place of the model.
        std::string modelDir;
        // No value means that no password was set, which differs from a password of 0.
        std::optional<std::uint16_t> password;
    };
    // clang-format off
    const Case cases[] = {
        {"defaults: a model from the source tree's tables, never locked", {}, true, 1, 1, "", tables, {}},
        {"model options", {"--kind", "2", "--model-dir", "/tmp/t", "--password", "1234", "--identifier", "19999"},
         true, 2, 1, "", "/tmp/t", 1234},
        {"a register file replaces the model",
         {"--kind", "4", "--address", "5", "--link", "/tmp/x", "--registers", file}, true, 4, 5, "/tmp/x", "", {}},
        {"kind 3 answers at address 33 unless told otherwise", {"--kind", "3"}, true, 3, 33, "", tables, {}},
        {"kind 3 at another address", {"--kind", "3", "--address", "2"}, true, 3, 2, "", tables, {}},
        {"kind 3 has no register file", {"--kind", "3", "--registers", file}, false, 0, 0, "", "", {}},
        {"kind 5 is not simulated", {"--kind", "5"}, false, 0, 0, "", "", {}},
        {"address 0", {"--address", "0"}, false, 0, 0, "", "", {}},
        {"address not a number", {"--address", "1x"}, false, 0, 0, "", "", {}},
        {"password beyond 16 bits", {"--password", "65536"}, false, 0, 0, "", "", {}},
        {"empty model folder", {"--model-dir", ""}, false, 0, 0, "", "", {}},
        {"missing value", {"--kind"}, false, 0, 0, "", "", {}},
        {"unknown option", {"--baud", "9600"}, false, 0, 0, "", "", {}},
        {"unknown sampling reads", {"--kind", "3", "--sampling-reads", "both"}, false, 0, 0, "", "", {}},
        {"missing register file", {"--registers", "/nonexistent/regs.txt"}, false, 0, 0, "", "", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options;
        std::string error;
        // Stops the whole test on a wrong verdict, because the options could not be judged after
        // it.
        ASSERT_EQ(SimOptions::parse(c.args, options, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.config.kind, c.kind);
        EXPECT_EQ(options.config.stationAddress, c.address);
        EXPECT_EQ(options.config.linkPath, c.link);
        EXPECT_EQ(options.config.modelDir, c.modelDir);
        EXPECT_EQ(options.config.devicePassword, c.password);
    }
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimOptions::parse({"--registers", file}, options, error));
    EXPECT_EQ(options.config.registers, (RegisterMap::Values{{0x1000, 5}}));
    // Without the option the reads go by request.
    EXPECT_EQ(options.config.samplingReads, SamplingReads::kByRequest);
    // The by-request case comes last on purpose: options still holds kWave from the step before,
    // so the check passes just if the parse sets the value again.
    for (const auto& [text, reads] :
         {std::pair{"monitor", SamplingReads::kMonitor}, std::pair{"wave", SamplingReads::kWave},
          std::pair{"by-request", SamplingReads::kByRequest}}) {
        ASSERT_TRUE(SimOptions::parse({"--kind", "3", "--sampling-reads", text}, options, error)) << text;
        EXPECT_EQ(options.config.samplingReads, reads) << text;
    }
    // Removed at the end because the parses above read the file.
    std::remove(file.c_str());
}
