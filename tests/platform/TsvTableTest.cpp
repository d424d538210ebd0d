// The seed-table reader: fields, escapes and NULL as the format defines them, and a broken form
// refused with the file and line named.
#include "platform/TsvTable.h"

#include <gtest/gtest.h>

using platform::TsvTable;

TEST(TsvTable, ReadsFieldsEscapesAndNull)
{
    std::string error;
    const auto table = TsvTable::Parse("Name\tText\tNote\n"
                                       "a\tone\\ttab\\nline\\\\\t\\N\n"
                                       "b\t\t\\\\N\n",
                                       "T.tsv", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->columns, (std::vector<std::string>{"Name", "Text", "Note"}));
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[0].line, 2);
    EXPECT_EQ(table->rows[0].fields[1], std::optional<std::string>("one\ttab\nline\\"));
    EXPECT_EQ(table->rows[0].fields[2], std::nullopt) << "exactly \\N is NULL";
    EXPECT_EQ(table->rows[1].fields[1], std::optional<std::string>("")) << "an empty field is no NULL";
    EXPECT_EQ(table->rows[1].fields[2], std::optional<std::string>("\\N")) << "an escaped backslash before N is text";
    // Column gives an index from 0 that fits fields, and nullopt for a name the header lacks.
    EXPECT_EQ(table->Column("Note"), 2u);
    EXPECT_EQ(table->Column("Other"), std::nullopt);
}

TEST(TsvTable, RefusesABrokenFormNamingFileAndLine)
{
    struct Case {
        const char* content;
        const char* expected;
    };
    const Case cases[] = {
        {"A\tB\nx\n", "T.tsv:2: the row has 1 fields, the header names 2"},
        {"A\nx\r\n", "T.tsv:2: carriage return found"},
        {"A\tB\n\nx\ty\n", "T.tsv:2: a blank line, where a row of 2 fields belongs"},
        {"A\tA\n", "T.tsv:1: column A is named twice"},
        {"A\nx\\q\n", "T.tsv:2: unknown escape \\q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::string error;
        EXPECT_FALSE(TsvTable::Parse(c.content, "T.tsv", error));
        // rfind with position 0 can match only at the start, so the message must begin with the
        // expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(TsvTable::Read("/nonexistent/T.tsv", error));
    EXPECT_EQ(error, "/nonexistent/T.tsv: cannot read the file");
}
