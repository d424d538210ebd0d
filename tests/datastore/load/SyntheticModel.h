#pragma once
// Device-model tables made up for tests and benchmarks: a register-protocol model (ZUNT0408 or
// ZUNT0612) or the extended-protocol model (ZUNT0920) that keeps every positional rule, as
// seed tables that a test may change before the database is built from them.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace synth {

using Cell = std::optional<std::string>; // nullopt: NULL

struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<Cell>> rows;

    void add(std::vector<Cell> row) { rows.push_back(std::move(row)); }
    // Cell of a row by column name; the column must exist.
    Cell& at(std::size_t row, const std::string& column);
};

using Tables = std::map<std::string, Table>; // by table name

struct RegisterShape {
    std::string word = "ZUNT0612"; // or "ZUNT0408"
    int plainRows = 120;           // parameters besides the bit rows and the motor-only rows
    int motorPairs = 2;            // rows of Kind 10 and as many of Kind 11
    int bitRows = -1;              // -1: the number the model needs (77 or 31)
    int monitorRows = -1;          // -1: the number the model needs (21 or 34)
    int faultRows = 4;
    int floorRows = 3;
};

// Row layout of a register model made by RegisterModel:
//   parameter rows: 0 "F0-00" Kind 1, 1 Kind 30, 5 "F4-05", 7 Kind 40, 40 "FE-01",
//   bit rows from 70 on (Kinds 3, 4, 5 in turn), motor-only rows (10, 11 in turn) after
//   them, the last row "FF-00"; SerNum of the last row = the records per motor type.
//   monitor rows: 1 Kind 2 (fault code), 2 Kind 18, 3 Kind 25 (status word), others Kind 0.
inline constexpr int kFaultParamRow = 1;
inline constexpr int kHiddenParamRow = 7;
inline constexpr int kFirstBitRow = 70;

Tables RegisterModel(const RegisterShape& shape);
// The records a register model fills for one motor type.
int RegisterRecordCount(const RegisterShape& shape);

struct ExtShape {
    int paramRows = 400; // identifiers 1..paramRows, every Kind the loader treats
    int texts = 420;
};

// Kinds by row of an extended model: row r has Id r + 1 and Kind kExtKindCycle[r % size].
inline const std::vector<int> kExtKindCycle{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 20, 22, 40};

Tables ExtModel(const ExtShape& shape);

// The waveform channel tables (6 and 3 rows; the second has a NULL unit) and the catalogue.
Tables SharedTables();

// Builds <folder>/DB/DBServer.db from the real schema and the tables; returns its path.
std::filesystem::path BuildDatabase(const std::filesystem::path& folder, const Tables& tables);

} // namespace synth
