// Counting and loading the model tables of the extended-protocol model (ZUNT0920).
#include "CDBOper.h"

#include <algorithm>
#include <array>

#include "datastore/ExtAreaIdSplit.h"
#include "datastore/ModelLayoutCheck.h"
#include "datastore/ModelLoadRules.h"
#include "datastore/AreaInfSplit.h"

namespace {

constexpr char kParamQuery[] = "SELECT * FROM ZUNT0920_Param ORDER BY CountNum, rowid";

// A Kind cell may carry blanks and line feeds around its number; the counter and the loader
// read it alike so that the arrays they size and fill agree.
int extKind(const platform::ado::Value& cell)
{
    std::string text = cell.toString();
    AreaInfSplit::RemoveAll(text, ' ');
    AreaInfSplit::RemoveAll(text, '\n');
    return static_cast<int>(ExtAreaIdSplit::LeadingNumber(text));
}

constexpr int kFirstExtBitKind = 3;
constexpr int kLastExtBitKind = 11;

bool isExtBitRow(int kind) { return kind >= kFirstExtBitKind && kind <= kLastExtBitKind; }
bool isExtMonitorItem(int kind) { return kind >= 15 && kind <= 17; }
bool hasValueTextItems(int kind) { return (kind >= 1 && kind <= 11) || kind == 15; }

// The first two characters of a group code; a Chinese character is kept whole.
std::string firstTwoCharacters(const std::string& text)
{
    std::size_t end = 0;
    for (int taken = 0; taken < 2 && end < text.size(); ++taken) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

} // namespace

int CDBOper::LoadExtLanguageTexts(int column)
{
    const char* name = column == 0 ? "Def" : column == 1 ? "Eng" : column == 2 ? "Chn" : nullptr;
    if (!name)
        return 0;
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset(std::string("SELECT ") + name + " FROM ZUNT0920_Language ORDER BY rowid");
    if (!rows || rows->IsEmpty())
        return 0;
    TextList texts;
    texts.reserve(static_cast<std::size_t>(rows->RecordCount()));
    for (; !rows->IsEOF(); rows->MoveNext())
        texts.push_back(rows->GetString(0));
    m_ExtLanguageTexts = std::move(texts);
    return 1;
}

int CDBOper::CountParamRowsExt(int& paramCount, int& bitCount, int& monitorCount, int& sysCount)
{
    paramCount = 0;
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT Kind FROM ZUNT0920_Param ORDER BY CountNum, rowid");
    if (!rows || rows->IsEmpty())
        return 0;
    paramCount = static_cast<int>(rows->RecordCount());
    for (; !rows->IsEOF(); rows->MoveNext()) {
        const int kind = extKind(rows->Field(0));
        bitCount += isExtBitRow(kind) ? 1 : 0;
        monitorCount += isExtMonitorItem(kind) ? 1 : 0;
    }
    const RecordsetPtr sys = m_pAdoConn->GetRecordset("SELECT count(*) FROM ZUNT0920_Sys");
    sysCount = sys && !sys->IsEOF() ? sys->Field(0).toInt32() : 0;
    return 1;
}

int CDBOper::LoadParamTablesExt(int paramCount, std::vector<strParamRec>& params, std::vector<strBitParamRec>& bitRows,
                                std::vector<strExtRealTimeRec>& monitorItems, strExtBitGroup& bitGroup,
                                std::vector<strSysRec>& sysRows)
{
    const ExtAreaIdSplit texts(m_ExtLanguageTexts);
    std::vector<strParamRec> newParams;
    std::vector<strBitParamRec> newBits;
    std::vector<strExtRealTimeRec> newMonitor;
    std::vector<strSysRec> newSys;
    std::array<std::int32_t, strExtBitGroup::kCountSlots> counts = bitGroup.BitCounts;
    std::int64_t badId = 0;
    std::string badPlace;
    const auto textOrFail = [&](std::int64_t n, std::string& into, const std::string& place) {
        if (const std::string* text = texts.Text(n)) {
            into = *text;
            return true;
        }
        badId = n;
        badPlace = place;
        return false;
    };

    try {
        const RecordsetPtr rows = m_pAdoConn->GetRecordset(kParamQuery);
        if (!rows)
            return 0;
        const std::size_t wanted = paramCount > 0 ? static_cast<std::size_t>(paramCount) : 0;
        newParams.reserve(std::min<std::size_t>(wanted, static_cast<std::size_t>(rows->RecordCount())));
        for (; !rows->IsEOF() && newParams.size() < wanted; rows->MoveNext()) {
            strParamRec& record = newParams.emplace_back();
            record.bValueError = 0;
            record.CurValue = -1;
            record.Kind = extKind(rows->Field("Kind"));
            const int kind = record.Kind;
            record.FunCode = rows->GetString("FunCode");
            const std::string place = "parameter " + record.FunCode;
            std::string groupText;
            if (!textOrFail(rows->GetInt64("GroupId"), groupText, place + " (group)"))
                break;
            record.FunGroup = firstTwoCharacters(rows->GetString("FunGroup")) + groupText;
            record.Id = rows->GetInt("Id");
            if (!textOrFail(record.Id, record.Name, place + " (name)"))
                break;

            bool listOk = true;
            if (hasValueTextItems(kind))
                listOk = texts.ValueTextItems(rows->GetString("AreaId"), record.AreaTexts, badId);
            else if (kind == 22)
                listOk = texts.TitleList(rows->GetString("AreaId"), record.AreaTexts, badId);
            else if (kind == 20 || kind == 21)
                record.AreaTexts = ExtAreaIdSplit::PairItems(rows->GetString("AreaId"));
            if (!listOk) {
                badPlace = place + " (option texts)";
                break;
            }
            if (hasValueTextItems(kind) || kind == 20 || kind == 21 || kind == 22) {
                if (kind != 22)
                    record.Area = rows->GetString("Area");
                record.MinUnit = 0;
            } else {
                record.Area = rows->GetString("Area");
                record.MinV = static_cast<float>(rows->GetDouble("MinV"));
                record.MaxV = static_cast<float>(rows->GetDouble("MaxV"));
                record.MinUnit = rows->GetInt("MinUnit");
                record.UnitName = rows->GetString("UnitName");
            }
            record.ValueV = static_cast<float>(rows->GetDouble("ValueV"));
            record.Operate = rows->GetInt("Operate");
            record.Explan = rows->GetString("Explan");

            if (isExtBitRow(kind)) {
                ++counts[static_cast<std::size_t>(strExtBitGroup::CountSlotOf(kind))];
                strBitParamRec& bit = newBits.emplace_back();
                bit.GroupLabel = UiText(m_pSoftLanguage, kUiMainBoardInput + (kind - kFirstExtBitKind));
                bit.Kind = kind;
                bit.FunCode = record.FunCode;
                bit.Id = record.Id;
                bit.Name = record.Name;
                bit.CurValue = -1;
                bit.AreaTexts = record.AreaTexts;
                bit.FactoryValue = modelload::FactoryWhole(record.ValueV, modelload::kExtFactoryNudge);
                bit.bValueForm = bit.FactoryValue > 99 ? 0 : 1;
                bit.Operate = record.Operate;
                bit.Explan = record.Explan;
                bit.bValueError = record.bValueError;
            }
            if (isExtMonitorItem(kind)) {
                strExtRealTimeRec& item = newMonitor.emplace_back();
                item.Kind = kind;
                item.Id = record.Id;
                item.Name = record.Name;
                item.MinUnit = record.MinUnit;
                item.UnitName = record.UnitName;
                if (kind == 15)
                    item.AreaTexts = record.AreaTexts;
            }
        }
        if (badPlace.empty()) {
            const RecordsetPtr sys = m_pAdoConn->GetRecordset("SELECT * FROM ZUNT0920_Sys ORDER BY rowid");
            if (!sys)
                return 0;
            for (; !sys->IsEOF(); sys->MoveNext()) {
                strSysRec& item = newSys.emplace_back();
                const std::string place = "status item " + std::to_string(newSys.size());
                if (!textOrFail(sys->GetInt64("Name"), item.Name, place + " (name)"))
                    break;
                item.Kind = sys->GetInt("Kind");
                if (!texts.NumberItems(sys->GetString("AreaId"), item.AreaTexts, badId)) {
                    badPlace = place + " (option texts)";
                    break;
                }
            }
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }

    if (!badPlace.empty()) {
        refuseModel(badPlace + " names text " + std::to_string(badId) + ", the text table has "
                    + std::to_string(m_ExtLanguageTexts.size()) + " texts");
        return 0;
    }
    if (newParams.size() < static_cast<std::size_t>(std::max(paramCount, 0))) {
        refuseModel("its parameter table holds " + std::to_string(newParams.size()) + " rows, "
                    + std::to_string(paramCount) + " were counted");
        return 0;
    }
    if (const std::string broken = ModelLayoutCheck::ExtModel(newParams); !broken.empty()) {
        refuseModel(broken);
        return 0;
    }
    params = std::move(newParams);
    bitRows = std::move(newBits);
    monitorItems = std::move(newMonitor);
    sysRows = std::move(newSys);
    bitGroup.BitCounts = counts;
    return 1;
}
