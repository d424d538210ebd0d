// What the writer refuses: sheet names the format cannot hold and contents beyond its
// limits. A refused workbook leaves no file behind and an existing file as it was.
#include "WorkbookTestSupport.h"

#include "platform/workbook/SheetName.h"
#include "platform/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace platform;
using workbooktest::repeat;
using workbooktest::TempDir;

// The limit of 31 counts characters, not bytes: 31 times "故" is 93 bytes of UTF-8 and still
// passes, while 32 of either letter fail. An apostrophe is accepted inside a name but not at
// either end. The last two names are broken UTF-8: a byte that no sequence may contain, and a
// three-byte character that lacks its third byte.
TEST(SheetNames, ValidAndInvalidNames)
{
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"Infor", true},          {"功能规范-0408-英文", true},
        {"40FloorFun", true},     {"Sheet 1 (copy)", true},
        {"it's", true},           {repeat("a", 31), true},
        {repeat("故", 31), true}, {"", false},
        {repeat("a", 32), false}, {repeat("故", 32), false},
        {"a[b", false},           {"a]b", false},
        {"a:b", false},           {"a*b", false},
        {"a?b", false},           {"a/b", false},
        {"a\\b", false},          {"'quoted", false},
        {"quoted'", false},       {"bad\xff utf-8", false},
        {"half \xe6\x95", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidSheetName(c.name), c.valid) << c.name;
        // The two functions have to agree: the problem text is empty exactly when the name is
        // valid.
        EXPECT_EQ(sheetNameProblem(c.name).empty(), c.valid) << c.name;
    }
}

// Folding only ASCII letters would fail the Ä, Greek, Cyrillic and full-width pairs. Plain
// lowercasing would fail the sigma pair, because Σ becomes σ while "λόγος" ends in ς. Accents
// still count, so "Äpfel" and "Apfel" are different names.
TEST(SheetNames, ComparedWithoutLetterCase)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Infor", "INFOR", true},    {"故障信息", "故障信息", true}, {"Infor", "Infor2", false},
        {"Äpfel", "äpfel", true},    {"ÄPFEL", "äpfel", true},       {"Äpfel", "Apfel", false},
        {"ΣΟΦΊΑ", "σοφία", true},    {"λόγος", "ΛΌΓΟΣ", true},   // final sigma
        {"Лист1", "лист1", true},    {"ＡＢＣ", "ａｂｃ", true}, // full-width letters
        {"故障信息", "故障", false}, {"\xff", "\xff", true},     // not UTF-8: byte for byte
        {"\xff", "\xfe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameSheetName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// The builders put the bad values into the workbook without an error of their own; the refusal is
// expected from writeWorkbook, with one error code for each case.
TEST(WorkbookWriter, RefusesWhatTheFormatCannotHoldAndWritesNothing)
{
    using Build = std::function<void(Workbook&)>;
    // Rows and columns count from 0, so 65536 and 256 are the first indexes past the end, and the
    // merged area starts on the last valid row and ends one beyond it. In "\xc3(" the first byte
    // opens a two-byte character that the parenthesis cannot complete.
    const struct {
        const char* what;
        Build build;
        WorkbookWriteError expected;
        // clang-format off
    } cases[] = {
        {"no sheet", [](Workbook&) {}, WorkbookWriteError::NoSheets},
        {"a name with a slash", [](Workbook& w) { w.addSheet("a/b"); }, WorkbookWriteError::InvalidSheetName},
        {"an empty name", [](Workbook& w) { w.addSheet(""); }, WorkbookWriteError::InvalidSheetName},
        {"a name of 32 characters", [](Workbook& w) { w.addSheet(repeat("x", 32)); },
         WorkbookWriteError::InvalidSheetName},
        {"two sheets of one name",
         [](Workbook& w) {
             w.addSheet("Infor");
             w.addSheet("INFOR");
         },
         WorkbookWriteError::DuplicateSheetName},
        {"two sheets whose names differ in the case of a letter beyond ASCII",
         [](Workbook& w) {
             w.addSheet("Äpfel");
             w.addSheet("äpfel");
         },
         WorkbookWriteError::DuplicateSheetName},
        {"a row past the last", [](Workbook& w) { w.addSheet("S").setText(65536, 0, "x"); },
         WorkbookWriteError::CellOutOfRange},
        {"a column past the last", [](Workbook& w) { w.addSheet("S").setNumber(0, 256, 1); },
         WorkbookWriteError::CellOutOfRange},
        {"text that is not UTF-8", [](Workbook& w) { w.addSheet("S").setText(0, 0, "\xc3("); },
         WorkbookWriteError::InvalidText},
        {"a text too long for a cell", [](Workbook& w) { w.addSheet("S").setText(0, 0, std::string(32768, 'x')); },
         WorkbookWriteError::TextTooLong},
        {"not a number", [](Workbook& w) { w.addSheet("S").setNumber(0, 0, std::nan("")); },
         WorkbookWriteError::InvalidNumber},
        {"infinity",
         [](Workbook& w) { w.addSheet("S").setNumber(0, 0, -std::numeric_limits<double>::infinity()); },
         WorkbookWriteError::InvalidNumber},
        {"a merged area past the last row", [](Workbook& w) { w.addSheet("S").mergeCells({65535, 65536, 0, 0}); },
         WorkbookWriteError::InvalidMerge},
        {"a width too large", [](Workbook& w) { w.addSheet("S").setColumnWidth(0, 256); },
         WorkbookWriteError::InvalidColumnWidth},
        {"a negative width", [](Workbook& w) { w.addSheet("S").setColumnWidth(0, -1); },
         WorkbookWriteError::InvalidColumnWidth},
        {"a width for a column past the last", [](Workbook& w) { w.addSheet("S").setColumnWidth(256, 10); },
         WorkbookWriteError::InvalidColumnWidth},
        {"a bad sheet after a good one",
         [](Workbook& w) {
             // The fault comes only with the second sheet, so a writer that put sheets straight
             // into the target as it went would already have destroyed the old file.
             w.addSheet("Good").setText(0, 0, "fine");
             w.addSheet("Bad?");
         },
         WorkbookWriteError::InvalidSheetName},
    };
    // clang-format on

    for (const auto& c : cases) {
        // Names the case in each failure message, as all the cases share the checks below.
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("book.xls");
        // A file already stands at the path, so the checks can tell an untouched file from one
        // that was truncated or replaced.
        workbooktest::writeFile(path, "the old file");

        Workbook workbook;
        c.build(workbook);
        const auto result = writeWorkbook(workbook, path);
        EXPECT_EQ(result.error, c.expected);
        EXPECT_FALSE(result.detail.empty());
        EXPECT_EQ(workbooktest::readFile(path), "the old file");
        // The folder must hold nothing else, which also catches a temporary file left beside the
        // target.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
    }
}
