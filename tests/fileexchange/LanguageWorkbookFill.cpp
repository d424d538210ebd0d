/*
 * Fills the DefineLanguage column of a language workbook in place and builds small language
 * workbooks from given rows. Both ways of filling start from the same in-memory copy with the
 * translations added. One stores that copy with our writer; the other writes it out as flat
 * OpenDocument XML, has LibreOffice convert it to .xls and copies the result over the original.
 * Failures are reported as test failures of the calling test, and a fatal one ends just the
 * helper, so the caller goes on.
 */
#include "LanguageWorkbookFill.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/workbook/LibreOfficeRunner.h"

namespace {

namespace fs = std::filesystem;

// Changes the copy in memory and leaves the file alone; storing it is up to the caller.
platform::Workbook filled(const std::string& path, const Translation& translation)
{
    platform::WorkbookReadResult read = platform::readWorkbook(path);
    EXPECT_TRUE(read.ok()) << read.detail;
    for (platform::Sheet& sheet : read.workbook.sheets()) {
        if (sheet.name() == "Infor")
            continue;
        for (std::uint32_t row = 1; row < sheet.rowCount(); ++row) {
            const std::string key = sheet.cellText(row, 0).value_or("");
            // Checked before translating, so the closing row keeps its third cell as it was
            // exported.
            if (key == "End")
                break;
            // Rows with an empty key are separators and get no translation. Filling them would put
            // texts where the import tests expect empty ones.
            if (!key.empty())
                sheet.setText(row, 2, translation(sheet.cellText(row, 1).value_or("")));
        }
    }
    return std::move(read.workbook);
}

// Working character by character keeps an & that was just written from being escaped again. Bytes
// of UTF-8 sequences match no case and pass through unchanged.
std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A flat OpenDocument spreadsheet with every cell of the workbook as a text cell.
std::string flatSpreadsheet(const platform::Workbook& workbook)
{
    std::string doc = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                      R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
                      R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" )"
                      R"(office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
)";
    for (const platform::Sheet& sheet : workbook.sheets()) {
        doc += "<table:table table:name=\"" + xmlEscaped(sheet.name()) + "\">\n";
        for (std::uint32_t row = 0; row < sheet.rowCount(); ++row) {
            doc += "<table:table-row>";
            for (std::uint32_t column = 0; column < sheet.columnCount(); ++column) {
                const auto text = sheet.cellText(row, column);
                // An absent cell still needs its empty element, because cells have no column
                // number here and the ones after it would move to the left.
                if (!text) {
                    doc += "<table:table-cell/>";
                    continue;
                }
                doc += "<table:table-cell office:value-type=\"string\">";
                std::size_t start = 0;
                // Each line becomes a paragraph of its own, as a line break inside one would not
                // survive as such. "a\nb" gives a in the loop and b after it; a text without a
                // break is written just by the line after the loop.
                for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
                    doc += "<text:p>" + xmlEscaped(text->substr(start, end - start)) + "</text:p>";
                doc += "<text:p>" + xmlEscaped(text->substr(start)) + "</text:p></table:table-cell>";
            }
            doc += "</table:table-row>\n";
        }
        doc += "</table:table>\n";
    }
    return doc + "</office:spreadsheet></office:body></office:document>\n";
}

} // namespace

void FillDefineColumn(const std::string& path, const Translation& translation)
{
    // The argument is complete before the write starts, so reading from and writing to the same
    // path do not meet.
    const platform::WorkbookWriteResult written = platform::writeWorkbook(filled(path, translation), path);
    ASSERT_TRUE(written.ok()) << written.detail;
}

void FillDefineColumnWithLibreOffice(const std::string& path, const Translation& translation,
                                     const fxtest::TempFolder& scratch)
{
    const auto soffice = workbooktest::findSoffice();
    ASSERT_TRUE(soffice.has_value());
    // The stem of the workbook names the work folder, so several workbooks filled in one scratch
    // folder keep their translated files apart.
    const fs::path work = scratch.path() / ("lo-" + fs::path(path).stem().string());
    fs::create_directories(work / "out");
    const fs::path source = work / "translated.fods";
    fxtest::writeFile(source.string(), flatSpreadsheet(filled(path, translation)));
    ASSERT_TRUE(workbooktest::convertWithLibreOffice(*soffice, source.string(), "xls:MS Excel 97",
                                                     (work / "out").string(), (work / "profile").string()));
    // LibreOffice names its output after the source file, with the new extension.
    const fs::path converted = work / "out/translated.xls";
    ASSERT_TRUE(fs::exists(converted));
    // The exported workbook is already at this path, and without the option copy_file would fail
    // on it.
    fs::copy_file(converted, path, fs::copy_options::overwrite_existing);
}

void WriteLanguageWorkbookFile(const std::string& path, const std::vector<std::string>& inforTitles,
                               const std::vector<std::string>& inforRow, const std::string& sheet,
                               const std::vector<std::vector<std::string>>& rows, int columns)
{
    platform::Workbook workbook;
    if (!inforTitles.empty()) {
        platform::Sheet& infor = workbook.addSheet("Infor");
        for (std::uint32_t c = 0; c < inforTitles.size(); ++c)
            infor.setText(0, c, inforTitles[c]);
        // May be shorter than the titles or empty, which is how the tests make an Infor sheet
        // without a signature.
        for (std::uint32_t c = 0; c < inforRow.size(); ++c)
            infor.setText(1, c, inforRow[c]);
    }
    platform::Sheet& language = workbook.addSheet(sheet);
    const char* titles[] = {"sign", "English", "DefineLanguage"};
    // There are three titles, so columns must be between 0 and 3. It limits the titles alone; the
    // rows are written at the length they have.
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c)
        language.setText(0, c, titles[c]);
    for (std::uint32_t r = 0; r < rows.size(); ++r)
        for (std::uint32_t c = 0; c < rows[r].size(); ++c)
            language.setText(r + 1, c, rows[r][c]);
    const platform::WorkbookWriteResult written = platform::writeWorkbook(workbook, path);
    ASSERT_TRUE(written.ok()) << written.detail;
}
