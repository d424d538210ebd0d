#pragma once
// The program's database built from the seed tables shipped in res/ (the demo models among
// them), as the suites that need a whole real database start from it.
#include <string>

#include "tools/mkdb/SeedDatabaseBuilder.h"

namespace testsupport {

// The password of the database's first user, admin.
inline constexpr const char* kAdminPassword = "Start123";

// Builds the database at `databasePath` (its folder made if missing), first user admin /
// kAdminPassword; with `replaceExisting` a database already there is built anew. Returns the path.
inline std::string BuildShippedDatabase(const std::string& databasePath, bool replaceExisting = false)
{
    SeedOptions options;
    options.resourceFolder = std::string(VURN_SOURCE_DIR) + "/res";
    options.databasePath = databasePath;
    options.adminPassword = kAdminPassword;
    options.replaceExisting = replaceExisting;
    SeedDatabaseBuilder::Build(options);
    return options.databasePath;
}

} // namespace testsupport
