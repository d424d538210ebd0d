/*
 * Puts the rows of one seed table into the database, checking them first against the columns the
 * database itself reports. Load reads those columns from SQLite, matches the header to them,
 * builds one INSERT for the whole table, then converts and inserts row by row, so a bad cell is
 * refused with its file and line. Errors thrown by the connection are passed on as SeedError too.
 * The schema must stand before a load begins.
 */
#include "SeedLoader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "tools/mkdb/SeedError.h"

using platform::ado::AdoError;
using platform::ado::QuoteIdentifier;
using platform::ado::Value;

namespace {

enum class Affinity { Integer, Real, Text };

struct ColumnInfo {
    Affinity affinity = Affinity::Text;
    bool notNull = false;
    bool hasDefault = false;
};

// Follows SQLite's order of tests, which matters: INT is looked for first, so "POINT" counts as
// Integer. A type that matches nothing, such as "DECIMAL(5,2)" or none at all, ends as Text here,
// and its fields are bound as text without a number check.
Affinity affinityOf(std::string type)
{
    for (char& c : type)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (type.find("INT") != std::string::npos)
        return Affinity::Integer;
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos
        || type.find("TEXT") != std::string::npos)
        return Affinity::Text;
    if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos
        || type.find("DOUB") != std::string::npos)
        return Affinity::Real;
    return Affinity::Text;
}

[[noreturn]] void refuse(const std::string& fileName, int line, const std::string& why)
{
    throw SeedError(fileName + ":" + std::to_string(line) + ": " + why);
}

// from_chars stops at the first character that does not fit, so the end must be reached: "12a" and
// "12 " fail, as do a leading '+' and a number too big for long long.
bool parseWhole(const std::string& text, long long& number)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Like parseWhole, and independent of the locale's decimal sign. from_chars also takes "inf" and
// "nan", which isfinite turns away.
bool parseReal(const std::string& text, double& number)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(number);
}

} // namespace

std::size_t SeedLoader::LoadFile(const std::string& path)
{
    const std::string tableName = std::filesystem::path(path).stem().string();
    return Load(ReadSeedTable(path), tableName);
}

// Opens no transaction itself, so rows inserted before a refused one stay until the caller undoes
// them.
std::size_t SeedLoader::Load(const TsvTable& table, const std::string& tableName)
{
    const std::string& file = table.fileName;
    if (tableName == "ZUNT_UserInf")
        throw SeedError(file + ": users are not seeded from files; mkdb creates the first user itself");

    std::map<std::string, ColumnInfo> schema;
    try {
        const auto info =
            db_.Query("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)", {tableName});
        for (; !info->IsEOF(); info->MoveNext())
            schema[info->GetString(0)] = {affinityOf(info->GetString(1)), info->GetInt(2) != 0,
                                          !info->IsNull("dflt_value")};
    } catch (const AdoError& error) {
        throw SeedError(file + ": cannot read the columns of " + tableName + ": " + error.description());
    }
    if (schema.empty())
        throw SeedError(file + ": the schema has no table " + tableName);

    std::vector<ColumnInfo> columns;
    for (const std::string& name : table.columns) {
        const auto found = schema.find(name);
        if (found == schema.end())
            refuse(file, 1, "table " + tableName + " has no column " + name);
        columns.push_back(found->second);
    }
    // A column the header leaves out gets its default or NULL from SQLite, so leaving it out is
    // refused only where neither is possible.
    for (const auto& [name, info] : schema) {
        bool named = false;
        for (const std::string& column : table.columns)
            named = named || column == name;
        if (!named && info.notNull && !info.hasDefault)
            refuse(file, 1, "column " + name + " must hold a value but the header does not name it");
    }

    std::string columnList;
    std::string placeholders;
    for (const std::string& name : table.columns) {
        columnList += (columnList.empty() ? "" : ", ") + QuoteIdentifier(name);
        placeholders += placeholders.empty() ? "?" : ", ?";
    }
    const std::string insert =
        "INSERT INTO " + QuoteIdentifier(tableName) + " (" + columnList + ") VALUES (" + placeholders + ")";

    // A row written twice would store one thing twice (a text, a parameter, a model).
    std::map<std::vector<std::optional<std::string>>, int> firstLineOf;
    for (const TsvRow& row : table.rows) {
        // Rows are compared by their raw text, before conversion, so "1" and "01" differ, and so
        // do NULL and an empty field. emplace keeps the first entry, which gives the line to name.
        if (const auto [earlier, isNew] = firstLineOf.emplace(row.fields, row.line); !isNew)
            refuse(file, row.line,
                   "the same row as line " + std::to_string(earlier->second) + " (every cell the same)");
        platform::ado::Params values;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ColumnInfo& column = columns[c];
            const std::string& name = table.columns[c];
            const std::optional<std::string>& field = row.fields[c];
            const bool numeric = column.affinity != Affinity::Text;
            // An empty field means NULL in a numeric column but stays an empty string in a text
            // column.
            if (!field || (numeric && field->empty())) {
                if (column.notNull)
                    refuse(file, row.line, "column " + name + " must hold a value");
                values.emplace_back();
                continue;
            }
            if (column.affinity == Affinity::Integer) {
                long long number = 0;
                if (!parseWhole(*field, number))
                    refuse(file, row.line, "column " + name + " takes a whole number, not \"" + *field + "\"");
                values.emplace_back(number);
            } else if (column.affinity == Affinity::Real) {
                double number = 0.0;
                if (!parseReal(*field, number))
                    refuse(file, row.line, "column " + name + " takes a number, not \"" + *field + "\"");
                values.emplace_back(number);
            } else {
                values.emplace_back(*field);
            }
        }
        // Catches what the checks above cannot see, such as a broken UNIQUE constraint, and ties
        // it to the row's line.
        try {
            db_.Execute(insert, values);
        } catch (const AdoError& error) {
            refuse(file, row.line, error.description());
        }
    }
    return table.rows.size();
}
