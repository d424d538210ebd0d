// Counting and loading the model tables of the register-protocol models (ZUNT0408, ZUNT0612).
#include "CDBOper.h"

#include "datastore/BitRows.h"
#include "datastore/ModelLayoutCheck.h"
#include "datastore/ModelLoadRules.h"
#include "datastore/ModelRows.h"
#include "datastore/AreaInfSplit.h"
#include "datastore/StatusWordSplit.h"
#include "platform/MessageBoxService.h"
#include "platform/ado/AdoError.h"
#include "records/DeviceModels.h"

using platform::ado::QuoteIdentifier;
using platform::ado::Recordset;
using namespace modelload;

namespace {

// Counts the rows of a model's tables and loads them into the caller's records. CountParamRows
// takes the expected parameter count from the last SerNum, and LoadParamTables checks its
// paramCount argument against the rows that the motor type keeps. The helpers fill one
// RegisterTables in a fixed order: parameters and monitor items first, then the fault texts, which
// are appended to rows already read. The result is handed over only after the layout check.
std::string table(const std::string& prefix, const char* suffix) { return QuoteIdentifier(prefix + suffix); }

// The suffix completes a column name: "ErrInf" becomes "ErrInfEng" or "ErrInfDef", and any other
// language reads the plain "ErrInf".
std::string languageSuffix(int language)
{
    return language == LANG_ENGLISH ? "Eng" : language == LANG_DEFINE ? "Def" : "";
}

// What the register loader reads before it hands anything over: nothing replaces the caller's
// tables until every table read and the layout check passed.
struct RegisterTables {
    std::vector<strParamRec> params;
    std::vector<strBitParamRec> bits;
    std::vector<strRealTimeRec> monitor;
    strStatusWordText status;
    std::vector<str40FloorParamRec> floors;
};

// The parameter rows (in Chinese) that the motor type keeps, at most `wanted` of them, with the
// bit rows among them. Returns how many rows the motor type keeps in all.
long readRegisterParams(Recordset& rows, int engine, std::size_t wanted, int deviceKind, const UiTextTable* texts,
                        RegisterTables& into)
{
    // The reservation is capped by the table's row count, so an overlarge wanted costs no memory.
    into.params.reserve(std::min<std::size_t>(wanted, static_cast<std::size_t>(rows.RecordCount())));
    long surviving = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const int kind = rows.GetInt("Kind");
        // ApplyParamLanguage applies the same filter, which keeps its language rows aligned with
        // these records.
        if (!PassesMotorFilter(engine, kind))
            continue;
        ++surviving;
        // With wanted at 100 and 103 rows passing the filter, 100 records are stored and 103 is
        // returned.
        if (into.params.size() == wanted)
            continue; // counted only: a known motor type must use up every surviving row
        strParamRec& record = into.params.emplace_back();
        modelrows::ReadParamColumns(rows, record);
        record.AddrHi = rows.GetInt("AddrHi");
        record.AddrLo = rows.GetInt("AddrLo");
        record.Name = rows.GetString("Name");
        record.Explan = rows.GetString("Explan");
        record.FunCode = rows.GetString("FunCode");
        record.FunGroup = rows.GetString("FunGroup");
        if (HasOptionTexts(kind))
            record.AreaTexts = AreaInfSplit::ParamItems(rows.GetString("AreaInf"));
        record.MinV = static_cast<float>(rows.GetDouble("MinV"));
        record.MaxV = static_cast<float>(rows.GetDouble("MaxV"));
        // The bit row is built from the record, so this must come after the record's fields are
        // filled.
        if (IsRegisterBitRow(kind))
            into.bits.push_back(RegisterBitRowOf(record, deviceKind, texts));
    }
    return surviving;
}

// The monitor items in stored order (the monitor reads them by position), and the status-word
// texts of the Kind-25 item.
void readRegisterMonitor(Recordset& monitor, bool kind1, RegisterTables& into)
{
    // Limits are read for five items only: positions 5 to 9 in the ZUNT0408 family, 0 to 4
    // otherwise. The position is taken before the item is added, so it counts from 0.
    const std::size_t limitRowsFrom = kind1 ? 5 : 0;
    for (; !monitor.IsEOF(); monitor.MoveNext()) {
        const std::size_t position = into.monitor.size();
        strRealTimeRec& item = into.monitor.emplace_back();
        item.Kind = monitor.GetInt("Kind");
        // Items start at -1; addFaultTexts later sets those of Kind 2 to 0.
        item.Value = -1;
        item.AddHi = monitor.GetInt("AddHi");
        item.AddLo = monitor.GetInt("AddLo");
        item.MinUnit = monitor.GetInt("MinUnit");
        item.UnitName = monitor.GetString("UnitName");
        item.Name = monitor.GetString("Name");
        if (!kind1 && (item.Kind == 18 || item.Kind == 19))
            item.AreaTexts = AreaInfSplit::MonitorItems(monitor.GetString("AreaInf"));
        if (position >= limitRowsFrom && position < limitRowsFrom + 5) {
            item.MinV = static_cast<float>(monitor.GetDouble("MinV"));
            item.MaxV = static_cast<float>(monitor.GetDouble("MaxV"));
        }
        if (item.Kind == 25)
            StatusWordSplit::AppendTo(monitor.GetString("AreaInf"), into.status);
    }
}

// The fault texts of `column` appended to the fault-code parameters and monitor items.
void addFaultTexts(Recordset& faults, const std::string& column, RegisterTables& into)
{
    // The list is read once and then copied to each fault parameter and item, because the
    // recordset is used up after one walk.
    TextList faultTexts;
    for (; !faults.IsEOF(); faults.MoveNext())
        faultTexts.push_back(faults.GetString(column));
    for (strParamRec& record : into.params)
        if (record.Kind == PK_FAULT)
            record.AreaTexts.insert(record.AreaTexts.end(), faultTexts.begin(), faultTexts.end());
    for (strRealTimeRec& item : into.monitor)
        if (item.Kind == 2) {
            item.AreaTexts.insert(item.AreaTexts.end(), faultTexts.begin(), faultTexts.end());
            item.Value = 0;
        }
}

// The 40-floor rows with the names and option texts of the language `suffix` names.
void readFortyFloorRows(Recordset& floors, const std::string& suffix, std::vector<str40FloorParamRec>& into)
{
    for (; !floors.IsEOF(); floors.MoveNext()) {
        str40FloorParamRec& row = into.emplace_back();
        modelrows::ReadFortyFloorColumns(floors, "Name" + suffix, row);
        // Explan and UnitName come from the same columns in every language; only the name and
        // option texts follow the suffix.
        row.Explan = floors.GetString("Explan");
        row.UnitName = floors.GetString("UnitName");
        if (HasOptionTexts(row.Kind)) {
            row.AreaTexts = AreaInfSplit::ParamItems(floors.GetString("AreaInf" + suffix));
            // An option row gets MinUnit 0 whatever its table row says.
            row.MinUnit = 0;
        }
    }
}

} // namespace

void CDBOper::refuseModel(const std::string& reason) const
{
    // Without a prefix the message reads "The device model of this controller cannot be used".
    const std::string model = m_strTablePrefix.empty() ? std::string("of this controller") : m_strTablePrefix;
    platform::showMessage("The device model " + model + " cannot be used: " + reason + ".");
}

// Returns 0 when there is no prefix, no parameter row or no positive last SerNum. bitCount is
// added to rather than reset, so the caller must start it at 0, and floor40Count is left alone for
// models without 40-floor rows.
int CDBOper::CountParamRows(int& paramCount, int& bitCount, int& realTimeCount, int& floor40Count)
{
    paramCount = 0;
    if (m_strTablePrefix.empty())
        return 0;
    const RecordsetPtr params = m_pAdoConn->GetRecordset("SELECT Kind, SerNum FROM " + table(m_strTablePrefix, "_Param")
                                                         + " ORDER BY CountNum, rowid");
    if (!params || params->IsEmpty())
        return 0;
    params->MoveLast();
    // The count is the SerNum of the last row in CountNum order, not the number of rows: a table
    // of 130 rows ending in SerNum 120 gives 120.
    paramCount = std::max(0, params->GetInt("SerNum"));
    if (paramCount == 0)
        return 0;
    // The walk has to return to the first row after MoveLast. No motor filter applies here, so
    // bitCount can exceed the number of bit rows that are loaded for one motor type.
    for (params->MoveFirst(); !params->IsEOF(); params->MoveNext())
        if (IsRegisterBitRow(params->GetInt("Kind")))
            ++bitCount;
    const RecordsetPtr monitor =
        m_pAdoConn->GetRecordset("SELECT count(*) FROM " + table(m_strTablePrefix, "_RealTime"));
    // A monitor table that cannot be read counts as 0 items and does not make the call fail.
    realTimeCount = monitor && !monitor->IsEOF() ? monitor->Field(0).toInt32() : 0;
    if (models::TablesHoldFortyFloorRows(m_strTablePrefix)) {
        const RecordsetPtr floors =
            m_pAdoConn->GetRecordset("SELECT count(*) FROM " + table(m_strTablePrefix, "_40Floor"));
        floor40Count = floors && !floors->IsEOF() ? floors->Field(0).toInt32() : 0;
    }
    return 1;
}

// Parameter texts are loaded in Chinese whatever the language, while fault and 40-floor texts
// follow m_nLanguage. On a return of 0 the caller's tables are unchanged.
int CDBOper::LoadParamTables(int engine, int paramCount, std::vector<strParamRec>& params,
                             std::vector<strBitParamRec>& bitRows, std::vector<strRealTimeRec>& realTimeRows,
                             strStatusWordText& statusWordText, std::vector<str40FloorParamRec>& floor40Rows)
{
    const std::string& prefix = m_strTablePrefix;
    const bool kind1 = models::InZunt0408Family(m_nDeviceKind);
    if (prefix.empty() || !models::UsesRegisterProtocol(m_nDeviceKind)) {
        refuseModel("it is no register-protocol model");
        return 0;
    }
    RegisterTables loaded;
    try {
        const RecordsetPtr rows =
            m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_Param") + " ORDER BY CountNum, rowid");
        if (!rows)
            return 0;
        // A negative count must not reach the cast, where it would become a huge number.
        const std::size_t wanted = paramCount > 0 ? static_cast<std::size_t>(paramCount) : 0;
        const long surviving = readRegisterParams(*rows, engine, wanted, m_nDeviceKind, m_pSoftLanguage, loaded);
        // The second test is needed because a count of 0 or less makes wanted 0, which even an
        // empty table satisfies.
        if (loaded.params.size() < wanted || paramCount <= 0) {
            refuseModel("its parameter table holds " + std::to_string(loaded.params.size())
                        + " parameters for this motor type, its last SerNum says " + std::to_string(paramCount));
            return 0;
        }
        // With a known motor type, 123 surviving rows against a count of 120 are refused, although
        // 120 records were loaded. An unknown motor type may leave rows over.
        if (engine != ENGINE_UNKNOWN && surviving != paramCount) {
            refuseModel("its parameter table holds " + std::to_string(surviving)
                        + " parameters for this motor type, its last SerNum says " + std::to_string(paramCount));
            return 0;
        }

        const RecordsetPtr monitor =
            m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_RealTime") + " ORDER BY rowid");
        if (!monitor)
            return 0;
        readRegisterMonitor(*monitor, kind1, loaded);

        // Fault texts in the chosen language, for fault-code parameters and monitor items.
        const RecordsetPtr faults =
            m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_ErrInf") + " ORDER BY rowid");
        if (!faults)
            return 0;
        // Must follow both reads above, since it extends the parameters and monitor items they
        // stored.
        addFaultTexts(*faults, "ErrInf" + languageSuffix(m_nLanguage), loaded);

        // For other models loaded.floors stays empty, and the move below then empties the caller's
        // floor rows.
        if (models::TablesHoldFortyFloorRows(prefix)) {
            const RecordsetPtr floors =
                m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_40Floor") + " ORDER BY rowid");
            if (!floors)
                return 0;
            readFortyFloorRows(*floors, languageSuffix(m_nLanguage), loaded.floors);
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }

    // The check returns the reason for a refusal, or an empty string when the layout is accepted.
    if (const std::string broken =
            ModelLayoutCheck::RegisterModel(m_nDeviceKind, loaded.params, loaded.bits, loaded.monitor);
        !broken.empty()) {
        refuseModel(broken);
        return 0;
    }
    params = std::move(loaded.params);
    bitRows = std::move(loaded.bits);
    realTimeRows = std::move(loaded.monitor);
    floor40Rows = std::move(loaded.floors);
    // Unlike the vectors moved above, the status texts are appended to what the caller already
    // holds. The pairs carry pointers, so copying them in the loop still changes the caller's
    // lists.
    for (auto [from, to] : {std::pair{&loaded.status.RowNames, &statusWordText.RowNames},
                            std::pair{&loaded.status.Field1Texts, &statusWordText.Field1Texts},
                            std::pair{&loaded.status.Field2Texts, &statusWordText.Field2Texts}})
        to->insert(to->end(), from->begin(), from->end());
    return 1;
}
