#include "SeedDatabaseBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/rand.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "datastore/PasswordHash.h"
#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "records/UiTextCatalogue.h"
#include "tools/mkdb/DatabaseClaim.h"
#include "tools/mkdb/SeedError.h"
#include "tools/mkdb/SeedLoader.h"
#include "tools/mkdb/SqlScript.h"

namespace fs = std::filesystem;
using platform::ado::AdoError;
using platform::ado::Connection;

namespace {

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SeedError(path.string() + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Removes the temporary database (and a journal or log SQLite may have left) unless disarmed.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (armed_) {
            std::error_code ignored;
            fs::remove(path_, ignored);
            try {
                DatabaseClaim::RemoveSideFiles(path_);
            } catch (const SeedError&) {
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    void disarm() { armed_ = false; }

private:
    std::string path_;
    bool armed_ = true;
};

// The stored order of the UI texts must number them 0, 1, 2, ... : entry n of the program's
// text table is the n-th row.
void checkUiTextNumbers(Connection& db, SeedResult& result)
{
    const auto rows = db.Query("SELECT CountNum FROM ZUNT_SoftLanguage ORDER BY rowid");
    long expected = 0;
    for (; !rows->IsEOF(); rows->MoveNext(), ++expected) {
        if (rows->Field(0).toInt64() != expected)
            throw SeedError("ZUNT_SoftLanguage.tsv: row " + std::to_string(expected + 1) + " (line "
                            + std::to_string(expected + 2) + ") has CountNum " + rows->GetString(0) + ", expected "
                            + std::to_string(expected) + " (numbers run from 0 without gaps)");
    }
    if (expected < kUiTextsNamed)
        result.notes.push_back("ZUNT_SoftLanguage holds " + std::to_string(expected) + " texts; the program uses "
                               + std::to_string(kUiTextsNamed));
}

long long rowCount(Connection& db, const std::string& table)
{
    return db.Query("SELECT count(*) FROM " + platform::ado::QuoteIdentifier(table))->Field(0).toInt64();
}

// The device models the schema holds tables for ("<model>_<table>"; "ZUNT_..." are the program's
// own tables), each with its tables in name order.
std::map<std::string, std::vector<std::string>> schemaModels(Connection& db)
{
    std::map<std::string, std::vector<std::string>> models;
    const auto tables = db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (; !tables->IsEOF(); tables->MoveNext()) {
        const std::string name = tables->GetString(0);
        const std::size_t underscore = name.find('_');
        if (underscore == std::string::npos || underscore == 0 || name.compare(0, underscore, "ZUNT") == 0)
            continue;
        models[name.substr(0, underscore)].push_back(name);
    }
    return models;
}

// One refusal that names every fault found, a line each.
[[noreturn]] void refuseNamingEach(const std::vector<std::string>& faults)
{
    std::string message = "the database needs every table of the resource folder whole and with its rows, and the "
                          "folder lacks:";
    for (const std::string& line : faults)
        message += "\n  " + line;
    throw SeedError(message + "\nnothing was built or replaced");
}

// The numbers of [0, last] and of [0, named) that no row of the UI texts carries: the first
// few of them in order, and how many there are. The gaps are found between the numbers present,
// so a number far out of range in a row costs nothing.
struct MissingNumbers {
    static constexpr std::size_t kShown = 12;
    std::vector<long long> first; // at most kShown
    long long count = 0;
};
MissingNumbers missingUiTextNumbers(Connection& db)
{
    std::set<long long> present;
    const auto rows = db.Query("SELECT CountNum FROM ZUNT_SoftLanguage");
    for (; !rows->IsEOF(); rows->MoveNext())
        present.insert(rows->Field(0).toInt64());
    MissingNumbers missing;
    long long next = 0; // the lowest number not yet accounted for
    const auto gapUpTo = [&](long long end) {
        for (long long n = next; n < end && missing.first.size() < MissingNumbers::kShown; ++n)
            missing.first.push_back(n);
        missing.count += std::max(0LL, end - next);
    };
    for (const long long number : present) {
        if (number < next)
            continue;
        gapUpTo(number);
        next = number + 1;
    }
    gapUpTo(static_cast<long long>(kUiTextsNamed)); // the numbers run at least to named - 1
    return missing;
}

std::string numberList(const MissingNumbers& numbers)
{
    std::string list;
    for (std::size_t i = 0; i < numbers.first.size(); ++i)
        list += (i == 0 ? "" : ", ") + std::to_string(numbers.first[i]);
    if (numbers.count > static_cast<long long>(numbers.first.size()))
        list += " and " + std::to_string(numbers.count - static_cast<long long>(numbers.first.size())) + " more";
    return list;
}

// The device list names each model once, and only models the schema holds tables for: a model
// listed twice would be offered twice, one without tables could not be used.
void checkDeviceRows(Connection& db, const std::map<std::string, std::vector<std::string>>& models,
                     const std::function<void(const std::string&)>& lack)
{
    std::map<std::string, long long> firstLine;
    // Rows are inserted in file order from rowid 1: a row's line is its rowid plus the header.
    const auto rows = db.Query("SELECT rowid, Device FROM ZUNT_DeviceInf ORDER BY rowid");
    for (; !rows->IsEOF(); rows->MoveNext()) {
        const long long line = rows->Field(0).toInt64() + 1;
        const std::string device = rows->GetString(1);
        if (const auto [earlier, isNew] = firstLine.emplace(device, line); !isNew)
            lack("line " + std::to_string(line) + ": " + device + " is listed a second time (first on line "
                 + std::to_string(earlier->second) + ")");
        else if (!models.contains(device))
            lack("line " + std::to_string(line) + ": " + device + " has no tables in the schema");
    }
}

// A working database needs the UI texts (every text the program names), the device list (a
// row for every model the schema holds), and every table of each model with rows in it. What a
// folder lacks is listed file by file after the faults of its files (`faults`, found while
// loading them), so that one refusal names all of it; a file with a fault is not looked at again.
void refuseIncompleteTables(Connection& db, const std::set<std::string>& loaded, const std::set<std::string>& faulty,
                            std::vector<std::string> lacks, const fs::path& folder)
{
    const auto lack = [&](const std::string& table, const std::string& what) {
        lacks.push_back((folder / (table + ".tsv")).string() + ": " + what);
    };
    // A table's file is there and holds rows; otherwise its lack is noted and false returned.
    const auto hasRows = [&](const std::string& table) {
        if (faulty.contains(table))
            return false;
        if (!loaded.contains(table)) {
            lack(table, "no such file");
            return false;
        }
        if (rowCount(db, table) == 0) {
            lack(table, "no rows (only its header line)");
            return false;
        }
        return true;
    };

    const auto models = schemaModels(db);
    if (hasRows("ZUNT_DeviceInf")) {
        std::string unnamed;
        for (const auto& model : models) {
            const auto listed = db.Query("SELECT 1 FROM ZUNT_DeviceInf WHERE Device = ?", {model.first});
            if (listed->IsEOF())
                unnamed += (unnamed.empty() ? "" : ", ") + model.first;
        }
        if (!unnamed.empty())
            lack("ZUNT_DeviceInf", "no row for " + unnamed);
        checkDeviceRows(db, models, [&](const std::string& what) { lack("ZUNT_DeviceInf", what); });
    }
    if (hasRows("ZUNT_SoftLanguage")) {
        const long long texts = rowCount(db, "ZUNT_SoftLanguage");
        const MissingNumbers missing = missingUiTextNumbers(db);
        if (missing.count > 0 && missing.first.front() < texts)
            lack("ZUNT_SoftLanguage", std::string(missing.count == 1 ? "no text numbered " : "no texts numbered ")
                                          + numberList(missing) + " (the numbers run from 0 without gaps)");
        else if (texts < kUiTextsNamed)
            lack("ZUNT_SoftLanguage", std::to_string(texts) + " texts, where the program names "
                                          + std::to_string(kUiTextsNamed) + " (0 to "
                                          + std::to_string(kUiTextsNamed - 1) + ")");
    }
    for (const auto& model : models)
        for (const std::string& table : model.second)
            hasRows(table);

    if (!lacks.empty())
        refuseNamingEach(lacks);
}

std::vector<fs::path> seedFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".tsv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::string SeedDatabaseBuilder::RandomPassword(int length)
{
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr unsigned kSize = sizeof kAlphabet - 1;
    std::string password;
    while (static_cast<int>(password.size()) < length) {
        unsigned char byte = 0;
        if (RAND_bytes(&byte, 1) != 1)
            throw SeedError("no random bytes for a password");
        // Drop the bytes above the last whole multiple, so every character is equally likely.
        if (byte < 256 - 256 % kSize)
            password.push_back(kAlphabet[byte % kSize]);
    }
    return password;
}

bool SeedDatabaseBuilder::IsAcceptedUserName(const std::string& name)
{
    if (name.empty())
        return false;
    for (const char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        const bool mark = std::string_view("-_@$&%#").find(c) != std::string_view::npos;
        if (!letter && !digit && !mark)
            return false;
    }
    return true;
}

SeedResult SeedDatabaseBuilder::Build(const SeedOptions& options)
{
    SeedResult result;
    if (options.databasePath.empty())
        throw SeedError("no database path given");
    if (!IsAcceptedUserName(options.adminName))
        throw SeedError("user name \"" + options.adminName + "\" refused: use letters, digits and - _ @ $ & % # only");
    if (options.adminPassword && options.adminPassword->empty())
        throw SeedError("the password of the first user must not be empty");

    const fs::path target = fs::absolute(options.databasePath);
    std::error_code error;
    const bool replacing = fs::exists(target, error);
    if (replacing && !options.replaceExisting)
        throw SeedError(target.string() + " already exists; it is left as it is (use --force to replace it)");
    const fs::path resources = options.resourceFolder;
    const std::string schema = readWhole(resources / "schema.sql");
    const std::vector<std::string> statements = SplitSqlStatements(schema, (resources / "schema.sql").string());

    fs::create_directories(target.parent_path(), error);
    if (error)
        throw SeedError(target.parent_path().string() + ": cannot be created: " + error.message());

    // mkstemp makes the file with mode 0600, which the rename keeps.
    std::string pattern = target.string() + ".tmp-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw SeedError(target.parent_path().string() + ": cannot create a file there");
    fchmod(fd, S_IRUSR | S_IWUSR);
    close(fd);
    TemporaryFile temporary(pattern);

    {
        Connection db;
        try {
            db.OpenOrCreateFile(temporary.path());
            db.Execute("BEGIN");
            for (const std::string& statement : statements)
                db.Execute(statement);
        } catch (const AdoError& failure) {
            throw SeedError((resources / "schema.sql").string() + ": " + failure.description());
        }

        // Every file is read, so that one refusal names the fault of each.
        SeedLoader loader(db);
        std::set<std::string> loaded;
        std::set<std::string> faulty;
        std::vector<std::string> faults;
        for (const fs::path& file : seedFiles(resources / "tables")) {
            try {
                loader.LoadFile(file.string());
            } catch (const SeedError& fault) {
                faults.push_back(fault.what());
                faulty.insert(file.stem().string());
            }
            loaded.insert(file.stem().string());
        }
        if (options.requireEveryTable)
            refuseIncompleteTables(db, loaded, faulty, faults, resources / "tables");
        else if (!faults.empty())
            refuseNamingEach(faults);
        if (loaded.contains("ZUNT_SoftLanguage"))
            checkUiTextNumbers(db, result);
        else
            result.notes.push_back("no UI texts (tables/ZUNT_SoftLanguage.tsv) were found");

        result.passwordGenerated = !options.adminPassword;
        result.adminPassword = options.adminPassword ? *options.adminPassword : RandomPassword();
        const std::string stored = PasswordHash::Make(result.adminPassword);
        if (stored.empty())
            throw SeedError("the password could not be hashed");
        try {
            db.Execute("INSERT INTO ZUNT_UserInf (UserName, UserPwd, UserLimit) VALUES (?, ?, 0)",
                       {options.adminName, stored});
            db.Execute("COMMIT");
        } catch (const AdoError& failure) {
            throw SeedError(temporary.path() + ": " + failure.description());
        }
        db.Close();
    }

    // The old file is claimed only now, so that a build that fails leaves it untouched; the
    // claim is held until the new file stands in its place. Its log and index go before it
    // does: SQLite reads a log of that name into whatever file bears the name next.
    std::optional<DatabaseClaim> claim;
    if (replacing)
        claim.emplace(target);
    DatabaseClaim::RemoveSideFiles(target);
    fs::rename(temporary.path(), target, error);
    if (error)
        throw SeedError(target.string() + ": cannot be put in place: " + error.message());
    temporary.disarm();
    return result;
}
