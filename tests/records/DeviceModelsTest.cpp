// The device-model table: each model's protocol, family and words, the questions asked of it,
// and the words read back from files.
#include <gtest/gtest.h>

#include <string_view>

#include "records/DeviceModels.h"

namespace {

struct ModelCase {
    int kind;
    bool known;
    bool extended;
    bool registers;
    int family;
    bool in0408;
    bool in0612;
    bool fortyFloorRows;
    int fortyFloorVariant;
    std::string_view tableWord;
    std::string_view paramWord;
    std::string_view nameWord;
    std::string_view waveWord;
};

// clang-format off
constexpr ModelCase kCases[] = {
    // kind                known  ext    reg    family        0408   0612   40rows variant              table       param               name                 wave
    {DM_ZUNT0408,          true,  false, true,  DM_ZUNT0408,  true,  false, false, DM_NONE,             "ZUNT0408", "ZUNT0408",         "ZUNT0408",          "ZUNT0408"},
    {DM_ZUNT0612,          true,  false, true,  DM_ZUNT0612,  false, true,  false, DM_ZUNT0612_40FLOOR, "ZUNT0612", "ZUNT0612",         "ZUNT0612",          "ZUNT0612"},
    {DM_ZUNT0920,          true,  true,  false, DM_ZUNT0920,  false, false, false, DM_NONE,             "ZUNT0920", "ZUNT0920",         "ZUNT0920",          "ZUNT0920"},
    {DM_ZUNT0612_40FLOOR,  true,  false, true,  DM_ZUNT0612,  false, true,  true,  DM_NONE,             "ZUNT0612", "ZUNT0612_40Floor", "ZUNT0612(40Floor)", "ZUNT0612"},
    {DM_NONE,              false, false, false, DM_NONE,      false, false, false, DM_NONE,             "",         "",                 "",                  ""},
    {5,                    false, false, false, DM_NONE,      false, false, false, DM_NONE,             "",         "",                 "",                  ""},
    {-1,                   false, false, false, DM_NONE,      false, false, false, DM_NONE,             "",         "",                 "",                  ""},
};
// clang-format on

} // namespace

TEST(DeviceModels, EachKindAnswersItsQuestions)
{
    for (const ModelCase& c : kCases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(models::IsKnown(c.kind), c.known);
        EXPECT_EQ(models::UsesExtendedProtocol(c.kind), c.extended);
        EXPECT_EQ(models::UsesRegisterProtocol(c.kind), c.registers);
        EXPECT_EQ(models::FamilyOf(c.kind), c.family);
        EXPECT_EQ(models::InZunt0408Family(c.kind), c.in0408);
        EXPECT_EQ(models::InZunt0612Family(c.kind), c.in0612);
        EXPECT_EQ(models::HasFortyFloorRows(c.kind), c.fortyFloorRows);
        EXPECT_EQ(models::FortyFloorVariantOf(c.kind), c.fortyFloorVariant);
        EXPECT_EQ(models::HasFortyFloorVariant(c.kind), c.fortyFloorVariant != DM_NONE);
        // The probe finds the kinds that head a family; the 40-floor variant is switched to.
        EXPECT_EQ(models::IsFamilyHead(c.kind), c.known && !c.fortyFloorRows);
        EXPECT_EQ(models::TableWord(c.kind), c.tableWord);
        EXPECT_EQ(models::ParamWord(c.kind), c.paramWord);
        EXPECT_EQ(models::NameWord(c.kind), c.nameWord);
        EXPECT_EQ(models::WaveWord(c.kind), c.waveWord);
    }
}

// A row added later must keep what the rest of the program takes for granted: one row per kind,
// a family that is a model of its own, and the family's table and wave words.
TEST(DeviceModels, EveryRowSharesItsFamilysWords)
{
    for (const models::ModelRow& row : models::kModels) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(models::Find(row.kind), &row);
        const models::ModelRow* family = models::Find(row.family);
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->family, family->kind);
        EXPECT_EQ(row.protocol, family->protocol);
        EXPECT_EQ(row.tableWord, family->tableWord);
        EXPECT_EQ(row.waveWord, family->waveWord);
        EXPECT_EQ(models::FromParamWord(row.paramWord, false), row.kind);
        EXPECT_EQ(models::FromNameWord(row.nameWord), row.kind);
        if (row.fortyFloorVariant != DM_NONE) {
            EXPECT_TRUE(models::HasFortyFloorRows(row.fortyFloorVariant));
        }
    }
}

TEST(DeviceModels, FileWordsReadBackToTheirModel)
{
    const struct {
        std::string_view word;
        int asParam; // TXT and workbook parameter files without the alias
        int asParamWithAlias;
        int asWave; // wave files and the names of database tables
        int asName; // function-code workbooks
    } cases[] = {
        {"ZUNT0408", DM_ZUNT0408, DM_ZUNT0408, DM_ZUNT0408, DM_ZUNT0408},
        {"ZUNT0612", DM_ZUNT0612, DM_ZUNT0612, DM_ZUNT0612, DM_ZUNT0612},
        {"ZUNT0920", DM_ZUNT0920, DM_ZUNT0920, DM_ZUNT0920, DM_ZUNT0920},
        {"ZUNT0612_40Floor", DM_ZUNT0612_40FLOOR, DM_ZUNT0612_40FLOOR, DM_NONE, DM_NONE},
        {"ZUNT0612(40Floor)", DM_NONE, DM_NONE, DM_NONE, DM_ZUNT0612_40FLOOR},
        {"ZUNT0816", DM_NONE, DM_ZUNT0920, DM_NONE, DM_NONE},
        {"", DM_NONE, DM_NONE, DM_NONE, DM_NONE},
        {"zunt0408", DM_NONE, DM_NONE, DM_NONE, DM_NONE},
        {"ZUNT0408 ", DM_NONE, DM_NONE, DM_NONE, DM_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(models::FromParamWord(c.word, false), c.asParam);
        EXPECT_EQ(models::FromParamWord(c.word, true), c.asParamWithAlias);
        EXPECT_EQ(models::FromWaveWord(c.word), c.asWave);
        EXPECT_EQ(models::FromTableWord(c.word), c.asWave);
        EXPECT_EQ(models::FromNameWord(c.word), c.asName);
        EXPECT_EQ(models::TablesHoldFortyFloorRows(c.word), c.word == "ZUNT0612");
    }
}

// The saved-record catalogue names a model by its kind's digits.
TEST(DeviceModels, CatalogueKindTextNamesItsModel)
{
    const struct {
        std::string_view text;
        int model;
    } cases[] = {{"1", DM_ZUNT0408}, {"2", DM_ZUNT0612}, {"3", DM_ZUNT0920}, {"4", DM_ZUNT0612_40FLOOR},
                 {"0", DM_NONE},     {"5", DM_NONE},     {"", DM_NONE},      {"01", DM_NONE},
                 {"1 ", DM_NONE},    {"-1", DM_NONE},    {"12", DM_NONE}};
    for (const auto& c : cases)
        EXPECT_EQ(models::FromKindText(c.text), c.model) << c.text;
}

// A normally-closed input is stored as its function number plus its model's offset.
TEST(DeviceModels, ClosedInputOffsetOfEachModel)
{
    const struct {
        int kind;
        int offset;
    } cases[] = {{DM_ZUNT0408, 100},
                 {DM_ZUNT0612, 32},
                 {DM_ZUNT0920, 100},
                 {DM_ZUNT0612_40FLOOR, 32},
                 {DM_NONE, 0},
                 {99, 0},
                 {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(models::ClosedInputOffset(c.kind), c.offset) << c.kind;
}

// The terminal page of a register model: its bit rows and the terminal words it reads among the
// real-time rows. The extended protocol reads its terminals by page and has neither.
TEST(DeviceModels, TerminalRowsAndWordsOfEachModel)
{
    const struct {
        int kind;
        int bitRows;
        int words;
    } cases[] = {{DM_ZUNT0408, 77, 5}, {DM_ZUNT0612, 31, 8}, {DM_ZUNT0612_40FLOOR, 31, 8},
                 {DM_ZUNT0920, 0, 0},  {DM_NONE, 0, 0},      {-1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(models::TerminalBitRows(c.kind), c.bitRows);
        EXPECT_EQ(models::TerminalWords(c.kind), c.words);
    }
}
