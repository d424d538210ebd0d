#include "TsvTable.h"

#include <charconv>
#include <fstream>

namespace zuntsim {

namespace {

std::string unescape(const std::string& raw)
{
    if (raw == "\\N")
        return {};
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == 't' || next == 'n' || next == '\\') {
                text += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
                ++i;
                continue;
            }
        }
        text += raw[i];
    }
    return text;
}

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

bool TsvTable::parse(std::istream& text, std::string& error)
{
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(text, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1) {
            header = split(line);
            continue;
        }
        if (line.empty())
            continue;
        std::vector<std::string> fields = split(line);
        if (fields.size() != header.size()) {
            error = "line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) + " fields, the header has "
                    + std::to_string(header.size());
            return false;
        }
        rows.push_back(std::move(fields));
    }
    if (header.empty() || (header.size() == 1 && header[0].empty())) {
        error = "no header line";
        return false;
    }
    header_ = std::move(header);
    rows_ = std::move(rows);
    return true;
}

bool TsvTable::load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    if (!parse(file, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::optional<std::size_t> TsvTable::column(const std::string& name) const
{
    for (std::size_t i = 0; i < header_.size(); ++i)
        if (header_[i] == name)
            return i;
    return std::nullopt;
}

const std::string& TsvTable::field(std::size_t row, const std::string& name) const
{
    static const std::string none;
    const auto index = column(name);
    if (!index || row >= rows_.size())
        return none;
    return rows_[row][*index];
}

std::optional<double> TsvTable::number(std::size_t row, const std::string& name) const
{
    const std::string& text = field(row, name);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace zuntsim
