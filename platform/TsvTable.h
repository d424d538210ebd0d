#pragma once
// One seed table of res/tables: UTF-8 with LF line ends, no byte-order mark; line 1 names the
// columns, every further line is one row; fields are separated by tabs. Inside a field \t is a
// tab, \n a line feed and \\ a backslash; a field that is exactly \N is NULL. The one reader of
// the format, for the database builder, the simulated controller and the model import.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TsvRow {
    int line = 0;                                   // 1-based line number in the file
    std::vector<std::optional<std::string>> fields; // nullopt: NULL
};

struct TsvTable {
    std::string fileName; // as shown in messages
    std::vector<std::string> columns;
    std::vector<TsvRow> rows;

    // Reads and checks the form of a table (not its columns against anything). Nothing, and
    // `error` naming the file and line ("<file>:<line>: why"), when the form is broken.
    static std::optional<TsvTable> Read(const std::string& path, std::string& error);
    static std::optional<TsvTable> Parse(const std::string& content, const std::string& fileName, std::string& error);

    // The position of a named column.
    std::optional<std::size_t> Column(const std::string& name) const;
};

} // namespace platform
