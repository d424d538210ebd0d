/*
 * Turns the text of a tab-separated table into a TsvTable, or into one message that places the
 * first fault found. Read loads the bytes and hands them to Parse, which runs parseInto and puts
 * the file name and line before the reason. parseInto first checks the content as a whole, then
 * takes it line by line: encoding and forbidden characters, the split at tabs, then the header or
 * a row. Unescaping comes after the split, so an escaped tab never divides a field.
 */
#include "platform/TsvTable.h"

#include <fstream>
#include <set>
#include <sstream>

namespace platform {

namespace {

// A fault of the form: the message names the file and the line.
struct FormError {
    int line = 0;
    std::string why;
};

// Length of the UTF-8 sequence at text[i], or 0 when it is not well formed.
std::size_t utf8SequenceLength(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Smallest code point that needs this length; a smaller value means an overlong form.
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
    // Checked before the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E4 B8 AD gives 0x4, 0x138, then 0x4E2D.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (C0 AF yields 0x2F, below 0x80), surrogates, and values past the
    // Unicode range (F4 90 80 80 yields 0x110000).
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool isUtf8(const std::string& line)
{
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = utf8SequenceLength(line, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The field's text, or nullopt for NULL; false with the fault for a broken escape.
bool unescapeField(const std::string& raw, int line, std::optional<std::string>& out, FormError& fault)
{
    // Only the whole field counts as NULL: a\N ends in the unknown-escape fault, \\N yields the
    // text \N, and an empty field is empty text.
    if (raw == "\\N") {
        out.reset();
        return true;
    }
    std::string field;
    field.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            field.push_back(raw[i]);
            continue;
        }
        if (i + 1 == raw.size()) {
            fault = {line, "a field ends with a lone backslash"};
            return false;
        }
        // The increment consumes the escaped character, so the second backslash of a pair cannot
        // begin another escape.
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
            fault = {line, std::string("unknown escape \\") + raw[i] + " (only \\t, \\n, \\\\ and \\N)"};
            return false;
        }
    }
    out = std::move(field);
    return true;
}

// Always yields one part more than there are tabs: an empty line gives one empty part, and a
// trailing tab an empty last one.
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

// A final line feed ends the last line and opens no new one: "a\nb\n" and "a\nb" both give two
// lines, "a\n\n" gives "a" and a blank.
std::vector<std::string> splitLines(const std::string& content)
{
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
    return lines;
}

bool parseInto(const std::string& content, TsvTable& table, FormError& fault)
{
    // Without this the loop below would not run, and a table without columns would pass.
    if (content.empty()) {
        fault = {1, "the file is empty; line 1 must name the columns"};
        return false;
    }
    // The mark is valid UTF-8, so it would otherwise slip into the first column's name.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) {
        fault = {1, "the file starts with a byte-order mark"};
        return false;
    }

    const std::vector<std::string> lines = splitLines(content);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        if (!isUtf8(line)) {
            fault = {lineNumber, "the text is not valid UTF-8"};
            return false;
        }
        // A CR LF file would otherwise carry the carriage return into the last field of each line.
        if (line.find('\r') != std::string::npos) {
            fault = {lineNumber, "carriage return found (line ends must be LF only)"};
            return false;
        }
        if (line.find('\0') != std::string::npos) {
            fault = {lineNumber, "NUL character found"};
            return false;
        }
        const std::vector<std::string> parts = splitTabs(line);
        if (i == 0) {
            std::set<std::string> seen;
            for (const std::string& name : parts) {
                if (name.empty()) {
                    fault = {1, "an empty column name (a stray or trailing tab?)"};
                    return false;
                }
                // Names are compared byte for byte, so Id and id are two columns.
                if (!seen.insert(name).second) {
                    fault = {1, "column " + name + " is named twice"};
                    return false;
                }
                table.columns.push_back(name);
            }
            continue;
        }
        // With a single column a blank line is a proper row holding empty text.
        if (line.empty() && table.columns.size() != 1) {
            fault = {lineNumber, "a blank line, where a row of " + std::to_string(table.columns.size())
                                     + " fields belongs (remove it)"};
            return false;
        }
        // Keeps every index from Column valid in each row's fields.
        if (parts.size() != table.columns.size()) {
            fault = {lineNumber, "the row has " + std::to_string(parts.size()) + " fields, the header names "
                                     + std::to_string(table.columns.size())};
            return false;
        }
        TsvRow row;
        row.line = lineNumber;
        row.fields.resize(parts.size());
        for (std::size_t k = 0; k < parts.size(); ++k)
            if (!unescapeField(parts[k], lineNumber, row.fields[k], fault))
                return false;
        table.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

std::optional<TsvTable> TsvTable::Read(const std::string& path, std::string& error)
{
    // Binary mode keeps carriage returns from being translated away before parseInto looks for
    // them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in)
        content << in.rdbuf();
    // An empty file passes here, since the failed insertion marks content and not in; Parse then
    // reports it.
    if (!in || in.bad()) {
        error = path + ": cannot read the file";
        return std::nullopt;
    }
    return Parse(content.str(), path, error);
}

std::optional<TsvTable> TsvTable::Parse(const std::string& content, const std::string& fileName, std::string& error)
{
    TsvTable table;
    table.fileName = fileName;
    FormError fault;
    if (!parseInto(content, table, fault)) {
        error = fileName + ":" + std::to_string(fault.line) + ": " + fault.why;
        return std::nullopt;
    }
    return table;
}

std::optional<std::size_t> TsvTable::Column(const std::string& name) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name)
            return i;
    return std::nullopt;
}

} // namespace platform
