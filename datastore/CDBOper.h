#pragma once
// The data store's one database object: every query and command of login, users, UI texts,
// device catalogue, fault help and saved records is a method of it. It owns the connection
// object, through which every database failure is reported; its methods answer with result
// codes and never let an exception out. UI thread only.
//
// Exceptions: the connection object catches every failure of running a statement, but the
// recordsets it returns throw AdoError from their getters (a column that is not there, a read past
// the last row). Every method here that reads a recordset catches that and shows it as a failed
// query (showReadError); code outside the data store never sees one.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "datastore/CAdoConn.h"
#include "records/Enums.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "records/WaveRecords.h"

class CDBOper {
public:
    CDBOper();
    ~CDBOper();
    CDBOper(const CDBOper&) = delete;
    CDBOper& operator=(const CDBOper&) = delete;

    // --- the object, the database file ---------------------------------------------------
    // Sets the database path: <program folder>SoftResoure/DB/DBServer.db.
    void BuildDBPath();
    // A fresh database connection object, then BuildDBPath.
    void InitDB();
    // Opens the database at the stored path (name is not used: the path names the file).
    int OpenDB(const std::string& name, int kind);
    bool IsDBOpen() const { return m_pAdoConn->IsDbOpen(); }
    // For an installation or a test that keeps the database elsewhere; InitDB resets it.
    void SetDBPath(const std::string& path) { m_strDBPath = path; }
    const std::string& DBPath() const { return m_strDBPath; }
    // The connection object, lent to the device-model import; owned by this object.
    CAdoConn* AdoConn() const { return m_pAdoConn.get(); }
    // Hands the loaded UI-text table to this object and its connection object.
    void SetSoftLanguage(const UiTextTable* texts);

    // --- fault help --------------------------------------------------------------------------
    // Rows of the kind's fault-help table; 0 when it has none or cannot be read.
    int GetErrDealCount(int kind);
    // Fills the first count records from the kind's fault-help table in stored order, in the
    // language's columns; records grows to count when it is shorter. 1, or 0 when the table
    // cannot be read (records unchanged).
    int ReadErrDealTable(int kind, int language, int count, std::vector<strErrDealRec>& records);

    // --- saved snapshots ---------------------------------------------------------------------
    // Writes the record's current value into the rows of a saved snapshot table whose FunCode
    // equals the record's. 1 when a row changed; 0 when none matched or the command failed.
    // Only a table that a ZUNT_ParamAmendSave row names is written: any other name (a model's
    // own table, say) is refused with UI text 87 and nothing changes.
    int UpdateParamValue(const std::string& tableName, const strParamRec& record);

    // --- languages of ZUNT0920 (nothing to import or export for that model) -------------------
    int WriteDeviceLanguageExt(const std::string& device, const std::string& version,
                               const std::vector<std::string>& keys, const std::vector<std::string>& texts);
    int ReadDeviceLanguageExt(const std::string& device, std::vector<std::string>& keys,
                              std::vector<std::string>& englishTexts, std::vector<std::string>& thirdList);

    // --- users ---------------------------------------------------------------------------------
    // LOGIN_NO_USER, LOGIN_BAD_PASSWORD or LOGIN_OK; on LOGIN_OK limit receives the rights.
    // A user's row is the first whose stored name, with every blank and line feed removed,
    // equals the typed name exactly. A row that still holds its password in plain text is
    // stored hashed once that password has been typed correctly.
    int CheckUser(const std::string& name, const std::string& password, int& limit);
    // UserName and UserLimit of every user, ordered by rights (passwords are not read).
    RecordsetPtr GetUserRecordset();
    // Adds a user with a hashed password; limit is "0", "1" or "2". Refused (0) when a user
    // of that name exists in any letter case.
    int InsertUser(const std::string& name, const std::string& password, const std::string& limit);
    // Change or delete exactly the row CheckUser would pick for name; 0 when there is none.
    // The last user of rights 0 is never deleted (0): without one nobody reaches the
    // function-code administration again.
    int UpdateUserPwd(const std::string& name, const std::string& password);
    int DeleteUser(const std::string& name);
    // The number of users of rights 0, or -1 when the table cannot be read.
    int CountSuperUsers();

    // --- device catalogue ------------------------------------------------------------------
    // Sets the table prefix, Version and AmendTime from the catalogue row of m_nDeviceKind
    // and copies Version out. 1, or 0 for a kind that has no model word.
    int ReadDeviceInf(std::string& version);
    RecordsetPtr GetDeviceInfRecordset();
    // Appends the names of all tables beginning with "ZUNT" (any letter case), ordered by
    // name ignoring case. 0, with nothing appended, when the names cannot be read.
    int GetFamilyTableNames(std::vector<std::string>& names);

    // --- UI texts ---------------------------------------------------------------------------
    // Appends the language's column of every UI-text row in CountNum order. 1 when rows were
    // read, 0 when there are none or they cannot be read (nothing appended).
    int LoadSoftLanguage(int language, UiTextTable& texts);
    // Appends the login dialog's seven texts per language. 1 or 0 as above.
    int LoadLoginLanguage(std::vector<std::string>& defineList, std::vector<std::string>& chineseList,
                          std::vector<std::string>& englishList);

    // --- model tables: counts, loading, language overlay, waveform channels ------------------
    // Tables are filled whole or not at all: a method that refuses a model (a broken positional
    // rule, a bad text number, an unreadable column) shows why and leaves every output as it
    // was. The loaders stop at the last row whatever a count says; the sizes of the vectors
    // they fill are the counts to hand on.

    // Kinds 1, 2, 4, by the table prefix: paramCount = SerNum of the last parameter row (in
    // CountNum order), bitCount += rows of Kind 3 to 5, realTimeCount = monitor rows,
    // floor40Count = 40-floor rows (prefix "ZUNT0612" only). 0, with only paramCount set,
    // when that is 0 or the table cannot be read.
    int CountParamRows(int& paramCount, int& bitCount, int& realTimeCount, int& floor40Count);
    // Fills paramCount parameter records of the motor type (ENGINE_ASYNC drops Kinds 11 and
    // 13, ENGINE_SYNC drops 10 and 12) in Chinese, their bit-field rows, the monitor items,
    // the status-word texts (appended) and, for "ZUNT0612", the 40-floor rows in m_nLanguage.
    // 1, or 0 when the model is refused: fewer surviving rows than paramCount, more for a
    // known motor type, or a positional rule of ModelLayoutCheck broken.
    int LoadParamTables(int engine, int paramCount, std::vector<strParamRec>& params,
                        std::vector<strBitParamRec>& bitRows, std::vector<strRealTimeRec>& realTimeRows,
                        strStatusWordText& statusWordText, std::vector<str40FloorParamRec>& floor40Rows);
    // Lays the English (LANG_ENGLISH) or user-defined (LANG_DEFINE) texts of the model's
    // language tables over loaded tables, row by position; NULL cells keep the loaded text.
    // 1; 0 (nothing changed) for another language.
    int ApplyParamLanguage(int language, int engine, int paramCount, int realTimeCount,
                           std::vector<strParamRec>& params, std::vector<strBitParamRec>& bitRows,
                           std::vector<strRealTimeRec>& realTimeRows, strStatusWordText& statusWordText);

    // Kind 3. Reads column 0 "Def", 1 "Eng" or 2 "Chn" of ZUNT0920_Language into
    // m_ExtLanguageTexts; 0, keeping the old texts, when the table has no rows.
    int LoadExtLanguageTexts(int column);
    // paramCount = rows, bitCount += rows of Kind 3 to 11, monitorCount += rows of Kind 15 to
    // 17, sysCount = status rows. 0, with only paramCount set, when the table is empty.
    int CountParamRowsExt(int& paramCount, int& bitCount, int& monitorCount, int& sysCount);
    // Fills up to paramCount records with their bit-field rows (counted into bitGroup),
    // monitor items and status items, texts from m_ExtLanguageTexts. 1, or 0 when refused: a
    // text number naming no text, or an identifier of ModelLayoutCheck::ExtModel missing.
    int LoadParamTablesExt(int paramCount, std::vector<strParamRec>& params, std::vector<strBitParamRec>& bitRows,
                           std::vector<strExtRealTimeRec>& monitorItems, strExtBitGroup& bitGroup,
                           std::vector<strSysRec>& sysRows);

    // Waveform channels: rows of ZUNT0612_WaveInf (kinds 1, 2, 4) and ZUNT0920_WaveInf (kind 3).
    int CountWaveInf(int& countA, int& countB);
    // Fills up to countA and countB definitions with names in the language. 1, or 0 (both
    // unchanged) when the first table breaks ModelLayoutCheck::RegisterWaveChannels.
    int LoadWaveInf(int language, int countA, int countB, std::vector<strWaveInfRec>& recordsA,
                    std::vector<strWaveInfRec>& recordsB);
    // Whether the tables of a model (kind, table prefix) in the database would load at connect
    // time, for either motor type: 1, or 0 after the loader has shown why it refuses them. The
    // state of the connected model (kind, language, prefix, texts) stays as it was.
    int CheckModelLoads(int kind, const std::string& prefix);
    // --- end of model tables ---------------------------------------------------------------

    // === saved records: snapshots, wave recordings, their catalogue; language export/import ===
    // Each store, delete and import runs in one transaction: when it fails, the database is as
    // it was. Record-table names are written as delimited identifiers.

    // Stores the first count records (Kind 40 skipped) as snapshot `name` of a kind (1..4):
    // one ZUNT_ParamAmendSave row and the table <model word>Value_<name>. engine is "0", "1"
    // or "2". A name of other characters than A-Z, a-z, 0-9 (UI text 322 / 60) or one already
    // used in any letter case (82) is refused before anything is written. 1 when stored.
    int SaveParamValuesToDB(int count, int kind, const std::string& version, const std::vector<strParamRec>& params,
                            const std::string& name, const std::string& engine, const std::string& comment,
                            const std::string& saveTime);
    // Stores the enabled channels' samples as recording `name`: one ZUNT_Wave row and the table
    // <model word>Wave_<name>. A name that cannot be part of a table name (empty: 60; control
    // characters or text that is not UTF-8: 89) or is already used (82) is refused first.
    int SaveWaveToDB(int kind, const std::string& name, const std::string& comment, const std::string& saveTime,
                     const strWaveTiming& timing, const WaveChannels& channels, const WaveSampleLists& samples);

    // The record name a catalogue shows for a table name: the part after its first '_'.
    static std::string RecordNameOf(const std::string& tableName);
    // Both catalogues for the data-management page, in save-time order: one entry per snapshot;
    // five texts per recording (Device, "", SaveTime, record name, Explan). 0 when a query failed.
    int ReadSavedLists(std::vector<strSaveParamTableName>& snapshots, std::vector<std::string>& recordings);
    // Snapshots of a kind and motor type for the record chooser: five texts per row (DevKind,
    // Version, SaveTime, TableName, Engine), in save-time order.
    int ReadParamSaveList(int kind, int engine, std::vector<std::string>& list);
    // All recordings for the record chooser: four texts per row (Device, "", SaveTime, TableName).
    int ReadWaveList(std::vector<std::string>& list);
    // The comment of the catalogue row of a table; 0 (UI text 87 / 91, comment unchanged) when
    // there is none.
    int GetParamSaveExplan(const std::string& tableName, std::string& comment);
    int GetWaveExplan(const std::string& tableName, std::string& comment);
    // Whether a saved record is still listed in its catalogue (selector as below): another
    // program on the same database may have deleted it since this one listed it (a deletion
    // takes the catalogue row and the table together). 1 or 0; -1 when the database could not
    // be asked (the connection has said why).
    int SavedRecordExists(int selector, const std::string& tableName);
    // selector 1: snapshots; any other value: recordings. 1 also when no row holds the name.
    int UpdateSavedExplan(int selector, const std::string& comment, const std::string& tableName);
    // Deletes the first catalogue row that names the table, and the table. A name that no row of
    // that catalogue holds is refused (87 / 91) and nothing is dropped. A table already gone:
    // the row is deleted, UI text 92, 0. A failed drop leaves row and table (92, 0).
    int DeleteSavedRecord(int selector, const std::string& tableName);

    // Rows of the model's parameter table (kinds 1, 2) or of ZUNT0612_40Floor (kind 4).
    int GetModelParamCount(int kind);
    // The data page's own copy of a model's definitions in a language: kinds 1 and 2 fill
    // params, kind 4 fills floor40 (each grows to count when shorter). 0 when a query failed.
    int ReadModelParamTable(int kind, int language, int count, std::vector<strParamRec>& params,
                            std::vector<str40FloorParamRec>& floor40);
    // Lays a snapshot's values over the data page's copy (matched by FunCode, blanks removed,
    // the motor type choosing between motor-specific rows). 0 when the table holds no row.
    int ReadSavedParamValues(int kind, int count, int engine, const std::string& tableName,
                             std::vector<strParamRec>& params);
    // Loads a snapshot's values into the connection's table (kind m_nDeviceKind). 0 with
    // UI text 88 when the table holds no row or cannot be read.
    int ReadSavedParamTable(int count, std::vector<strParamRec>& params, const std::string& tableName);
    // Reads a recording back into the page's kind, timing, channels and sample lists. 0 with
    // UI text 91 when its row or its samples are missing, or the row is unusable (more than four
    // channels, TimeUnit of 0 or less).
    int ReadSavedWave(int& kind, const std::string& tableName, strWaveTiming& timing, WaveChannels& channels,
                      WaveSampleLists& samples);

    // Language lists (key list and text list, one entry per workbook row). The exports append
    // (ReadDeviceLanguage empties the key list first); the imports write by position, and
    // only a list whose every entry that lands on a text carries the key the export gave that
    // text: a row whose key differs (rows deleted or inserted) is shown with its row number,
    // and 0 is returned with nothing written.
    int ReadSoftLanguage(std::vector<std::string>& keys, std::vector<std::string>& texts);
    int ReadDeviceLanguage(const std::string& device, std::vector<std::string>& keys, std::vector<std::string>& texts);
    int WriteSoftLanguage(const std::vector<std::string>& keys, const std::vector<std::string>& texts);
    // 0 when ZUNT_DeviceInf has no row of that device and version, or a write failed (then
    // nothing of the import is kept).
    int WriteDeviceLanguage(const std::string& device, const std::string& version, const std::vector<std::string>& keys,
                            const std::vector<std::string>& texts);
    // "Bit" before every '#'-terminated item; text after the last '#' is dropped.
    static std::string AddBitPrefix(const std::string& text);
    // === end of saved records and language lists =================================================

    // --- state the main window sets and the model-table methods read -----------------------------
    int m_nDeviceKind = DM_NONE;   // DeviceModel
    int m_nLanguage = LANG_DEFINE; // UiLanguage
    std::string m_strTablePrefix;
    std::string m_strVersion;
    std::string m_strAmendTime;
    std::vector<std::string> m_ExtLanguageTexts; // texts of ZUNT0920_Language, text n at n - 1

private:
    // An ownerless box with an empty caption showing a UI text.
    void showUiText(UiTextId text) const;
    // A recordset read that failed (a missing column): shown like a failed query.
    void showReadError(const std::exception& failure) const;
    // The rowid of the first row of a catalogue (ZUNT_ParamAmendSave or ZUNT_Wave) that names
    // the table: 1 found, 0 no row names it, -1 the catalogue could not be read (shown).
    int findCatalogueRow(const std::string& catalogue, const std::string& tableName, std::int64_t& rowId);
    // rowid of the row CheckUser would pick for name, or -1.
    std::int64_t findUserRow(const std::string& name);
    // Replaces a user row's plain-text password (while it is still that text) by the hashed
    // form of password.
    void storeHashed(std::int64_t row, const std::string& plain, const std::string& password);

    // --- language lists ---
    // Shows that an imported list's entry (its index) holds the key found where expected belongs.
    void refuseMovedRows(std::size_t entry, const std::string& found, const std::string& expected) const;

    // --- saved records ---
    // The first checks of a new record, before anything is read or written, in this order: a
    // name at all (UI text 60), one the record's table can carry (nameFits, else badNameText),
    // a kind that has record tables (83). False after showing the first that fails.
    bool acceptsNewRecord(const std::string& name, bool nameFits, UiTextId badNameText, int kind) const;
    // Whether no table of the family has tableName in any letter case; false after showing why
    // (82 when one has, or the listing's own message when the names cannot be read).
    bool tableNameFree(const std::string& tableName);

    // --- model tables ---
    // Shows that the connected model cannot be used, and why.
    void refuseModel(const std::string& reason) const;
    // --- end of model tables ---

    std::unique_ptr<CAdoConn> m_pAdoConn;
    std::string m_strDBPath;
    const UiTextTable* m_pSoftLanguage = nullptr;
};
