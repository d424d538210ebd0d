#pragma once
// Looking up a UI text by its number. The table comes from the database; a number past its
// end (or no table yet) gives an empty text rather than reading out of range.
#include <string>
#include <vector>

inline const std::string& UiText(const std::vector<std::string>* table, long index)
{
    static const std::string empty;
    if (table == nullptr || index < 0 || static_cast<unsigned long>(index) >= table->size())
        return empty;
    return (*table)[static_cast<std::size_t>(index)];
}
