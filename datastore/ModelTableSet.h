#pragma once
// The definition tables of a device model: for each table its name suffix and its columns in
// stored order, with their types. The device-model import creates a model's tables from these
// and inserts into them by position; the model loaders read the same columns by name. They
// match res/schema.sql, from which the shipped database is built.
#include <string>
#include <vector>

#include "platform/ado/Value.h"

enum class ModelColumnType { Integer, Real, Text };

struct ModelColumn {
    const char* name;
    ModelColumnType type;
    bool notNull = false;
    // The most characters a text column takes (nvarchar(n)); 0 for a long text without limit.
    int maxLength = 0;
};

struct ModelTable {
    const char* suffix;
    std::vector<ModelColumn> columns;
};

class ModelTableSet {
public:
    // The tables of the extended-protocol model (ZUNT0920): _Param, _Language, _Sys.
    static const std::vector<ModelTable>& ExtTables();
    // The tables of the register-protocol models in the order they are created: _Param,
    // _Language, _ErrInf, _RealTime, _RTLanguage, _ErrDeal, then _40Floor when with40Floor.
    static std::vector<ModelTable> RegisterTables(bool with40Floor);
    // The table of a set with that suffix; nullptr when the set has none.
    static const ModelTable* Find(const std::vector<ModelTable>& set, const std::string& suffix);

    // CREATE TABLE "<device><suffix>" (...) with the columns in order.
    static std::string CreateStatement(const std::string& device, const ModelTable& table);
    // The quoted table name <device><suffix>.
    static std::string TableName(const std::string& device, const ModelTable& table);

    // Why a cell text cannot be stored in its column.
    enum class Misfit { None, NotANumber, TooLong };
    // A cell text as the value its column stores: text as it is, when it has no more characters
    // than the column takes; a number column takes the text's number (blanks around it allowed;
    // an integer column also a whole number written with decimals). Misfit::NotANumber when a
    // number column's text is no such number (an empty text included), Misfit::TooLong when a
    // text is longer than its column: the row cannot be stored.
    static Misfit ColumnValue(const ModelColumn& column, const std::string& text, platform::ado::Value& value);
    // The number of characters of a UTF-8 text.
    static int CharacterCount(const std::string& text);
};
