// Writes the fuzzer's seed workbooks with our own writer into the folder given: texts over
// several CONTINUE records, Chinese texts and sheet names, numbers, wrapped texts, merged
// areas, column widths, several sheets, and a far cell.
#include "platform/workbook/WorkbookWriter.h"

#include <cstdio>
#include <string>

using platform::Sheet;
using platform::Workbook;

namespace {

Workbook parameters()
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("功能规范-0612");
    for (std::uint32_t row = 0; row < 40; ++row) {
        sheet.setText(row, 0, "F0-" + std::to_string(row));
        sheet.setText(row, 1, "参数名称" + std::to_string(row));
        // The double factor keeps the unsigned row from wrapping: row 0 gives -3, row 12 gives 0
        // and row 39 gives 6.75.
        sheet.setNumber(row, 2, row * 0.25 - 3);
        sheet.setText(row, 3, "0:关闭#\n1:打开#", {true});
    }
    // Rows 0 to 2 of column 4, where no cell has been set.
    sheet.mergeCells({0, 2, 4, 4});
    sheet.setColumnWidth(1, 18.5);
    workbook.addSheet("Infor").setText(1, 0, "FunCode Value Table of Quellan");
    return workbook;
}

// A BIFF8 record holds at most 8224 bytes of data. The 4000 Chinese characters take 8000 bytes as
// UTF-16, so together with the 8000 letters they cannot fit into one record. The short last text
// has to be found again after the long ones.
Workbook longTexts()
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("Long");
    sheet.setText(0, 0, std::string(8000, 'a'));
    // Built by appending, because the character is three bytes in UTF-8 and the fill constructor
    // repeats a single char.
    std::string cjk;
    for (int i = 0; i < 4000; ++i)
        cjk += "电";
    sheet.setText(1, 0, cjk);
    sheet.setText(2, 0, "after");
    return workbook;
}

// One number in the last row and last column allowed, with nothing before it.
Workbook farCell()
{
    Workbook workbook;
    workbook.addSheet("Far").setNumber(Sheet::kMaxRows - 1, Sheet::kMaxColumns - 1, 1e300);
    return workbook;
}

} // namespace

// Returns 2 for a wrong argument count and 1 at the first seed that cannot be written; seeds
// written before that stay in the folder.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Workbook workbook;
    } seeds[] = {
        {"seed-parameters.xls", parameters()},
        {"seed-long-texts.xls", longTexts()},
        {"seed-far-cell.xls", farCell()},
    };
    for (const auto& seed : seeds) {
        const auto written = platform::writeWorkbook(seed.workbook, folder + "/" + seed.name);
        if (!written.ok()) {
            std::fprintf(stderr, "%s: %s\n", seed.name, written.detail.c_str());
            return 1;
        }
    }
    return 0;
}
