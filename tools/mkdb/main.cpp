// mkdb: builds the program's database SoftResoure/DB/DBServer.db from res/.
//
//   mkdb [--db PATH] [--res FOLDER] [--admin-name NAME] [--admin-password PASSWORD] [--force]
//
// Without --db the database goes next to this program. An existing database is never
// replaced unless --force is given. Without --admin-password the first user gets a random
// password, printed once.
#include <cstdio>
#include <cstring>
#include <string>

#include "datastore/ProgramFolder.h"
#include "tools/mkdb/SeedDatabaseBuilder.h"
#include "tools/mkdb/SeedError.h"

#ifndef VURN_RES_DIR
// Used when the build sets no folder; being relative, it is looked up from the directory mkdb is
// started in.
#define VURN_RES_DIR "res"
#endif

namespace {

void printUsage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: mkdb [--db PATH] [--res FOLDER] [--admin-name NAME] [--admin-password PASSWORD] [--force]\n"
                 "  --db PATH              database to build (default: <program folder>/SoftResoure/DB/DBServer.db)\n"
                 "  --res FOLDER           folder with schema.sql and tables/*.tsv (default: %s)\n"
                 "  --admin-name NAME      name of the first user, rights 0 (default: admin)\n"
                 "  --admin-password PW    its password (default: a random one, printed once)\n"
                 "  --force                replace an existing database\n",
                 VURN_RES_DIR);
}

} // namespace

// Reads the options, then makes one Build call. The exit status is 0 for a finished database or a
// help request, 1 when the build fails and 2 for a command line it cannot read. If an option is
// repeated, the last one counts.
int main(int argc, char** argv)
{
    SeedOptions options;
    options.databasePath = DefaultDatabasePath();
    options.resourceFolder = VURN_RES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that needs a value fails its test when it comes last, so "mkdb --db" ends in
        // the unknown-or-incomplete branch instead of reading past the arguments.
        const bool hasValue = i + 1 < argc;
        if (argument == "--db" && hasValue) {
            // Stepping i here keeps the loop from reading the value as an option.
            options.databasePath = argv[++i];
        } else if (argument == "--res" && hasValue) {
            options.resourceFolder = argv[++i];
        } else if (argument == "--admin-name" && hasValue) {
            options.adminName = argv[++i];
        } else if (argument == "--admin-password" && hasValue) {
            options.adminPassword = std::string(argv[++i]);
        } else if (argument == "--force") {
            options.replaceExisting = true;
        } else if (argument == "--help" || argument == "-h") {
            printUsage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "mkdb: unknown or incomplete option %s\n", argument.c_str());
            printUsage(stderr);
            return 2;
        }
    }

    try {
        const SeedResult result = SeedDatabaseBuilder::Build(options);
        // Notes go to stderr, so stdout carries just the result and, if one was made, the
        // password.
        for (const std::string& note : result.notes)
            std::fprintf(stderr, "mkdb: note: %s\n", note.c_str());
        std::printf("mkdb: built %s\n", options.databasePath.c_str());
        // A password given on the command line is not printed back.
        if (result.passwordGenerated)
            std::printf("mkdb: first user \"%s\" (rights 0) has the password %s\n"
                        "mkdb: it is shown only this once; change it after the first login\n",
                        options.adminName.c_str(), result.adminPassword.c_str());
        else
            std::printf("mkdb: first user \"%s\" (rights 0) has the password given\n", options.adminName.c_str());
        return 0;
    } catch (const SeedError& error) {
        std::fprintf(stderr, "mkdb: %s\n", error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mkdb: %s\n", error.what());
    }
    // Reached only through a handler, as the try block returns 0 on success.
    return 1;
}
