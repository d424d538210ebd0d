#pragma once
// Builds the program's database from the reviewed text files under res/: the schema, every
// seed table, and the first super user. The database is written to a temporary file beside
// the target, readable by its owner only, and renamed into place only when it is complete.
#include <optional>
#include <string>
#include <vector>

struct SeedOptions {
    std::string databasePath;
    std::string resourceFolder; // holds schema.sql and tables/*.tsv
    std::string adminName = "admin";
    std::optional<std::string> adminPassword; // none: a random one is made
    bool replaceExisting = false;
    // A database needs every table the schema has for each of its models with rows in it, the
    // device list naming each of those models, and the UI texts with every text the program
    // names; a build that lacks one is refused. Only test databases made of a few fixture
    // tables leave this off.
    bool requireEveryTable = true;
};

struct SeedResult {
    std::string adminPassword; // the password the first user got
    bool passwordGenerated = false;
    std::vector<std::string> notes; // things worth telling (e.g. a short UI-text table)
};

class SeedDatabaseBuilder {
public:
    // Throws SeedError; on failure (an incomplete resource folder among them, see requireEveryTable)
    // no database and no temporary file is left behind, and an
    // existing database is untouched. A database another connection has open, or one that
    // cannot be locked (no rights to write it, a disk error), is not replaced;
    // a replaced one goes with its write-ahead log and index, and a log or index without a
    // database is removed, so the new file holds exactly what was built.
    static SeedResult Build(const SeedOptions& options);

    // Letters and digits only, as the administration dialog accepts for passwords.
    static std::string RandomPassword(int length = 16);
    // The characters the administration dialog accepts for user names.
    static bool IsAcceptedUserName(const std::string& name);
};
