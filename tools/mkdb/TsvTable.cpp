#include "TsvTable.h"

#include <fstream>
#include <set>
#include <sstream>

#include "tools/mkdb/SeedError.h"

namespace {

[[noreturn]] void refuse(const std::string& fileName, int line, const std::string& why)
{
    throw SeedError(fileName + ":" + std::to_string(line) + ": " + why);
}

// Length of the UTF-8 sequence at text[i], or 0 when it is not well formed.
std::size_t utf8SequenceLength(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int minimum = 0;
    unsigned int value = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

void checkUtf8(const std::string& line, const std::string& fileName, int lineNumber)
{
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = utf8SequenceLength(line, i);
        if (length == 0)
            refuse(fileName, lineNumber, "the text is not valid UTF-8");
        i += length;
    }
}

std::optional<std::string> unescapeField(const std::string& raw, const std::string& fileName, int line)
{
    if (raw == "\\N")
        return std::nullopt;
    std::string field;
    field.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            field.push_back(raw[i]);
            continue;
        }
        if (i + 1 == raw.size())
            refuse(fileName, line, "a field ends with a lone backslash");
        switch (raw[++i]) {
        case 't':
            field.push_back('\t');
            break;
        case 'n':
            field.push_back('\n');
            break;
        case '\\':
            field.push_back('\\');
            break;
        default:
            refuse(fileName, line, std::string("unknown escape \\") + raw[i] + " (only \\t, \\n, \\\\ and \\N)");
        }
    }
    return field;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            parts.push_back(line.substr(start));
            return parts;
        }
        parts.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

} // namespace

TsvTable TsvTable::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SeedError(path + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw SeedError(path + ": cannot be read");
    return Parse(content.str(), path);
}

TsvTable TsvTable::Parse(const std::string& content, const std::string& fileName)
{
    TsvTable table;
    table.fileName = fileName;
    if (content.empty())
        refuse(fileName, 1, "the file is empty; line 1 must name the columns");
    if (content.rfind("\xEF\xBB\xBF", 0) == 0)
        refuse(fileName, 1, "the file starts with a byte-order mark");

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        checkUtf8(line, fileName, lineNumber);
        if (line.find('\r') != std::string::npos)
            refuse(fileName, lineNumber, "carriage return found (line ends must be LF only)");
        if (line.find('\0') != std::string::npos)
            refuse(fileName, lineNumber, "NUL character found");
        const std::vector<std::string> parts = splitTabs(line);
        if (i == 0) {
            std::set<std::string> seen;
            for (const std::string& name : parts) {
                if (name.empty())
                    refuse(fileName, 1, "an empty column name (a stray or trailing tab?)");
                if (!seen.insert(name).second)
                    refuse(fileName, 1, "column " + name + " is named twice");
                table.columns.push_back(name);
            }
            continue;
        }
        if (parts.size() != table.columns.size())
            refuse(fileName, lineNumber,
                   "the row has " + std::to_string(parts.size()) + " fields, the header names " +
                       std::to_string(table.columns.size()));
        TsvRow row;
        row.line = lineNumber;
        for (const std::string& part : parts)
            row.fields.push_back(unescapeField(part, fileName, lineNumber));
        table.rows.push_back(std::move(row));
    }
    return table;
}
