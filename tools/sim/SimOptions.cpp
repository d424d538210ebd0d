/*
 * Turns the program's arguments into a SimConfig and holds the usage text. parse() works on a
 * local copy: it checks each option and its value in turn, then settles what depends on several
 * options together, and hands the result over only at the end. A failed parse therefore leaves the
 * caller's options as they were. Options may come in any order, and of a repeated one the last
 * counts.
 */
#include "SimOptions.h"

#include "RegisterFile.h"
#include "records/DeviceModels.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace zuntsim {

namespace {

// The whole text must be the number: "12x" stops before the end and is refused, as are "0x10",
// "+5", " 5" and an empty text. A number too large for int fails through `ec`. `value` may have
// changed even when the result is false, as with 300 for a limit of 247.
bool parseInt(const std::string& text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && value >= low && value <= high;
}

} // namespace

// The ranges and defaults told here are set in parse() and in SimController's constructor, so a
// change there needs one here too.
const char* SimOptions::usage()
{
    return "usage: zuntsim [--address N] [--kind 1|2|3|4] [--model-dir DIR] [--password N] [--identifier N]\n"
           "               [--registers FILE] [--link PATH] [--sampling-reads by-request|monitor|wave]\n"
           "Serves a simulated ZUNT controller on a new pty and prints the pty's path on the first line.\n"
           "  --address N       station address, 1 to 247 (default 1, for kind 3 33)\n"
           "  --kind K          device kind: 1 ZUNT0408, 2 ZUNT0612, 3 ZUNT0920 (extended protocol),\n"
           "                    4 ZUNT0612 with 40 floors (default 1)\n"
           "  --model-dir DIR   folder of the model seed tables the controller is built from\n"
           "                    (default: the source tree's res/tables)\n"
           "  --password N      device password, 0 to 65535: locked until it is sent (default: never locked);\n"
           "                    kinds 1, 2, 4 refuse the identifying read, kind 3 parameter writes\n"
           "  --identifier N    identifying value, 0 to 65535 (default 15000 for kind 1, 25000 for kinds 2\n"
           "                    and 4, 1 (asynchronous) for kind 3)\n"
           "  --registers FILE  kinds 1, 2, 4: a plain register map instead of a model, one \"0xADDR VALUE\" per "
           "line;\n"
           "                    its registers are storage only, nothing moves\n"
           "  --link PATH       also make PATH a symbolic link to the pty while serving\n"
           "  --sampling-reads R  kind 3: how a real-time sampling request is answered: by-request (default:\n"
           "                    a frame of the monitor's items is its read, a repeated or any other request\n"
           "                    the wave read), monitor (values from byte 4) or wave (values from byte 8)\n"
           "Runs until SIGINT or SIGTERM.\n";
}

bool SimOptions::parse(const std::vector<std::string>& arguments, SimOptions& options, std::string& error)
{
    SimOptions parsed;
    // SimConfig alone leaves the folder empty, which gives kinds 1, 2 and 4 a plain map; the
    // program starts from the model instead.
    parsed.config.modelDir = SimController::defaultModelDir();
    std::string registerFile;
    bool addressGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Parsing goes on after the help option, so a bad argument behind it still makes the parse
        // fail.
        if (name == "--help" || name == "-h") {
            parsed.showHelp = true;
            continue;
        }
        // A new option needs its name here and a branch below: a name listed without one falls
        // through to the last branch and is stored as the link path. Checking names first also
        // means an unknown option at the very end is reported as unknown, not as lacking a value.
        static const char* const known[] = {"--address",   "--kind",     "--registers",  "--link",
                                            "--model-dir", "--password", "--identifier", "--sampling-reads"};
        if (std::find(std::begin(known), std::end(known), name) == std::end(known)) {
            error = "unknown option " + name;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--link --help" sets the
        // link path to "--help" and shows no help.
        const std::string& value = arguments[++i];
        int number = 0;
        if (name == "--address") {
            if (!parseInt(value, 1, 247, number)) {
                error = "--address must be a number from 1 to 247";
                return false;
            }
            parsed.config.stationAddress = static_cast<std::uint8_t>(number);
            addressGiven = true;
        } else if (name == "--kind") {
            if (!parseInt(value, 1, 4, number) || !SimController::supportsKind(number)) {
                error = "--kind must be 1, 2, 3 or 4";
                return false;
            }
            parsed.config.kind = number;
        } else if (name == "--registers") {
            registerFile = value;
        } else if (name == "--model-dir") {
            // An empty folder would silently select the plain register map for kinds 1, 2 and 4.
            if (value.empty()) {
                error = "--model-dir needs a folder";
                return false;
            }
            parsed.config.modelDir = value;
        } else if (name == "--password" || name == "--identifier") {
            // 0 is a value like any other here; leaving the option out keeps the optional empty,
            // which is a different setting.
            if (!parseInt(value, 0, 0xFFFF, number)) {
                error = name + " must be a number from 0 to 65535";
                return false;
            }
            (name == "--password" ? parsed.config.devicePassword : parsed.config.identifyingValue) =
                static_cast<std::uint16_t>(number);
        } else if (name == "--sampling-reads") {
            static const std::pair<const char*, SamplingReads> reads[] = {
                {"by-request", SamplingReads::kByRequest},
                {"monitor", SamplingReads::kMonitor},
                {"wave", SamplingReads::kWave},
            };
            const auto found = std::find_if(std::begin(reads), std::end(reads),
                                            [&](const auto& entry) { return value == entry.first; });
            if (found == std::end(reads)) {
                error = "--sampling-reads must be by-request, monitor or wave";
                return false;
            }
            parsed.config.samplingReads = found->second;
        } else {
            parsed.config.linkPath = value;
        }
    }
    // Settled after the loop because --kind may follow --address. The flag is needed since 1 is
    // also the default: "--kind 3" gives 33, while "--kind 3 --address 1" keeps 1.
    if (models::UsesExtendedProtocol(parsed.config.kind) && !addressGiven)
        parsed.config.stationAddress = 33;
    // Checked before the file is read, so the message names the real conflict even if the file is
    // missing.
    if (models::UsesExtendedProtocol(parsed.config.kind) && !registerFile.empty()) {
        error = "--registers is for the register protocol of kinds 1, 2 and 4";
        return false;
    }
    if (!registerFile.empty()) {
        RegisterMap::Values values;
        if (!RegisterFile::load(registerFile, values, error))
            return false;
        parsed.config.registers = std::move(values);
        // SimController ignores the registers while a model folder is set, so it is cleared, even
        // one given with --model-dir.
        parsed.config.modelDir.clear();
    }
    options = std::move(parsed);
    return true;
}

} // namespace zuntsim
