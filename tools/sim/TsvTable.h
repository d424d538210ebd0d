#pragma once
// One seed table of the device models: a header line naming the columns, then one row per line,
// fields separated by tabs; inside a field "\t", "\n" and "\\" stand for tab, line feed and
// backslash, and a field that is exactly "\N" is NULL (read here as the empty text).
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace zuntsim {

class TsvTable {
public:
    // Parses the whole text; false with a message naming the line when a row has another number
    // of fields than the header, and the table is left as it was.
    bool parse(std::istream& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    std::size_t rowCount() const { return rows_.size(); }
    std::optional<std::size_t> column(const std::string& name) const;
    // The field of a row by column name; empty for a column the table does not have.
    const std::string& field(std::size_t row, const std::string& name) const;
    // The field as a number; nothing when it is not one.
    std::optional<double> number(std::size_t row, const std::string& name) const;

private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace zuntsim
