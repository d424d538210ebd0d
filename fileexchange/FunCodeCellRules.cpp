/*
 * Turns workbook cell texts into register bytes, decimal counts, range limits and amend times. The
 * functions share no state and leave their input text unchanged; a cell that does not fit is
 * answered with false, a negative code or a fallback value. The address functions match an exact
 * five-character shape and clean nothing themselves, so blanks, line feeds and lower-case
 * hexadecimal digits have to be dealt with first, by Cleaned and Upper.
 */
#include "fileexchange/FunCodeCellRules.h"

#include <cstdio>
#include <string_view>

#include "platform/NumberText.h"

namespace funcode {

namespace {

// The second argument is a set of single characters, not a sequence: " \n" drops each blank and
// each line feed wherever it stands.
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
    // The search resumes one byte after the match, which is just behind the replacement, as the
    // callers here put in a single character.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
        text.replace(at, from.size(), to);
}

// Only upper-case letters count, and hexValue relies on that when it subtracts 'A'.
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) { return isDigit(c) ? c - '0' : c - 'A' + 10; }

// The result is decimal text: 'A' and '1' give 10 * 16 + 1, so "161".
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
    // The length is tested first, so the indexes after it stay inside the text. On a mismatch high
    // and low keep their old contents.
    if (funCode.size() != 5 || !isHex(funCode[0]) || !isHex(funCode[1]) || funCode[2] != '-' || !isDigit(funCode[3])
        || !isDigit(funCode[4]))
        return false;
    high = hexPair(funCode[0], funCode[1]);
    // The digits are copied, not converted, so a leading zero stays: "A1-05" gives "161" and "05".
    low = funCode.substr(3);
    return true;
}

bool MonitorAddress(const std::string& funCode, std::string& high, std::string& low)
{
    if (funCode.size() != 5 || !isHex(funCode[0]) || !isHex(funCode[1]) || funCode[2] != '-' || !isHex(funCode[3])
        || !isHex(funCode[4]))
        return false;
    high = hexPair(funCode[0], funCode[1]);
    // Unlike ParamAddress, the second pair is converted as well: "70-1F" gives "112" and "31".
    low = hexPair(funCode[3], funCode[4]);
    return true;
}

int DecimalCount(const std::string& unit)
{
    if (unit.find('.') == std::string::npos)
        return 0;
    double number = 0.0;
    if (!platform::parseDouble(unit, number))
        return kUnitNotANumber;
    // Single precision with a nudge, so that 0.1 * 10 reaches 1 however 0.1 was rounded.
    float value = static_cast<float>(number + 0.000005);
    // Counts the multiplications by ten until the unit reaches 1: 0.01 becomes about 0.1, then 1,
    // so the count is 2. A zero or negative unit never gets there and ends as kUnitTooFine.
    for (int count = 1; count <= 4; ++count) {
        value = value * 10.0f;
        if (value >= 1.0f)
            return count;
    }
    return kUnitTooFine;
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
    // The test runs after the split, so it also covers a text without a separator: "F1-02" alone
    // gives an empty low part and "65535".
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

namespace {

// The runs of digits of a text whose other characters are all separators of a date and time.
bool dateTimeFields(const std::string& text, std::vector<std::string>& fields)
{
    fields.clear();
    bool inField = false;
    for (const char c : text) {
        if (isDigit(c)) {
            // A new field opens only at the first digit of a run, so several separators in a row
            // produce no empty fields.
            if (!inField)
                fields.emplace_back();
            fields.back() += c;
            inField = true;
        } else if (std::string_view(".-_/: ").find(c) != std::string_view::npos) {
            inField = false;
        } else {
            return false;
        }
    }
    return true;
}

bool isDayOfMonth(int year, int month, int day)
{
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. February counts 29 days there, and the
    // leap-year rule below decides on the 29th: 2000 passes, 1900 does not.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day < 29 || leap;
}

std::string dateTimeText(int year, int month, int day, int hour, int minute, int second)
{
    char text[80]; // room for any int in each field
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

} // namespace

// The underscores it puts in are among the separators dateTimeFields knows, so
// RegistrationAmendTime can still split the result.
std::string WorkbookAmendTime(const std::string& cell)
{
    std::string text = cell;
    for (char& c : text)
        if (c == '.')
            c = '_';
    return text;
}

std::string RegistrationAmendTime(const std::string& workbookText)
{
    std::vector<std::string> fields;
    if (!dateTimeFields(workbookText, fields) || fields.empty())
        return workbookText;
    // yyyyMMdd in one run, or year, month and day apart.
    if (fields.front().size() == 8) {
        // The run is copied because the erase destroys it; its 4, 2 and 2 digits then take its
        // place as three fields, and any time fields follow.
        const std::string date = fields.front();
        fields.erase(fields.begin());
        fields.insert(fields.begin(), {date.substr(0, 4), date.substr(4, 2), date.substr(6, 2)});
    }
    // Zeros stand in for the time fields a cell leaves out: hour 8 and minute 30 alone end in
    // "08:30:00".
    int numbers[6] = {};
    // Four fields, a date with a lone hour, are not accepted. The limit of six also keeps the
    // parsing loop inside numbers.
    bool fits = fields.size() == 3 || fields.size() == 5 || fields.size() == 6;
    fits = fits && fields[0].size() == 4;
    for (std::size_t i = 1; fits && i < fields.size(); ++i)
        fits = fields[i].size() <= 2;
    for (std::size_t i = 0; fits && i < fields.size(); ++i)
        fits = platform::parseInt(fields[i], numbers[i]);
    // The fields hold digits only, so no number is negative and upper bounds are enough for the
    // time.
    if (fits && isDayOfMonth(numbers[0], numbers[1], numbers[2]) && numbers[3] < 24 && numbers[4] < 60
        && numbers[5] < 60)
        return dateTimeText(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    return workbookText;
}

} // namespace funcode
