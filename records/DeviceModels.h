#pragma once
// What each device model is, in one table: the protocol it speaks, the family whose tables,
// sheets and layouts it shares, the words that name its tables and files, what it supports and
// the row counts the pages rely on. Every layer asks this table instead of comparing kinds;
// adding a model is one row here plus its data (seed tables, workbook sheets, simulator).
#include <array>
#include <cstddef>
#include <string_view>

#include "records/Enums.h"

namespace models {

enum class Protocol : int {
    Register, // the register protocol: fixed register blocks, 8-bit call words
    Extended, // the extended protocol: addressed items, 16-bit call words
};

struct ModelRow {
    DeviceModel kind;
    Protocol protocol;
    // The model whose tables, workbook sheets and monitor layout this one shares; the database
    // and the painter know a model by its family.
    DeviceModel family;
    // The word that names its database tables, its saved snapshots and waves, the caption and
    // the fault help; the same for every model of a family.
    std::string_view tableWord;
    // The word its parameter files and parameter workbooks carry; each model has its own.
    std::string_view paramWord;
    // Another word its TXT parameter files may carry (files of an older name of the model).
    std::string_view paramAlias;
    // Its name in function-code workbooks and in the names of its parameter documents.
    std::string_view nameWord;
    // The word its wave files and the names of its wave documents carry: the family's.
    std::string_view waveWord;
    // Lays the 40-floor rows over its family's parameters.
    bool fortyFloorRows;
    // The model it becomes when its floors go beyond 31 (DM_NONE: it has no such variant).
    DeviceModel fortyFloorVariant;
    // Counts of its tables the pages and workers rely on (register models; 0 where a count
    // does not apply).
    int terminalBitRows;  // bit rows of the terminal page
    int terminalWords;    // terminal words among the real-time rows
    int floorHeightReads; // reads of 10 registers for the heights of floors up to 31
    int floorDisplayRuns; // runs of 10 display codes before the last single one
    int carCallWords;     // car-call words that carry lamps
    int hallCallWords;    // hall-call words that carry lamps
    int callWordBits;     // lamps per call word
    // Added to an input's function number when the contact is normally closed.
    int closedInputOffset;
};

// clang-format off
inline constexpr std::array<ModelRow, 4> kModels{{
    // kind                protocol            family       table word  param word          alias       name word            wave word   40-floor rows  40-floor variant     bits terms heights runs car hall lamps closed
    {DM_ZUNT0408,          Protocol::Register, DM_ZUNT0408, "ZUNT0408", "ZUNT0408",         {},         "ZUNT0408",          "ZUNT0408", false,         DM_NONE,             77,  5,    2,      1,   2,  3,   8,    100},
    {DM_ZUNT0612,          Protocol::Register, DM_ZUNT0612, "ZUNT0612", "ZUNT0612",         {},         "ZUNT0612",          "ZUNT0612", false,         DM_ZUNT0612_40FLOOR, 31,  8,    6,      3,   4,  8,   8,    32},
    {DM_ZUNT0920,          Protocol::Extended, DM_ZUNT0920, "ZUNT0920", "ZUNT0920",         "ZUNT0816", "ZUNT0920",          "ZUNT0920", false,         DM_NONE,             0,   0,    0,      0,   4,  7,   16,   100},
    {DM_ZUNT0612_40FLOOR,  Protocol::Register, DM_ZUNT0612, "ZUNT0612", "ZUNT0612_40Floor", {},         "ZUNT0612(40Floor)", "ZUNT0612", true,          DM_NONE,             31,  8,    6,      3,   4,  8,   8,    32},
}};
// clang-format on

// The row of a model, or nullptr for a kind that names none (DM_NONE included).
constexpr const ModelRow* Find(int kind)
{
    for (const ModelRow& row : kModels)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

constexpr bool IsKnown(int kind) { return Find(kind) != nullptr; }

// One column of a model's row, or `none` for a kind that names none. It walks the rows without
// Find's null test, which gcc cannot evaluate in a constant under -fsanitize=null; the lists
// take some columns as compile-time constants.
template <typename Value>
constexpr Value ColumnOf(int kind, Value ModelRow::*column, Value none)
{
    for (const ModelRow& row : kModels)
        if (row.kind == kind)
            return row.*column;
    return none;
}

// A kind that names no model speaks neither protocol: each question takes the other protocol
// as its `none`.
constexpr bool UsesExtendedProtocol(int kind)
{
    return ColumnOf(kind, &ModelRow::protocol, Protocol::Register) == Protocol::Extended;
}

constexpr bool UsesRegisterProtocol(int kind)
{
    return ColumnOf(kind, &ModelRow::protocol, Protocol::Extended) == Protocol::Register;
}

// The family of a model, or DM_NONE for a kind that names none.
constexpr int FamilyOf(int kind) { return ColumnOf(kind, &ModelRow::family, DM_NONE); }

// A kind the probe finds: the model that heads its family (the 40-floor variant is found as
// its family and switched to afterwards).
constexpr bool IsFamilyHead(int kind) { return IsKnown(kind) && FamilyOf(kind) == kind; }

constexpr bool InZunt0408Family(int kind) { return FamilyOf(kind) == DM_ZUNT0408; }
constexpr bool InZunt0612Family(int kind) { return FamilyOf(kind) == DM_ZUNT0612; }

// The offset that marks an input's stored function number as a normally-closed contact; 0 for a
// kind that names none.
constexpr int ClosedInputOffset(int kind) { return ColumnOf(kind, &ModelRow::closedInputOffset, 0); }

// The bit rows of a register model's terminal page and the terminal words among its real-time
// rows; 0 for the extended protocol, whose terminals come in pages, and for a kind that names
// none.
constexpr int TerminalBitRows(int kind) { return ColumnOf(kind, &ModelRow::terminalBitRows, 0); }
constexpr int TerminalWords(int kind) { return ColumnOf(kind, &ModelRow::terminalWords, 0); }

constexpr bool HasFortyFloorRows(int kind) { return ColumnOf(kind, &ModelRow::fortyFloorRows, false); }

// The model a device of this kind becomes when its floors go beyond 31, or DM_NONE.
constexpr int FortyFloorVariantOf(int kind) { return ColumnOf(kind, &ModelRow::fortyFloorVariant, DM_NONE); }

// The words of a model; empty for a kind that names none.
constexpr std::string_view TableWord(int kind) { return ColumnOf(kind, &ModelRow::tableWord, std::string_view()); }
constexpr std::string_view ParamWord(int kind) { return ColumnOf(kind, &ModelRow::paramWord, std::string_view()); }
constexpr std::string_view NameWord(int kind) { return ColumnOf(kind, &ModelRow::nameWord, std::string_view()); }
constexpr std::string_view WaveWord(int kind) { return ColumnOf(kind, &ModelRow::waveWord, std::string_view()); }

// The model of a parameter-file word, or DM_NONE for a word that names none. The TXT parameter
// file also reads each model's alias.
constexpr int FromParamWord(std::string_view word, bool acceptAlias)
{
    for (const ModelRow& row : kModels)
        if (word == row.paramWord || (acceptAlias && !row.paramAlias.empty() && word == row.paramAlias))
            return row.kind;
    return DM_NONE;
}

// The family whose tables a table word names, or DM_NONE.
constexpr int FromTableWord(std::string_view word)
{
    for (const ModelRow& row : kModels)
        if (word == row.tableWord)
            return row.family;
    return DM_NONE;
}

// The model a catalogue names by its kind's decimal digits ("1" to "4"), or DM_NONE.
constexpr int FromKindText(std::string_view text)
{
    for (const ModelRow& row : kModels) {
        char digits[12] = {};
        std::size_t count = 0;
        for (int rest = row.kind; rest > 0 && count < sizeof digits; rest /= 10)
            digits[count++] = static_cast<char>('0' + rest % 10);
        bool same = count > 0 && text.size() == count;
        for (std::size_t i = 0; same && i < count; ++i)
            same = text[i] == digits[count - 1 - i];
        if (same)
            return row.kind;
    }
    return DM_NONE;
}

constexpr bool HasFortyFloorVariant(int kind) { return FortyFloorVariantOf(kind) != DM_NONE; }

// The tables this table word names hold the 40-floor rows of a variant (its "_40Floor" table).
constexpr bool TablesHoldFortyFloorRows(std::string_view tableWord)
{
    return HasFortyFloorVariant(FromTableWord(tableWord));
}

// The model a function-code workbook names, or DM_NONE.
constexpr int FromNameWord(std::string_view word)
{
    for (const ModelRow& row : kModels)
        if (word == row.nameWord)
            return row.kind;
    return DM_NONE;
}

// The model of a wave-file word: the family that writes it, or DM_NONE.
constexpr int FromWaveWord(std::string_view word)
{
    for (const ModelRow& row : kModels)
        if (word == row.waveWord)
            return row.family;
    return DM_NONE;
}

} // namespace models
