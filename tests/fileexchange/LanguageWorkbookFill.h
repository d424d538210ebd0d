#pragma once
// What a translator does to a language workbook, for the tests: fill the DefineLanguage column
// of its language sheet, with our own writer or by saving it from LibreOffice; and hand-made
// language workbooks.
#include <functional>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"

using Translation = std::function<std::string(const std::string& english)>;

// Every row of the language sheet (the sheet that is not Infor) before the End row whose key is
// not empty gets translation(English) in its DefineLanguage cell; the workbook is stored again.
void FillDefineColumn(const std::string& path, const Translation& translation);

// The same, with the workbook as LibreOffice saves it: the filled sheets go to LibreOffice as a
// flat OpenDocument spreadsheet, which it converts to .xls over the path.
void FillDefineColumnWithLibreOffice(const std::string& path, const Translation& translation,
                                     const fxtest::TempFolder& scratch);

// An Infor sheet (none when inforTitles is empty) with its titles and one row, and a language
// sheet with the first `columns` of the titles sign, English, DefineLanguage and the rows.
void WriteLanguageWorkbookFile(const std::string& path, const std::vector<std::string>& inforTitles,
                               const std::vector<std::string>& inforRow, const std::string& sheet,
                               const std::vector<std::vector<std::string>>& rows, int columns = 3);
