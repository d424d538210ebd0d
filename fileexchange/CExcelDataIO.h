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
#include "records/Records.h"
#include "records/UiTextCatalogue.h"

class CExcelDataIO {
public:
    static constexpr const char* kParamValueSign = "FunCode Value Table of Quellan";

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
    CAdoConn& OwnAdoConn() { return *m_pOwnAdoConn; }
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
    // closes it. Rows whose FunCode matches no record, or whose value is negative, change
    // nothing; a row that cannot be read refuses the table and changes no record.
    bool ReadParamValueTable(int model, const std::string& version, std::vector<strParamRec>& records);

private:
    void showText(UiTextId text) const;
    // Parameter-value table name, or empty when the model has no word or the name cannot
    // name a sheet.
    static std::string paramValueTableName(int model, const std::string& version);

    std::uint8_t m_bRecordsetOk = 0;
    RecordsetPtr m_pExcelRecordset;
    std::string m_strDBPath;
    std::string m_strSql;
    std::unique_ptr<CAdoConn> m_pOwnAdoConn;
    CAdoConn* m_pAdoConn = nullptr;
};
