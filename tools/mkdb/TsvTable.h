#pragma once
// The seed files res/tables/<TableName>.tsv, read by the one reader of their format.
#include <string>

#include "platform/TsvTable.h"

using platform::TsvRow;
using platform::TsvTable;

// Reads a seed file and checks its form (not its columns against a table). Throws SeedError
// naming the file and line.
TsvTable ReadSeedTable(const std::string& path);
