#pragma once
// One seed file: res/tables/<TableName>.tsv. UTF-8 with LF line ends; line 1 holds the
// column names, every further line one row; fields are separated by tabs. Inside a field
// \t is a tab, \n a line feed and \\ a backslash; a field that is exactly \N is NULL.
#include <optional>
#include <string>
#include <vector>

struct TsvRow {
    int line = 0; // 1-based line number in the file
    std::vector<std::optional<std::string>> fields; // nullopt: NULL
};

struct TsvTable {
    std::string fileName; // as shown in messages
    std::vector<std::string> columns;
    std::vector<TsvRow> rows;

    // Reads and checks the file's form (not its columns against a table). Throws SeedError
    // naming the file and line.
    static TsvTable Read(const std::string& path);
    static TsvTable Parse(const std::string& content, const std::string& fileName);
};
