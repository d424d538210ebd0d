/*
 * Holds the table layouts of a device model as constant data and turns them into CREATE TABLE
 * statements and typed cell values. One column list drives both: CreateStatement writes the
 * columns in list order, and ColumnValue converts a cell text by the rules of one entry of that
 * list. The length limits do not reach the SQL, so ColumnValue alone enforces them; the NOT NULL
 * marks go only into the SQL and are not checked by ColumnValue.
 */
#include "datastore/ModelTableSet.h"

#include <cmath>

#include "platform/NumberText.h"
#include "platform/ado/Connection.h"

namespace {

using T = ModelColumnType;

// Text columns with a length take at most that many characters (nvarchar(n)); the others are
// long texts.
// clang-format off
const ModelTable kRegisterParam{
    "_Param",
    {{"CountNum", T::Integer},         {"FunGroup", T::Text, false, 12}, {"FunCode", T::Text, true, 10},
     {"AddrHi", T::Integer},           {"AddrLo", T::Integer},           {"Name", T::Text, true, 40},
     {"AreaInf", T::Text},             {"Area", T::Text, false, 15},     {"MinV", T::Real},
     {"MaxV", T::Real},                {"MinUnit", T::Integer},          {"ValueV", T::Real},
     {"UnitName", T::Text, false, 5},  {"Kind", T::Integer},             {"Operate", T::Integer},
     {"SerNum", T::Integer},           {"Explan", T::Text}}};

const ModelTable kRegisterLanguage{
    "_Language",
    {{"CountNum", T::Integer},            {"FunGroup", T::Text, false, 50}, {"FunCode", T::Text, true, 10},
     {"Name", T::Text, false, 150},       {"AreaInf", T::Text},             {"FunGroupDef", T::Text, false, 50},
     {"NameDef", T::Text, false, 150},    {"AreaInfDef", T::Text},          {"Kind", T::Integer}}};

const ModelTable kErrInf{
    "_ErrInf",
    {{"CountNum", T::Integer},            {"ErrInf", T::Text, false, 100},  {"ErrInfEng", T::Text, false, 200},
     {"ErrInfDef", T::Text, false, 200}}};

const ModelTable kRealTime{
    "_RealTime",
    {{"FunCode", T::Text, true, 10},      {"AddHi", T::Integer},            {"AddLo", T::Integer},
     {"Name", T::Text, true, 30},         {"AreaInf", T::Text},             {"MinUnit", T::Integer},
     {"UnitName", T::Text, false, 5},     {"Kind", T::Integer},             {"MinV", T::Real},
     {"MaxV", T::Real}}};

const ModelTable kRTLanguage{
    "_RTLanguage",
    {{"FunCode", T::Text, true, 10},      {"Name", T::Text, true, 50},      {"AreaInf", T::Text},
     {"NameDef", T::Text, true, 50},      {"AreaInfDef", T::Text},          {"Kind", T::Integer}}};

// ErrCount is a text column here, so ColumnValue stores it as written and checks only its
// ten-character limit, not that it is a number.
const ModelTable kErrDeal{
    "_ErrDeal",
    {{"ErrCount", T::Text, false, 10},    {"ErrName", T::Text},             {"ErrCause", T::Text},
     {"ErrDeal", T::Text},                {"ErrLevel", T::Integer},         {"ErrNameEng", T::Text},
     {"ErrCauseEng", T::Text},            {"ErrDealEng", T::Text},          {"ErrNameDef", T::Text},
     {"ErrCauseDef", T::Text},            {"ErrDealDef", T::Text}}};

const ModelTable k40Floor{
    "_40Floor",
    {{"FunCode", T::Text, true, 10},      {"Name", T::Text, true, 50},      {"NameEng", T::Text, false, 150},
     {"NameDef", T::Text, false, 150},    {"AreaInf", T::Text},             {"AreaInfEng", T::Text},
     {"AreaInfDef", T::Text},             {"Area", T::Text, true, 50},      {"MinUnit", T::Integer},
     {"ValueV", T::Real},                 {"UnitName", T::Text, false, 20}, {"Kind", T::Integer},
     {"Operate", T::Integer},             {"Explan", T::Text}}};
// clang-format on

const char* sqlType(ModelColumnType type)
{
    switch (type) {
    case T::Integer:
        return "INTEGER";
    case T::Real:
        return "REAL";
    // Text leaves the switch for the return below, which also gives every path through the
    // function a result.
    case T::Text:
        break;
    }
    return "TEXT";
}

} // namespace

// The set is built on the first call and lives until the program ends, so references to it and
// pointers that Find returns into it stay valid.
const std::vector<ModelTable>& ModelTableSet::ExtTables()
{
    // clang-format off
    static const std::vector<ModelTable> tables{
        {"_Param",
         {{"CountNum", T::Integer},        {"FunGroup", T::Text, false, 12}, {"GroupId", T::Integer, true},
          {"FunCode", T::Text, true, 10},  {"Id", T::Integer, true},         {"Area", T::Text, false, 30},
          {"MinV", T::Real},               {"MaxV", T::Real},                {"AreaId", T::Text},
          {"MinUnit", T::Integer},         {"ValueV", T::Real},              {"UnitName", T::Text, false, 4},
          {"Operate", T::Integer},         {"Show", T::Integer},             {"Kind", T::Integer},
          {"Explan", T::Text}}},
        {"_Language", {{"Id", T::Integer}, {"Chn", T::Text}, {"Eng", T::Text}, {"Def", T::Text}}},
        {"_Sys", {{"Name", T::Integer}, {"AreaId", T::Text}, {"Kind", T::Integer}}},
    };
    // clang-format on
    return tables;
}

// Each call returns its own copy of the layouts. The caller has to keep that vector alive for as
// long as it uses a pointer Find gave it.
std::vector<ModelTable> ModelTableSet::RegisterTables(bool with40Floor)
{
    std::vector<ModelTable> tables{kRegisterParam, kRegisterLanguage, kErrInf, kRealTime, kRTLanguage, kErrDeal};
    if (with40Floor)
        tables.push_back(k40Floor);
    return tables;
}

// The comparison is exact and case-sensitive: "_Param" is found, "_param" is not. The result
// points into the given set and dangles once that vector is destroyed or changed, so a temporary
// from RegisterTables must not be passed when the pointer is kept.
const ModelTable* ModelTableSet::Find(const std::vector<ModelTable>& set, const std::string& suffix)
{
    for (const ModelTable& table : set)
        if (suffix == table.suffix)
            return &table;
    return nullptr;
}

std::string ModelTableSet::TableName(const std::string& device, const ModelTable& table)
{
    // Device and suffix are joined before quoting so that they form a single identifier; quoting
    // them one by one would give two.
    return platform::ado::QuoteIdentifier(device + table.suffix);
}

std::string ModelTableSet::CreateStatement(const std::string& device, const ModelTable& table)
{
    std::string sql = "CREATE TABLE " + TableName(device, table) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ModelColumn& column = table.columns[i];
        // The comma goes before each column but the first, which leaves none before the closing
        // parenthesis. For device D the _Sys table becomes CREATE TABLE "D_Sys" ("Name" INTEGER,
        // "AreaId" TEXT, "Kind" INTEGER).
        sql += (i > 0 ? ", " : "") + platform::ado::QuoteIdentifier(column.name) + " " + sqlType(column.type);
        if (column.notNull)
            sql += " NOT NULL";
    }
    return sql + ")";
}

int ModelTableSet::CharacterCount(const std::string& text)
{
    int count = 0;
    // In UTF-8 each character has exactly one byte that is not of the form 10xxxxxx, so counting
    // those counts characters. The bytes 61 EF BC 9A, an "a" and a full-width colon, give 2.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) // not a continuation byte
            ++count;
    return count;
}

// Writes to value only when it returns Misfit::None; after a misfit the caller's value is
// unchanged and must not be stored as this cell.
ModelTableSet::Misfit ModelTableSet::ColumnValue(const ModelColumn& column, const std::string& text,
                                                 platform::ado::Value& value)
{
    if (column.type == T::Text) {
        // The limit counts characters, not bytes: 40 three-byte characters fit a column of 40
        // although they take 120 bytes.
        if (column.maxLength > 0 && CharacterCount(text) > column.maxLength)
            return Misfit::TooLong;
        value = text;
        return Misfit::None;
    }
    const auto first = text.find_first_not_of(' ');
    // An empty or all-blank text stops here, so the search for the last non-blank below is sure to
    // find one.
    if (first == std::string::npos)
        return Misfit::NotANumber;
    // For "  12 " the first non-blank is at 2 and the last at 3, so 3 + 1 - 2 = 2 characters are
    // taken.
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    double number = 0.0;
    // Both number types pass this check first, so infinities and NaN are refused for integer
    // columns too.
    if (!platform::parseDouble(trimmed, number) || !std::isfinite(number))
        return Misfit::NotANumber;
    if (column.type == T::Real) {
        value = number;
        return Misfit::None;
    }
    long long whole = 0;
    // The integer reading is tried before the double is used, because a double cannot hold every
    // whole number above 2^53 and would round long ones.
    if (platform::parseInt(trimmed, whole)) {
        value = whole;
        return Misfit::None;
    }
    // Reached by texts such as "3.0", which is stored as 3, while "3.5" differs from its
    // truncation and is refused. The bound lies just below 2^53 (about 9.007e15), where doubles
    // still represent each whole number exactly, so the cast below neither rounds nor overflows.
    if (number != std::trunc(number) || std::fabs(number) > 9.0e15)
        return Misfit::NotANumber;
    value = static_cast<long long>(number);
    return Misfit::None;
}
