/*
 * Keeps track of which database connection the workbook code works on, and holds the checks that
 * workbook readers and writers share. The database calls and the workbook checks go through
 * m_pAdoConn, which points at the object's own connection or at a lent one. InitDB has to run
 * before OpenDB opens a file, because it sets the path. The checks return true silently and false
 * after one message box, so a caller only has to stop.
 */
#include "CExcelDataIO.h"

#include "records/Enums.h"
#include "datastore/ProgramFolder.h"
#include "fileexchange/UiTextBox.h"
#include "fileexchange/WorkbookRows.h"

// m_pOwnAdoConn is declared before m_pAdoConn and so is built first; swapping the two members
// would make get() read an unbuilt pointer.
CExcelDataIO::CExcelDataIO() : m_pOwnAdoConn(std::make_unique<CAdoConn>()), m_pAdoConn(m_pOwnAdoConn.get()) {}

// Only the own connection object goes; a lent one stays with its owner as it is.
CExcelDataIO::~CExcelDataIO() = default;

void CExcelDataIO::SetSoftLanguage(const UiTextTable* texts)
{
    m_pSoftLanguage = texts;
    // Only the own connection gets the texts; a lent one keeps whatever table its owner gave it.
    m_pOwnAdoConn->SetSoftLanguage(texts);
}

void CExcelDataIO::SetAdoConn(CAdoConn* lent)
{
    // Dropped before the switch, so that no recordset from the former connection outlives the
    // change.
    m_pExcelRecordset.reset();
    m_pAdoConn = lent ? lent : m_pOwnAdoConn.get();
}

void CExcelDataIO::BuildDBPath() { m_strDBPath = DefaultDatabasePath(); }

void CExcelDataIO::InitDB()
{
    if (!IsBorrowing())
        m_pAdoConn->CreateDbConnection();
    BuildDBPath();
}

int CExcelDataIO::OpenDB(const std::string& /*name*/, int kind)
{
    // The path and kind play no part here: the lent database stays open as its owner opened it.
    if (IsBorrowing() && m_pAdoConn->IsDbOpen())
        return 1;
    return m_pAdoConn->OpenDatabase(m_strDBPath, kind);
}

bool CExcelDataIO::HexPairToDec(std::string& text)
{
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (text.size() < 2)
        return false;
    const int high = digit(text[0]);
    const int low = digit(text[1]);
    if (high < 0 || low < 0)
        return false;
    // "1A" gives 1 * 16 + 10 = "26". Characters after the second are dropped, so "1A7" gives "26"
    // too.
    text = std::to_string(high * 16 + low);
    return true;
}

void CExcelDataIO::showText(UiTextId text) const { ShowUiTextBox(m_pSoftLanguage, text); }

bool CExcelDataIO::titlesAsWritten(const std::string& sheet, const std::vector<std::string>& found,
                                   const std::vector<std::string>& expected) const
{
    const int moved = FirstMovedTitle(found, expected);
    if (moved < 0)
        return true;
    const auto column = static_cast<std::size_t>(moved);
    // The title row may be shorter than expected; a title beyond its end is shown as empty quotes.
    ShowPlainBox(UiText(m_pSoftLanguage, kUiWorkbookTitlesMoved) + "\n" + UiText(m_pSoftLanguage, kUiSheetWord) + " "
                 + sheet + ", " + UiText(m_pSoftLanguage, kUiColumnWord) + " " + ColumnLetters(moved) + ": \""
                 + (column < found.size() ? found[column] : std::string()) + "\" ("
                 + UiText(m_pSoftLanguage, kUiTitleExpected) + " \"" + expected[column] + "\")");
    return false;
}

bool CExcelDataIO::sheetThere(const std::string& sheet) const
{
    if (m_pAdoConn->ExcelReadHasSheet(sheet))
        return true;
    ShowPlainBox(UiText(m_pSoftLanguage, kUiWorkbookSheetMissing) + "\n" + UiText(m_pSoftLanguage, kUiSheetWord) + " "
                 + sheet);
    return false;
}

bool CExcelDataIO::columnsThere(const std::string& sheet, int found, int needed) const
{
    if (found >= needed)
        return true;
    // Columns count from 0: with 3 found, numbers 0 to 2 exist and number 3 is the first one
    // missing.
    ShowPlainBox(UiText(m_pSoftLanguage, kUiWorkbookColumnsMissing) + "\n" + UiText(m_pSoftLanguage, kUiSheetWord) + " "
                 + sheet + ", " + UiText(m_pSoftLanguage, kUiColumnWord) + " " + ColumnLetters(found));
    return false;
}

bool CExcelDataIO::closeWrittenWorkbook(const std::string& path)
{
    if (m_pAdoConn->CloseExcelWrite(false) == 1)
        return true;
    ShowPlainBox(m_pAdoConn->WorkbookFailureText(kUiWorkbookNotSaved, path));
    return false;
}
