#pragma once
// The function-code exporter: reads one device model's definition tables (ZUNT0408, or
// ZUNT0612 with its 40-floor rows) from the program's database, renders every cell as the
// function-code workbook shows it, and writes that workbook in one step (a temporary file that
// takes the chosen name once it is complete). The saved workbook is then offered to the
// desktop's program for .xls files; without one the exporter says where the file is.
//
// It owns a database connection object of its own, opened and closed within one read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datastore/CAdoConn.h"
#include "records/Records.h"

class CFunCodeExcelExport {
public:
    static constexpr const char* kFunCodeSign = "FunCode Inf Table of Quellan";
    // Shows a saved workbook in the desktop's program for it; false when there is none.
    using DesktopOpener = std::function<bool(const std::string& path)>;

    CFunCodeExcelExport();
    ~CFunCodeExcelExport();
    CFunCodeExcelExport(const CFunCodeExcelExport&) = delete;
    CFunCodeExcelExport& operator=(const CFunCodeExcelExport&) = delete;

    // The UI-text table (not owned), for this object's messages and its connection object's.
    void SetSoftLanguage(const TextList* texts);
    // None at first: the exporter then tells where it saved the workbook.
    void SetDesktopOpener(DesktopOpener opener) { m_DesktopOpener = std::move(opener); }

    // m_strDBPath = the path set with SetDBPath or else <program folder>SoftResoure/DB/DBServer.db.
    void BuildDBPath();
    // For an installation or a test that keeps the database elsewhere.
    void SetDBPath(const std::string& path) { m_strDBPathSetting = path; }
    const std::string& DBPath() const { return m_strDBPath; }
    // A fresh database connection object, then BuildDBPath.
    void InitDB();
    // Opens the database at DBPath; the name is not used. 1, or 0 after showing why.
    int OpenDB(const std::string& name, int kind);

    // Kind 1 reads the ZUNT0408 tables, any other kind the ZUNT0612 tables with the 40-floor
    // rows. False, with every table emptied, when the database or a table cannot be read (the
    // connection object has shown why); the tables of the last successful read stay until then.
    bool ReadFunCodeTables(int kind);
    // Writes the tables of the last successful ReadFunCodeTables(kind) as a workbook at path,
    // then offers it to the desktop. False, writing nothing, when no tables of that kind were
    // read, or after showing why the workbook could not be saved (a file already at the path
    // then stays as it was).
    bool WriteFunCodeWorkbook(const std::string& path, const std::string& version, const std::string& amendTime,
                              int kind);

    // The column titles this exporter writes on the named sheet of the workbook of a model
    // (the Infor sheet among them); none for a sheet it does not write, or for a model whose
    // workbook it does not write (ZUNT0920's comes from the maker of the controller).
    static std::vector<std::string> WrittenTitles(int kind, const std::string& sheet);

private:
    struct SheetLayout;
    static const std::vector<SheetLayout>& sheetLayouts();
    void clearTables();
    bool readTables(int kind);
    // UI text n, a colon, a line break and the detail.
    void showText(int index, const std::string& detail) const;

    std::unique_ptr<CAdoConn> m_pAdoConn;
    std::string m_strDBPath;
    std::string m_strDBPathSetting;
    // The cells of sheets 2 to 8 as the workbook shows them, row after row: cell c of row r of
    // a sheet with n columns is element r * n + c.
    std::vector<std::string> m_saParamTable;
    std::vector<std::string> m_saLanguageTable;
    std::vector<std::string> m_saRealTimeTable;
    std::vector<std::string> m_saRTLanguageTable;
    std::vector<std::string> m_saErrInfTable;
    std::vector<std::string> m_saErrDealTable;
    std::vector<std::string> m_sa40FloorTable;
    int m_nTablesKind = 0; // the kind whose tables the arrays hold; 0 when none were read
    DesktopOpener m_DesktopOpener;
    const TextList* m_pSoftLanguage = nullptr;
};
