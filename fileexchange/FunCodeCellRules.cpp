#include "fileexchange/FunCodeCellRules.h"

#include "platform/NumberText.h"

namespace funcode {

namespace {

std::string without(const std::string& text, const char* removed)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (std::string_view(removed).find(c) == std::string_view::npos)
            out += c;
    return out;
}

void replaceAll(std::string& text, const std::string& from, const char* to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
        text.replace(at, from.size(), to);
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) { return isDigit(c) ? c - '0' : c - 'A' + 10; }

std::string hexPair(char high, char low) { return std::to_string(hexValue(high) * 16 + hexValue(low)); }

} // namespace

std::string Cleaned(const std::string& text) { return without(text, " \n"); }
std::string LfRemoved(const std::string& text) { return without(text, "\n"); }
std::string BlanksRemoved(const std::string& text) { return without(text, " "); }

std::string Upper(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string NarrowFullWidth(const std::string& text, unsigned which)
{
    std::string out = text;
    if (which & kTilde)
        replaceAll(out, "～", "~");
    if (which & kFullStop)
        replaceAll(out, "．", ".");
    if (which & kColon)
        replaceAll(out, "：", ":");
    return out;
}

bool ParamAddress(const std::string& funCode, std::string& high, std::string& low)
{
    if (funCode.size() != 5 || !isHex(funCode[0]) || !isHex(funCode[1]) || funCode[2] != '-' || !isDigit(funCode[3])
        || !isDigit(funCode[4]))
        return false;
    high = hexPair(funCode[0], funCode[1]);
    low = funCode.substr(3);
    return true;
}

bool MonitorAddress(const std::string& funCode, std::string& high, std::string& low)
{
    if (funCode.size() != 5 || !isHex(funCode[0]) || !isHex(funCode[1]) || funCode[2] != '-' || !isHex(funCode[3])
        || !isHex(funCode[4]))
        return false;
    high = hexPair(funCode[0], funCode[1]);
    low = hexPair(funCode[3], funCode[4]);
    return true;
}

int DecimalCount(const std::string& unit)
{
    if (unit.find('.') == std::string::npos)
        return 0;
    double number = 0.0;
    if (!platform::parseDouble(unit, number))
        return -1;
    // Single precision with a nudge, so that 0.1 * 10 reaches 1 however 0.1 was rounded.
    float value = static_cast<float>(number + 0.000005);
    for (int count = 1; count <= 4; ++count) {
        value = value * 10.0f;
        if (value >= 1.0f)
            return count;
    }
    return -1;
}

void SplitRange(const std::string& area, const std::string& separator, std::string& low, std::string& high)
{
    const auto at = area.find(separator);
    if (at == std::string::npos) {
        low.clear();
        high = area;
    } else {
        low = area.substr(0, at);
        high = area.substr(at + separator.size());
    }
    if (low.find('F') != std::string::npos)
        low = "0";
    if (high.find('F') != std::string::npos)
        high = "65535";
}

int KindNumber(const std::string& text)
{
    int number = 0;
    return platform::parseInt(text, number) ? number : 0;
}

} // namespace funcode
