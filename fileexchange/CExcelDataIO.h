#pragma once
// The Excel import-export object: reads and writes .xls workbooks as database tables through
// a CAdoConn, and carries the device-model import into the database. It owns one CAdoConn of
// its own; an import may lend it the data store's, which it then only borrows: it never
// closes that one's database nor deletes it.
//
// Every workbook operation makes a fresh Excel connection object, opens the workbook and
// closes it before it reports success (reading a parameter-value workbook spans two calls).
// Failures are shown as UI texts in message boxes without caption.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datastore/CAdoConn.h"
#include "records/Enums.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"

class CDBOper;
struct ModelTable;

class CExcelDataIO {
public:
    static constexpr const char* kParamValueSign = "FunCode Value Table of Quellan";
    static constexpr const char* kSoftLanguageSign = "Language Inf Table of Quellan ZUNT_VUNS";
    static constexpr const char* kDeviceLanguageSign = "Language Inf Table of Quellan";
    // Device-language workbooks from elsewhere may carry this signature instead; both read.
    static constexpr const char* kDeviceLanguageSignOther = "Language Inf Table of Tarvelin";
    static constexpr const char* kSoftLanguageSheet = "SoftWave_Language";
    static constexpr const char* kEndKey = "End";

    // What ReadLanguageWorkbook found.
    enum LanguageWorkbookKind : int { LANGUAGE_WORKBOOK_SOFT = 1, LANGUAGE_WORKBOOK_DEVICE = 2 };

    CExcelDataIO();
    ~CExcelDataIO();
    CExcelDataIO(const CExcelDataIO&) = delete;
    CExcelDataIO& operator=(const CExcelDataIO&) = delete;

    // The UI-text table (not owned), for this object's messages and those of its own
    // connection object.
    void SetSoftLanguage(const UiTextTable* texts);
    const UiTextTable* m_pSoftLanguage = nullptr;

    // The connection in use: the own one, or the one lent by SetAdoConn.
    CAdoConn* AdoConn() const { return m_pAdoConn; }
    // Works on a lent connection from now on; nullptr returns to the own one.
    void SetAdoConn(CAdoConn* lent);
    bool IsBorrowing() const { return m_pAdoConn != m_pOwnAdoConn.get(); }

    // m_strDBPath = <program folder>SoftResoure/DB/DBServer.db.
    void BuildDBPath();
    const std::string& DBPath() const { return m_strDBPath; }
    // A fresh database connection object on the own connection (a lent one is kept as it
    // is), then BuildDBPath.
    void InitDB();
    // Opens the database at DBPath on the connection in use; a lent one that is already
    // open is used as it is. The name is not used.
    int OpenDB(const std::string& name, int kind);

    // Two hexadecimal digits ("1A", "ff") become their value in decimal ("26", "255").
    // False, with the text unchanged, when the text does not start with two such digits.
    static bool HexPairToDec(std::string& text);

    // ---- parameter-value workbook ----
    // Sheet Infor (Sign, DeviceInf, FunVersion, Engine, SaveTime) and a value table named
    // model word + "_" + version, one row per parameter that the motor type carries. True
    // once the whole workbook was written.
    bool WriteParamValueWorkbook(const std::string& path, int model, int engine, const std::string& version,
                                 const std::string& saveTime, const std::vector<strParamRec>& records);
    // Opens the workbook and checks its Infor sheet; gives model, motor type and version
    // (a word or motor cell outside the known ones leaves that output as it was). On true
    // the workbook stays open for ReadParamValueTable; nothing is changed on false.
    bool CheckParamValueWorkbook(const std::string& path, int& model, int& engine, std::string& version);
    // Reads the value table of the checked workbook into the records' current values and
    // closes it. Rows whose FunCode matches no record, rows with -1 (the mark of a value
    // never read) and blank rows change nothing. A row that cannot be read (UI text 126), or
    // whose value is no whole number of its minimum units from 0 to 65535 (a message that
    // names the row), refuses the table and changes no record. A function code that the
    // table holds for both motor types fills the row of the workbook's motor type (the one
    // the check gave; see TakesValueForMotor).
    bool ReadParamValueTable(int model, int engine, const std::string& version, std::vector<strParamRec>& records);

    // ---- language workbooks ----
    // Sheet Infor (Sign, SaveTime) and sheet SoftWave_Language: one row per English text with
    // its key and an empty DefineLanguage cell. True once every row was written.
    bool WriteSoftLanguageWorkbook(const std::string& path, const std::string& saveTime,
                                   const std::vector<std::string>& keys, const std::vector<std::string>& englishTexts);
    // Sheet Infor (Sign, DeviceInf, FunVersion, SaveTime) and a sheet named device + version:
    // the entries up to the key "End", then the row End, End, End.
    bool WriteDeviceLanguageWorkbook(const std::string& path, const std::string& device, const std::string& version,
                                     const std::string& saveTime, const std::vector<std::string>& keys,
                                     const std::vector<std::string>& englishTexts);
    // Recognises the workbook by its signature (kind 1 software language, 2 device language,
    // with the device and version of its Infor row) and reads the key and DefineLanguage cells
    // of its language sheet up to the row whose key is "End". On false every output is as it
    // was. Only the workbook is opened: the database connection is not touched.
    bool ReadLanguageWorkbook(int& kind, const std::string& path, std::string& device, std::string& version,
                              std::vector<std::string>& keys, std::vector<std::string>& texts);

    // ---- device-model import from a function-code workbook ----
    static constexpr const char* kFunCodeSign = "FunCode Inf Table of Quellan";
    // Sheet groups by the sheet numbers ReadSheet takes.
    enum FunCodeSheet : int {
        SHEET_PARAM_EXT = 1,
        SHEET_LANGUAGE_EXT = 2,
        SHEET_SYS = 4,
        SHEET_PARAM_0408 = 11,
        SHEET_ERRINF_0408 = 12,
        SHEET_LANGUAGE_0408 = 13,
        SHEET_REALTIME_0408 = 14,
        SHEET_RTLANGUAGE_0408 = 15,
        SHEET_ERRDEAL_0408 = 16,
        SHEET_PARAM_0612 = 31,
        SHEET_ERRINF_0612 = 32,
        SHEET_LANGUAGE_0612 = 33,
        SHEET_REALTIME_0612 = 34,
        SHEET_RTLANGUAGE_0612 = 35,
        SHEET_40FLOOR = 36,
        SHEET_ERRDEAL_0612 = 37,
    };
    // One text per sheet row for each column: element [c] is column c, string 0 the first row.
    using SheetColumns = std::vector<std::vector<std::string>>;

    // Opens the workbook, checks its Infor sheet (signature, then a model this program
    // imports) and reads every sheet of that model into the column groups. False after a
    // message; nothing in the database is touched.
    bool ReadFunCodeWorkbook(const std::string& path);
    // The signature in row 2 of Infor, then model, version and amend time (every "." as "_").
    bool CheckFunCodeInfor();
    // Fills the group of a sheet number with all rows of that sheet. False (UI text 114) when
    // the sheet is missing or narrower than its group.
    bool ReadSheet(int sheet);

    // Brings the model read by ReadFunCodeWorkbook into the store's database, on the store's
    // connection (borrowed for the import), in one transaction: an earlier registration of the
    // model is replaced once the user agrees, the model is registered, its tables are created
    // and filled, and the store's loader must accept them. True once committed; false after a
    // message, with the database as it was.
    bool ImportDeviceModel(CDBOper& store);
    // The steps of the import, run inside its transaction. 1 when the model is registered and
    // its empty tables exist; 0 after a message (or when the user keeps the earlier model).
    int CreateDeviceTables();
    // The filler of the model's kind. True when every row is stored.
    bool FillDeviceTablesByKind();
    bool FillDeviceTables();
    bool FillDeviceTablesExt();
    // Drops the tables of the registered model found (set 0: ZUNT0920's, any other: those of
    // the register-protocol models) and its registration row.
    void DropDeviceTables(int set);
    // Undoes everything the import has written: its transaction is rolled back.
    void RollbackDeviceTables();

    int m_nDeviceModel = DM_NONE;
    std::string m_strDevice;
    std::string m_strVersion;
    std::string m_strAmendTime;
    std::string m_strFoundDevice;
    std::string m_strFoundVersion;
    std::string m_strFoundAmendTime;
    SheetColumns m_saLanguageExt, m_saParamExt, m_saSys;
    SheetColumns m_saParam, m_saLanguage, m_saErrInf, m_saRealTime, m_saRTLanguage, m_sa40Floor, m_saErrDeal;
    int m_nParamRows = 0;
    int m_nLanguageRows = 0;
    int m_nErrInfRows = 0;
    int m_nRealTimeRows = 0;
    int m_nRTLanguageRows = 0;
    int m_n40FloorRows = 0;
    int m_nErrDealRows = 0;

private:
    void showText(UiTextId text) const;
    // Closes the write side, writing the workbook at path; false after one box that names the
    // file and what went wrong with it.
    bool closeWrittenWorkbook(const std::string& path);
    // True when each expected title stands where its writer put it in a sheet's title row;
    // otherwise shows which column of which sheet holds what, and returns false.
    bool titlesAsWritten(const std::string& sheet, const std::vector<std::string>& found,
                         const std::vector<std::string>& expected) const;
    // True when the workbook open for reading has the sheet; otherwise one box names the sheet
    // that is missing (a sheet renamed in a spreadsheet program), and returns false.
    bool sheetThere(const std::string& sheet) const;
    // True when a sheet has the columns its reader needs; otherwise one box names the sheet and
    // the first column missing, and returns false.
    bool columnsThere(const std::string& sheet, int found, int needed) const;
    // Writes a language workbook: the Infor sheet with its columns and row, then the language
    // sheet with one row per entry that rowCount allows and the closing row, if any.
    bool writeLanguageWorkbook(const std::string& path, const std::string& inforColumns,
                               const std::vector<std::string>& inforRow, const std::string& sheet,
                               const std::string& sheetColumns, const std::vector<std::string>& keys,
                               const std::vector<std::string>& englishTexts, std::size_t rowCount,
                               const std::vector<std::string>& closingRow);
    // Parameter-value table name, or empty when the model has no word or the name cannot
    // name a sheet.
    static std::string paramValueTableName(int model, const std::string& version);

    // ---- device-model import ----
    struct FunCodeSheetInfo;
    static const FunCodeSheetInfo* funCodeSheet(int sheet);
    bool importInTransaction(CDBOper& store);
    // The name of a sheet number for the model being imported.
    std::string sheetName(int sheet) const;
    // Stores one row of a table of the import: the named columns (all when names is empty)
    // take the texts, each as its column's type. On failure the import is undone and
    // failureText shown with the sheet and row (a value that is not a number, or a text longer
    // than its column, says which column).
    bool insertImportRow(const ModelTable& table, const std::vector<const char*>& names,
                         const std::vector<std::string>& values, UiTextId failureText, int sheet, int row);
    // Undoes the import and shows failureText with the sheet, the spreadsheet row and the
    // reason, if any.
    void refuseImportRow(UiTextId failureText, int sheet, int row, const std::string& reason);
    // The decimal count of a row's minimum-unit text; a unit that no count stands for refuses
    // the row as refuseImportRow does, saying whether it is no number or finer than 0.0001.
    bool importDecimalCount(const std::string& unit, UiTextId failureText, int sheet, int row, int& decimals);
    bool fillRegisterParam(const std::string& faultList);
    bool fillRegisterLanguage(const std::string& faultList);
    bool fillRealTime();
    bool fillErrInf();
    bool fillRTLanguage();
    bool fillErrDeal();
    bool fill40Floor();
    std::string m_strGroup; // carried values of the fillers
    std::string m_strOptions;
    std::string m_strOptionsEng;

    std::uint8_t m_bRecordsetOk = 0;
    RecordsetPtr m_pExcelRecordset;
    RecordsetPtr m_pDbRecordset;
    std::string m_strDBPath;
    std::string m_strSql;
    std::unique_ptr<CAdoConn> m_pOwnAdoConn;
    CAdoConn* m_pAdoConn = nullptr;
};
