// The UI-text lookup: the loaded table's text where it has one, else the built-in English text of
// that number, which must be the seed table's English column row for row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/UiTextCatalogue.h"
#include "platform/TsvTable.h"

TEST(UiTextCatalogue, BuiltInTextsAreTheSeedTablesEnglishColumn)
{
    std::string error;
    const auto read = platform::TsvTable::Read(VURN_SOURCE_DIR "/res/tables/ZUNT_SoftLanguage.tsv", error);
    ASSERT_TRUE(read.has_value()) << error;
    const platform::TsvTable& seed = *read;
    const auto numberColumnAt = seed.Column("CountNum");
    const auto englishColumnAt = seed.Column("English");
    ASSERT_TRUE(numberColumnAt && englishColumnAt);
    const std::size_t numberColumn = *numberColumnAt, englishColumn = *englishColumnAt;
    // The loop below indexes rows by n, so a differing count has to stop the test here instead of
    // letting it run past the end.
    ASSERT_EQ(seed.rows.size(), static_cast<std::size_t>(kUiTextCount));
    for (int n = 0; n < kUiTextCount; ++n) {
        const platform::TsvRow& row = seed.rows[static_cast<std::size_t>(n)];
        SCOPED_TRACE("line " + std::to_string(row.line));
        // A text's number must equal its row position, because the lookup goes by index: row 0
        // holds "0", row 1 holds "1".
        EXPECT_EQ(row.fields.at(numberColumn), std::to_string(n));
        // Passing no table forces the built-in text; a NULL English cell has no string, so it is
        // compared as an empty one.
        EXPECT_EQ(UiText(nullptr, n), row.fields.at(englishColumn).value_or(""));
    }
}

TEST(UiTextCatalogue, MissingTextsFallBackToTheBuiltInEnglish)
{
    const std::string english46(kBuiltInUiTexts[kUiConnectionNotOpen]);
    // Five entries lie beyond the built-in texts, so index kUiTextCount + 2 is inside this table
    // and yields "loaded" though no built-in text has that number.
    UiTextTable full(kUiTextCount + 5, "loaded");
    full[kUiConnectionNotOpen] = "nicht offen";
    // Copied before the cell is cleared, so full keeps its own text.
    UiTextTable withEmptyCell = full;
    withEmptyCell[kUiConnectionNotOpen].clear(); // a NULL cell loads as an empty text
    // The ten entries must end before kUiConnectionNotOpen; a table reaching that index would
    // answer "loaded" and miss the fallback.
    const UiTextTable shortTable(10, "loaded");
    const UiTextTable empty;

    const struct {
        const char* what;
        const UiTextTable* table;
        int index;
        std::string expected;
    } cases[] = {
        {"the table's own text", &full, kUiConnectionNotOpen, "nicht offen"},
        {"no table yet", nullptr, kUiConnectionNotOpen, english46},
        {"an empty table", &empty, kUiConnectionNotOpen, english46},
        {"a table too short", &shortTable, kUiConnectionNotOpen, english46},
        {"an empty cell", &withEmptyCell, kUiConnectionNotOpen, english46},
        {"a number below 0", &full, -1, ""},
        {"a number no text has, without a table", nullptr, kUiTextCount, ""},
        {"a number the table has beyond the built-in texts", &full, kUiTextCount + 2, "loaded"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiText(c.table, c.index), c.expected) << c.what;
}
