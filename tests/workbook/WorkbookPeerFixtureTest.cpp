// Workbooks written by other programs (tests/fixtures/workbook: make-xlwt.py,
// make-writeexcel.pl, make-fixtures.sh) read with every cell, merged area and width they
// hold: texts over several CONTINUE records, empty texts, RK, MULRK and NUMBER cells,
// booleans, and formulas as their stored results.
#include "platform/workbook/WorkbookReader.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

std::string fixture(const std::string& name)
{
    return std::string(VURN_SOURCE_DIR) + "/tests/fixtures/workbook/" + name;
}

// Encodes one character in one, two or three bytes. The caller must stay below U+10000, since
// larger values need a fourth byte. U+4E00 takes the last branch and gives E4 B8 80.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The long Chinese texts of the generators: `count` characters, the i-th U+4E00 +
// (i * step) % 20000.
std::string cjkText(int count, int step)
{
    // The steps in use, 7 and 11, share no factor with 20000, and the counts stay below 20000, so
    // no character occurs twice in a text. A piece lost, doubled or swapped where two records meet
    // therefore changes the result. The highest possible character is U+9C1F, which utf8() can
    // encode.
    std::string out;
    for (int i = 0; i < count; ++i)
        out += utf8(0x4E00 + (i * step) % 20000);
    return out;
}

// make-writeexcel.pl's k-th long text: 14000 letters, the i-th 'a' + (i * k) % 26.
std::string letterText(int k)
{
    // With k = 1 the text runs through the alphabet, with k = 2 it takes every second letter (a,
    // c, e), with k = 3 every third. The three long texts differ from their second letter on, so
    // mixing them up is noticed.
    std::string out;
    for (int i = 0; i < 14000; ++i)
        out += static_cast<char>('a' + (i * k) % 26);
    return out;
}

// One position to check. The kind matters only where a text is given, and it defaults to Text, so
// the tables name it just for numbers. Booleans are expected as the texts TRUE and FALSE.
struct ExpectedCell {
    std::uint32_t row;
    std::uint32_t column;
    std::optional<std::string> text; // nullopt: no cell
    Cell::Kind kind = Cell::Kind::Text;
};

struct PeerFile {
    const char* file;
    const char* sheet;
    std::vector<ExpectedCell> cells;
    // The number of cells on the whole sheet. Positions listed with nullopt do not count, so
    // xlwt-peers.xls has 13 entries and 12 cells. The total may also include cells that are not
    // listed: lo-formulas.xls lists ten with a text and holds 11.
    std::size_t cellCount;
};

constexpr auto kText = Cell::Kind::Text;
constexpr auto kNumber = Cell::Kind::Number;

std::vector<PeerFile> peerFiles()
{
    // Cells named "after ..." follow something that is hard to skip, such as a long text, an empty
    // one or an error value. If the reader lost its place in the stream there, these cells would
    // be wrong or missing. Empty texts and errors themselves are expected to give no cell.
    return {
        {"xlwt-peers.xls",
         "Texts",
         {
             {0, 0, "FunCode"},
             {0, 1, "控制方式"},
             {1, 0, cjkText(9000, 7)},
             {2, 0, "1.75", kNumber},
             {2, 1, "42", kNumber},
             {2, 2, "-12.5", kNumber},
             {2, 3, "123456789012345", kNumber},
             {3, 0, "TRUE"},
             {3, 1, "FALSE"},
             {4, 0, "merged"},
             {5, 0, std::nullopt},
             {6, 0, "line one\nline two"},
             {7, 2, "after the long text"},
         },
         12},
        {"writeexcel-peers.xls",
         "Long texts",
         {
             {0, 0, letterText(1)},
             {1, 0, letterText(2)},
             {2, 1, letterText(3)},
             {3, 0, std::nullopt},
             {3, 1, "after the empty text"},
             {4, 0, "1", kNumber},
             {4, 1, "1.23", kNumber},
             {4, 2, "2.46", kNumber},
             {5, 0, "merged"},
         },
         8},
        {"lo-formulas.xls",
         "Formulas",
         {
             {0, 0, "1", kNumber},
             {0, 1, "1.23", kNumber},
             {1, 1, "abcd"},
             {2, 0, "TRUE"},
             {2, 1, "FALSE"},
             {3, 0, std::nullopt},
             {3, 1, "after the empty formula text"},
             {4, 0, std::nullopt},
             {4, 1, "after the error"},
             {5, 0, std::nullopt},
             {5, 1, "after the empty text"},
             {6, 0, cjkText(12000, 11)},
             {7, 0, "after the long text"},
         },
         11},
    };
}

} // namespace

TEST(PeerWorkbooks, EveryCellReadsWithItsValueAndKind)
{
    for (const PeerFile& peer : peerFiles()) {
        SCOPED_TRACE(peer.file);
        const auto read = readWorkbook(fixture(peer.file));
        ASSERT_TRUE(read.ok()) << read.detail;
        // The pointer leads into read.workbook, so it is valid only as long as read is.
        const Sheet* sheet = read.workbook.findSheet(peer.sheet);
        ASSERT_NE(sheet, nullptr);
        for (const ExpectedCell& expected : peer.cells) {
            SCOPED_TRACE(testing::Message() << "row " << expected.row << ", column " << expected.column);
            const Cell* cell = sheet->cell(expected.row, expected.column);
            // An expected gap has no cell object at all, so a cell with an empty text would fail
            // here.
            if (!expected.text) {
                EXPECT_EQ(cell, nullptr);
                continue;
            }
            ASSERT_NE(cell, nullptr);
            // The long texts take tens of thousands of bytes, so a failure shows just the first
            // 60. For the Chinese texts that is 20 whole characters of three bytes.
            EXPECT_TRUE(cell->asText() == *expected.text) << cell->asText().substr(0, 60);
            EXPECT_EQ(cell->kind, expected.kind);
        }
        EXPECT_EQ(sheet->cells().size(), peer.cellCount) << "no cell more than those";
    }
}

TEST(PeerWorkbooks, MergedAreasWidthsAndWrapFlagsReadBack)
{
    const auto xlwt = readWorkbook(fixture("xlwt-peers.xls"));
    ASSERT_TRUE(xlwt.ok()) << xlwt.detail;
    const Sheet& texts = xlwt.workbook.sheets().at(0);
    // Rows 4 and 5 across columns 0 and 1. The area keeps its text in the top left cell, which is
    // why the other test expects no cell at row 5, column 0.
    EXPECT_EQ(texts.mergedRanges(), (std::vector<CellRange>{{4, 5, 0, 1}}));
    EXPECT_EQ(texts.columnWidth(2), 20.0);
    // Row 6 holds the text with a line feed and is stored with wrapping on, while the plain
    // heading in row 0 is not. Checking both rules out a flag that is set for the whole sheet.
    EXPECT_TRUE(texts.cell(6, 0)->style.wrapText);
    EXPECT_FALSE(texts.cell(0, 0)->style.wrapText);
    ASSERT_EQ(xlwt.workbook.sheets().size(), 2u);
    EXPECT_EQ(xlwt.workbook.sheets()[1].name(), "Äpfel");
    EXPECT_EQ(xlwt.workbook.sheets()[1].cellText(0, 0), "Äpfel und Birnen");

    const auto writeExcel = readWorkbook(fixture("writeexcel-peers.xls"));
    ASSERT_TRUE(writeExcel.ok()) << writeExcel.detail;
    const Sheet& longTexts = writeExcel.workbook.sheets().at(0);
    // An area one row high still counts as merged when it spans several columns.
    EXPECT_EQ(longTexts.mergedRanges(), (std::vector<CellRange>{{5, 5, 0, 2}}));
    ASSERT_TRUE(longTexts.columnWidth(1).has_value());
    // Widths are stored in units of 1/256 of a character, so the value is compared with a
    // tolerance.
    EXPECT_NEAR(*longTexts.columnWidth(1), 30.7, 0.1) << "the width as stored, with the writer's padding";
}
