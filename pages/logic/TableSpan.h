#pragma once
// The first `count` records of a table, never more than it holds: counts come from the
// device or the database and are not trusted to match the table.
#include <span>
#include <vector>

template <class T>
std::span<const T> FirstRecords(const std::vector<T>& table, int count)
{
    const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
    return std::span<const T>(table).first(n < table.size() ? n : table.size());
}

template <class T>
std::span<T> FirstRecords(std::vector<T>& table, int count)
{
    const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
    return std::span<T>(table).first(n < table.size() ? n : table.size());
}
