// Counting and loading the model tables of the register-protocol models (ZUNT0408, ZUNT0612).
#include "CDBOper.h"

#include "datastore/ModelLayoutCheck.h"
#include "datastore/ModelLoadRules.h"
#include "datastore/AreaInfSplit.h"
#include "datastore/StatusWordSplit.h"
#include "platform/MessageBoxService.h"
#include "platform/ado/AdoError.h"
#include "records/DeviceModels.h"

using platform::ado::QuoteIdentifier;
using namespace modelload;

namespace {

std::string table(const std::string& prefix, const char* suffix) { return QuoteIdentifier(prefix + suffix); }

std::string languageSuffix(int language)
{
    return language == LANG_ENGLISH ? "Eng" : language == LANG_DEFINE ? "Def" : "";
}

} // namespace

void CDBOper::refuseModel(const std::string& reason) const
{
    const std::string model = m_strTablePrefix.empty() ? std::string("of this controller") : m_strTablePrefix;
    platform::showMessage("The device model " + model + " cannot be used: " + reason + ".");
}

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
    paramCount = std::max(0, params->GetInt("SerNum"));
    if (paramCount == 0)
        return 0;
    for (params->MoveFirst(); !params->IsEOF(); params->MoveNext())
        if (IsRegisterBitRow(params->GetInt("Kind")))
            ++bitCount;
    const RecordsetPtr monitor =
        m_pAdoConn->GetRecordset("SELECT count(*) FROM " + table(m_strTablePrefix, "_RealTime"));
    realTimeCount = monitor && !monitor->IsEOF() ? monitor->Field(0).toInt32() : 0;
    if (models::TablesHoldFortyFloorRows(m_strTablePrefix)) {
        const RecordsetPtr floors =
            m_pAdoConn->GetRecordset("SELECT count(*) FROM " + table(m_strTablePrefix, "_40Floor"));
        floor40Count = floors && !floors->IsEOF() ? floors->Field(0).toInt32() : 0;
    }
    return 1;
}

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
    std::vector<strParamRec> newParams;
    std::vector<strBitParamRec> newBits;
    std::vector<strRealTimeRec> newMonitor;
    strStatusWordText newStatus;
    std::vector<str40FloorParamRec> newFloors;
    try {
        // Parameters, in Chinese.
        const RecordsetPtr rows =
            m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_Param") + " ORDER BY CountNum, rowid");
        if (!rows)
            return 0;
        const std::size_t wanted = paramCount > 0 ? static_cast<std::size_t>(paramCount) : 0;
        newParams.reserve(std::min<std::size_t>(wanted, static_cast<std::size_t>(rows->RecordCount())));
        long surviving = 0;
        for (; !rows->IsEOF(); rows->MoveNext()) {
            const int kind = rows->GetInt("Kind");
            if (!PassesMotorFilter(engine, kind))
                continue;
            ++surviving;
            if (newParams.size() == wanted)
                continue; // counted only: a known motor type must use up every surviving row
            strParamRec& record = newParams.emplace_back();
            record.Kind = kind;
            record.AddrHi = rows->GetInt("AddrHi");
            record.AddrLo = rows->GetInt("AddrLo");
            record.Operate = rows->GetInt("Operate");
            record.Name = rows->GetString("Name");
            record.Explan = rows->GetString("Explan");
            record.FunCode = rows->GetString("FunCode");
            record.FunGroup = rows->GetString("FunGroup");
            record.UnitName = rows->GetString("UnitName");
            record.Area = rows->GetString("Area");
            record.CurValue = -1;
            if (HasOptionTexts(kind))
                record.AreaTexts = AreaInfSplit::ParamItems(rows->GetString("AreaInf"));
            record.MinUnit = rows->GetInt("MinUnit");
            record.ValueV = static_cast<float>(rows->GetDouble("ValueV"));
            record.MinV = static_cast<float>(rows->GetDouble("MinV"));
            record.MaxV = static_cast<float>(rows->GetDouble("MaxV"));
            if (!IsRegisterBitRow(kind))
                continue;
            strBitParamRec& bit = newBits.emplace_back();
            bit.Kind = kind;
            bit.AddrHi = record.AddrHi;
            bit.AddrLo = record.AddrLo;
            bit.FactoryValue = FactoryWhole(record.ValueV, kRegisterFactoryNudge);
            if (kind == PK_BITS_A)
                bit.bValueForm = bit.FactoryValue < (kind1 ? 100 : 32) ? 1 : 0;
            const UiTextId label = kind == PK_BITS_A   ? kUiMainBoardInput
                                   : kind == PK_BITS_B ? kUiMainBoardOutput
                                                       : (kind1 ? kUiCallInput : kUiCarTopInput);
            bit.GroupLabel = UiText(m_pSoftLanguage, label);
            bit.Operate = record.Operate;
            bit.FunCode = record.FunCode;
            bit.Name = record.Name;
            bit.Explan = record.Explan;
            bit.AreaTexts = record.AreaTexts;
        }
        if (newParams.size() < wanted || paramCount <= 0) {
            refuseModel("its parameter table holds " + std::to_string(newParams.size())
                        + " parameters for this motor type, its last SerNum says " + std::to_string(paramCount));
            return 0;
        }
        if (engine != ENGINE_UNKNOWN && surviving != paramCount) {
            refuseModel("its parameter table holds " + std::to_string(surviving)
                        + " parameters for this motor type, its last SerNum says " + std::to_string(paramCount));
            return 0;
        }

        // Monitor items, in stored order: the monitor reads them by position.
        const RecordsetPtr monitor =
            m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_RealTime") + " ORDER BY rowid");
        if (!monitor)
            return 0;
        const std::size_t limitRowsFrom = kind1 ? 5 : 0;
        for (; !monitor->IsEOF(); monitor->MoveNext()) {
            const std::size_t position = newMonitor.size();
            strRealTimeRec& item = newMonitor.emplace_back();
            item.Kind = monitor->GetInt("Kind");
            item.Value = -1;
            item.AddHi = monitor->GetInt("AddHi");
            item.AddLo = monitor->GetInt("AddLo");
            item.MinUnit = monitor->GetInt("MinUnit");
            item.UnitName = monitor->GetString("UnitName");
            item.Name = monitor->GetString("Name");
            if (!kind1 && (item.Kind == 18 || item.Kind == 19))
                item.AreaTexts = AreaInfSplit::MonitorItems(monitor->GetString("AreaInf"));
            if (position >= limitRowsFrom && position < limitRowsFrom + 5) {
                item.MinV = static_cast<float>(monitor->GetDouble("MinV"));
                item.MaxV = static_cast<float>(monitor->GetDouble("MaxV"));
            }
            if (item.Kind == 25)
                StatusWordSplit::AppendTo(monitor->GetString("AreaInf"), newStatus);
        }

        // Fault texts in the chosen language, for fault-code parameters and monitor items.
        const RecordsetPtr faults =
            m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_ErrInf") + " ORDER BY rowid");
        if (!faults)
            return 0;
        TextList faultTexts;
        for (const std::string column = "ErrInf" + languageSuffix(m_nLanguage); !faults->IsEOF(); faults->MoveNext())
            faultTexts.push_back(faults->GetString(column));
        for (strParamRec& record : newParams)
            if (record.Kind == PK_FAULT)
                record.AreaTexts.insert(record.AreaTexts.end(), faultTexts.begin(), faultTexts.end());
        for (strRealTimeRec& item : newMonitor)
            if (item.Kind == 2) {
                item.AreaTexts.insert(item.AreaTexts.end(), faultTexts.begin(), faultTexts.end());
                item.Value = 0;
            }

        // The 40-floor rows, in the chosen language.
        if (models::TablesHoldFortyFloorRows(prefix)) {
            const RecordsetPtr floors =
                m_pAdoConn->GetRecordset("SELECT * FROM " + table(prefix, "_40Floor") + " ORDER BY rowid");
            if (!floors)
                return 0;
            const std::string suffix = languageSuffix(m_nLanguage);
            for (; !floors->IsEOF(); floors->MoveNext()) {
                str40FloorParamRec& row = newFloors.emplace_back();
                row.Kind = floors->GetInt("Kind");
                row.Operate = floors->GetInt("Operate");
                row.Explan = floors->GetString("Explan");
                row.FunCode = floors->GetString("FunCode");
                row.UnitName = floors->GetString("UnitName");
                row.Area = floors->GetString("Area");
                row.MinUnit = floors->GetInt("MinUnit");
                row.ValueV = static_cast<float>(floors->GetDouble("ValueV"));
                row.Name = floors->GetString("Name" + suffix);
                if (HasOptionTexts(row.Kind)) {
                    row.AreaTexts = AreaInfSplit::ParamItems(floors->GetString("AreaInf" + suffix));
                    row.MinUnit = 0;
                }
            }
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }

    if (const std::string broken = ModelLayoutCheck::RegisterModel(m_nDeviceKind, newParams, newBits, newMonitor);
        !broken.empty()) {
        refuseModel(broken);
        return 0;
    }
    params = std::move(newParams);
    bitRows = std::move(newBits);
    realTimeRows = std::move(newMonitor);
    floor40Rows = std::move(newFloors);
    for (auto [from, to] : {std::pair{&newStatus.RowNames, &statusWordText.RowNames},
                            std::pair{&newStatus.Field1Texts, &statusWordText.Field1Texts},
                            std::pair{&newStatus.Field2Texts, &statusWordText.Field2Texts}})
        to->insert(to->end(), from->begin(), from->end());
    return 1;
}
