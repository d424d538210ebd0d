/*
 * Gives the device models named access to a seed table; number() goes through field(), so NULL and
 * a missing column end up as "no number".
 */
#include "TsvTable.h"

#include <charconv>

namespace zuntsim {

bool TsvTable::load(const std::string& path, std::string& error)
{
    std::optional<platform::TsvTable> read = platform::TsvTable::Read(path, error);
    if (!read)
        return false;
    table_ = std::move(*read);
    return true;
}

const std::string& TsvTable::field(std::size_t row, const std::string& name) const
{
    // Static, because callers get a reference that must outlive this call.
    static const std::string none;
    const auto index = column(name);
    if (!index || row >= table_.rows.size())
        return none;
    const std::optional<std::string>& value = table_.rows[row].fields[*index];
    return value ? *value : none;
}

std::optional<double> TsvTable::number(std::size_t row, const std::string& name) const
{
    const std::string& text = field(row, name);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must parse: "12" gives 12, "12a" gives nothing.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace zuntsim
