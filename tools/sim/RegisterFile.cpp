/*
 * Reads register text into a map of 16-bit words. load opens the file and hands the stream to
 * parse, which splits each line into two tokens and converts both through parseWord. A failure
 * comes back as false with a message, and load puts the path in front of the one parse gives.
 */
#include "RegisterFile.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace zuntsim {

namespace {

// The whole token has to be one number: 0x1020 and 4128 give the same word, while 12ab, -1, 65536
// and a bare 0x give nothing.
std::optional<std::uint16_t> parseWord(const std::string& token)
{
    int base = 10;
    std::size_t start = 0;
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        start = 2;
    }
    unsigned long value = 0;
    const char* first = token.data() + start;
    const char* last = token.data() + token.size();
    const auto [end, ec] = std::from_chars(first, last, value, base);
    if (ec != std::errc() || end != last || first == last || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

bool RegisterFile::parse(std::istream& text, RegisterMap::Values& values, std::string& error)
{
    RegisterMap::Values parsed;
    std::string line;
    int lineNumber = 0;
    while (std::getline(text, line)) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::string addressText, valueText, extra;
        if (!(fields >> addressText))
            continue;
        const auto address = parseWord(addressText);
        const auto value = (fields >> valueText) ? parseWord(valueText) : std::nullopt;
        if (!address || !value || (fields >> extra)) {
            error = "line " + std::to_string(lineNumber) + ": expected \"0xADDR VALUE\" with 16-bit numbers";
            return false;
        }
        // Duplicates are found by number, not by spelling, so 0x10 and 16 clash.
        if (!parsed.emplace(*address, *value).second) {
            error = "line " + std::to_string(lineNumber) + ": register " + addressText + " given twice";
            return false;
        }
    }
    // Replaces the caller's map as a whole, so text without registers leaves it empty.
    values = std::move(parsed);
    return true;
}

bool RegisterFile::load(const std::string& path, RegisterMap::Values& values, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot open register file " + path;
        return false;
    }
    if (!parse(file, values, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace zuntsim
