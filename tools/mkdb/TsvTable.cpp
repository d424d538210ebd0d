/*
 * Turns the reader's error text, given when no table comes back, into a SeedError.
 */
#include "TsvTable.h"

#include "tools/mkdb/SeedError.h"

TsvTable ReadSeedTable(const std::string& path)
{
    std::string error;
    std::optional<TsvTable> table = TsvTable::Read(path, error);
    if (!table)
        throw SeedError(error);
    return std::move(*table);
}
