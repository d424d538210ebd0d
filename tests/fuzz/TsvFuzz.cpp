// libFuzzer target of the seed-table reader: byte 0 names one of the schema's tables, the rest
// is a .tsv file. The reader must refuse it with a message naming the file and line, or read
// a table whose every row has one field per column and which reads back the same when written
// again; the loader then stores it into that table of the real schema (rolled back after) or
// refuses it with a SeedError.
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/TsvTable.h"
#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "tools/mkdb/SeedError.h"
#include "tools/mkdb/SeedLoader.h"
#include "tools/mkdb/SqlScript.h"

namespace {

using fuzzsupport::require;

std::string escaped(const std::optional<std::string>& field)
{
    if (!field)
        return "\\N";
    std::string out;
    for (const char c : *field) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
    return out;
}

std::string written(const platform::TsvTable& table)
{
    std::string out;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        out += (i ? "\t" : "") + table.columns[i];
    for (const platform::TsvRow& row : table.rows) {
        out += "\n";
        for (std::size_t i = 0; i < row.fields.size(); ++i)
            out += (i ? "\t" : "") + escaped(row.fields[i]);
    }
    return out + "\n";
}

struct SchemaDatabase {
    SchemaDatabase()
    {
        std::ifstream in(std::string(VURN_SOURCE_DIR) + "/res/schema.sql", std::ios::binary);
        std::ostringstream script;
        script << in.rdbuf();
        db.OpenInMemory();
        for (const std::string& statement : SplitSqlStatements(script.str(), "schema.sql")) {
            db.Execute(statement);
            const std::size_t at = statement.find("CREATE TABLE ");
            if (at == std::string::npos)
                continue;
            std::string name = statement.substr(at + 13, statement.find_first_of(" (", at + 13) - at - 13);
            if (name.size() > 1 && name.front() == '"')
                name = name.substr(1, name.size() - 2);
            tables.push_back(name);
        }
    }
    platform::ado::Connection db;
    std::vector<std::string> tables;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SchemaDatabase schema;
    if (size == 0)
        return 0;
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    const std::optional<platform::TsvTable> table = platform::TsvTable::Parse(content, "seed.tsv", error);
    if (!table) {
        require(error.rfind("seed.tsv:", 0) == 0, "a refusal that does not name the file");
        return 0;
    }
    for (const platform::TsvRow& row : table->rows)
        require(row.fields.size() == table->columns.size(), "a row with another number of fields");

    std::string again;
    const std::optional<platform::TsvTable> reread = platform::TsvTable::Parse(written(*table), "again.tsv", again);
    require(reread.has_value(), "a table read does not read back once written");
    require(reread->columns == table->columns && reread->rows.size() == table->rows.size(), "a table reads back other");
    for (std::size_t r = 0; r < table->rows.size(); ++r)
        require(reread->rows[r].fields == table->rows[r].fields, "a row reads back other");

    const std::string& name = schema.tables[data[0] % schema.tables.size()];
    schema.db.Begin();
    try {
        SeedLoader(schema.db).Load(*table, name);
    } catch (const SeedError&) {
    } catch (const platform::ado::AdoError& failure) {
        // The loader checks every field against its column first; a statement that still fails
        // is a check it missed.
        std::fprintf(stderr, "%s\n", failure.what());
        fuzzsupport::fail("the loader let through a row that the database refused");
    }
    schema.db.Rollback();
    return 0;
}
