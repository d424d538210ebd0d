#pragma once
// One seed table of the device models (res/tables), read by the one reader of that format, with
// the look-ups the models need: a field by row and column name, a NULL field read as the empty
// text.
#include "platform/TsvTable.h"

#include <optional>
#include <string>

namespace zuntsim {

class TsvTable {
public:
    // False with a message naming the file and line when the file cannot be read or its form
    // is broken; the table is then left as it was.
    bool load(const std::string& path, std::string& error);

    std::size_t rowCount() const { return table_.rows.size(); }
    std::optional<std::size_t> column(const std::string& name) const { return table_.Column(name); }
    // The field of a row by column name; empty for NULL and for a column the table does not have.
    const std::string& field(std::size_t row, const std::string& name) const;
    // The field as a number; nothing when it is not one.
    std::optional<double> number(std::size_t row, const std::string& name) const;

private:
    platform::TsvTable table_;
};

} // namespace zuntsim
