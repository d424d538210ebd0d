#include "SimOptions.h"

#include "RegisterFile.h"

#include <charconv>

namespace zuntsim {

namespace {

bool parseInt(const std::string& text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && value >= low && value <= high;
}

} // namespace

const char* SimOptions::usage()
{
    return "usage: zuntsim [--address N] [--kind 1|2|4] [--registers FILE] [--link PATH]\n"
           "Serves a simulated ZUNT controller on a new pty and prints the pty's path on the first line.\n"
           "  --address N       station address, 1 to 247 (default 1)\n"
           "  --kind K          device kind: 1 ZUNT0408, 2 ZUNT0612, 4 ZUNT0612 with 40 floors (default 1)\n"
           "  --registers FILE  register map, one \"0xADDR VALUE\" per line (default: a built-in map)\n"
           "  --link PATH       also make PATH a symbolic link to the pty while serving\n"
           "Runs until SIGINT or SIGTERM.\n";
}

bool SimOptions::parse(const std::vector<std::string>& arguments, SimOptions& options, std::string& error)
{
    SimOptions parsed;
    std::string registerFile;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            parsed.showHelp = true;
            continue;
        }
        if (name != "--address" && name != "--kind" && name != "--registers" && name != "--link") {
            error = "unknown option " + name;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        int number = 0;
        if (name == "--address") {
            if (!parseInt(value, 1, 247, number)) {
                error = "--address must be a number from 1 to 247";
                return false;
            }
            parsed.config.stationAddress = static_cast<std::uint8_t>(number);
        } else if (name == "--kind") {
            if (!parseInt(value, 1, 4, number) || !SimController::supportsKind(number)) {
                error = "--kind must be 1, 2 or 4";
                return false;
            }
            parsed.config.kind = number;
        } else if (name == "--registers") {
            registerFile = value;
        } else {
            parsed.config.linkPath = value;
        }
    }
    if (!registerFile.empty()) {
        RegisterMap::Values values;
        if (!RegisterFile::load(registerFile, values, error))
            return false;
        parsed.config.registers = std::move(values);
    }
    options = std::move(parsed);
    return true;
}

} // namespace zuntsim
