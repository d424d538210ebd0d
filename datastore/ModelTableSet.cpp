#include "datastore/ModelTableSet.h"

#include <cmath>

#include "platform/NumberText.h"
#include "platform/ado/Connection.h"

namespace {

using T = ModelColumnType;

// clang-format off
const ModelTable kRegisterParam{
    "_Param",
    {{"CountNum", T::Integer}, {"FunGroup", T::Text}, {"FunCode", T::Text, true}, {"AddrHi", T::Integer},
     {"AddrLo", T::Integer}, {"Name", T::Text, true}, {"AreaInf", T::Text}, {"Area", T::Text}, {"MinV", T::Real},
     {"MaxV", T::Real}, {"MinUnit", T::Integer}, {"ValueV", T::Real}, {"UnitName", T::Text}, {"Kind", T::Integer},
     {"Operate", T::Integer}, {"SerNum", T::Integer}, {"Explan", T::Text}}};

const ModelTable kRegisterLanguage{
    "_Language",
    {{"CountNum", T::Integer}, {"FunGroup", T::Text}, {"FunCode", T::Text, true}, {"Name", T::Text},
     {"AreaInf", T::Text}, {"FunGroupDef", T::Text}, {"NameDef", T::Text}, {"AreaInfDef", T::Text},
     {"Kind", T::Integer}}};
// clang-format on

const ModelTable kErrInf{
    "_ErrInf", {{"CountNum", T::Integer}, {"ErrInf", T::Text}, {"ErrInfEng", T::Text}, {"ErrInfDef", T::Text}}};

// clang-format off
const ModelTable kRealTime{
    "_RealTime",
    {{"FunCode", T::Text, true}, {"AddHi", T::Integer}, {"AddLo", T::Integer}, {"Name", T::Text, true},
     {"AreaInf", T::Text}, {"MinUnit", T::Integer}, {"UnitName", T::Text}, {"Kind", T::Integer}, {"MinV", T::Real},
     {"MaxV", T::Real}}};

const ModelTable kRTLanguage{
    "_RTLanguage",
    {{"FunCode", T::Text, true}, {"Name", T::Text, true}, {"AreaInf", T::Text}, {"NameDef", T::Text, true},
     {"AreaInfDef", T::Text}, {"Kind", T::Integer}}};

const ModelTable kErrDeal{
    "_ErrDeal",
    {{"ErrCount", T::Text}, {"ErrName", T::Text}, {"ErrCause", T::Text}, {"ErrDeal", T::Text}, {"ErrLevel", T::Integer},
     {"ErrNameEng", T::Text}, {"ErrCauseEng", T::Text}, {"ErrDealEng", T::Text}, {"ErrNameDef", T::Text},
     {"ErrCauseDef", T::Text}, {"ErrDealDef", T::Text}}};

const ModelTable k40Floor{
    "_40Floor",
    {{"FunCode", T::Text, true}, {"Name", T::Text, true}, {"NameEng", T::Text}, {"NameDef", T::Text},
     {"AreaInf", T::Text}, {"AreaInfEng", T::Text}, {"AreaInfDef", T::Text}, {"Area", T::Text, true},
     {"MinUnit", T::Integer}, {"ValueV", T::Real}, {"UnitName", T::Text}, {"Kind", T::Integer},
     {"Operate", T::Integer}, {"Explan", T::Text}}};
// clang-format on

const char* sqlType(ModelColumnType type)
{
    switch (type) {
    case T::Integer:
        return "INTEGER";
    case T::Real:
        return "REAL";
    case T::Text:
        break;
    }
    return "TEXT";
}

} // namespace

const std::vector<ModelTable>& ModelTableSet::ExtTables()
{
    // clang-format off
    static const std::vector<ModelTable> tables{
        {"_Param",
         {{"CountNum", T::Integer}, {"FunGroup", T::Text}, {"GroupId", T::Integer, true}, {"FunCode", T::Text, true},
          {"Id", T::Integer, true}, {"Area", T::Text}, {"MinV", T::Real}, {"MaxV", T::Real}, {"AreaId", T::Text},
          {"MinUnit", T::Integer}, {"ValueV", T::Real}, {"UnitName", T::Text}, {"Operate", T::Integer},
          {"Show", T::Integer}, {"Kind", T::Integer}, {"Explan", T::Text}}},
        {"_Language", {{"Id", T::Integer}, {"Chn", T::Text}, {"Eng", T::Text}, {"Def", T::Text}}},
        {"_Sys", {{"Name", T::Integer}, {"AreaId", T::Text}, {"Kind", T::Integer}}},
    };
    // clang-format on
    return tables;
}

std::vector<ModelTable> ModelTableSet::RegisterTables(bool with40Floor)
{
    std::vector<ModelTable> tables{kRegisterParam, kRegisterLanguage, kErrInf, kRealTime, kRTLanguage, kErrDeal};
    if (with40Floor)
        tables.push_back(k40Floor);
    return tables;
}

const ModelTable* ModelTableSet::Find(const std::vector<ModelTable>& set, const std::string& suffix)
{
    for (const ModelTable& table : set)
        if (suffix == table.suffix)
            return &table;
    return nullptr;
}

std::string ModelTableSet::TableName(const std::string& device, const ModelTable& table)
{
    return platform::ado::QuoteIdentifier(device + table.suffix);
}

std::string ModelTableSet::CreateStatement(const std::string& device, const ModelTable& table)
{
    std::string sql = "CREATE TABLE " + TableName(device, table) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const ModelColumn& column = table.columns[i];
        sql += (i > 0 ? ", " : "") + platform::ado::QuoteIdentifier(column.name) + " " + sqlType(column.type);
        if (column.notNull)
            sql += " NOT NULL";
    }
    return sql + ")";
}

bool ModelTableSet::ColumnValue(const ModelColumn& column, const std::string& text, platform::ado::Value& value)
{
    if (column.type == T::Text) {
        value = text;
        return true;
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    double number = 0.0;
    if (!platform::parseDouble(trimmed, number) || !std::isfinite(number))
        return false;
    if (column.type == T::Real) {
        value = number;
        return true;
    }
    long long whole = 0;
    if (platform::parseInt(trimmed, whole)) {
        value = whole;
        return true;
    }
    if (number != std::trunc(number) || std::fabs(number) > 9.0e15)
        return false;
    value = static_cast<long long>(number);
    return true;
}
