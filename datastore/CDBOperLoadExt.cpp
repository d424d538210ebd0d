// Counting and loading the model tables of the extended-protocol model (ZUNT0920).
#include "CDBOper.h"

#include <algorithm>
#include <array>

#include "datastore/BitRows.h"
#include "datastore/ExtAreaIdSplit.h"
#include "datastore/ModelLayoutCheck.h"
#include "datastore/ModelLoadRules.h"
#include "datastore/AreaInfSplit.h"
#include "records/DeviceModels.h"

using platform::ado::Recordset;

namespace {

// Counts and loads the tables of the extended-protocol model, whose texts are stored apart and
// named by number. LoadExtLanguageTexts has to run first, since LoadParamTablesExt resolves those
// numbers against m_ExtLanguageTexts. CountParamRowsExt supplies the parameter count, which the
// loader takes both as a cap and as the number of rows it must find. Rows are collected in a local
// ExtTables while ExtTexts remembers the number that had no text. The caller's vectors are
// replaced only after the texts, the row count and the layout have all passed.
constexpr char kParamQuery[] = "SELECT * FROM ZUNT0920_Param ORDER BY CountNum, rowid";

// A Kind cell may carry blanks and line feeds around its number; the counter and the loader
// read it alike so that the arrays they size and fill agree.
int extKind(const platform::ado::Value& cell)
{
    // The text is cleaned before the number is read, so a cell holding " 15" and a line feed gives
    // 15.
    std::string text = cell.toString();
    AreaInfSplit::RemoveAll(text, ' ');
    AreaInfSplit::RemoveAll(text, '\n');
    return static_cast<int>(ExtAreaIdSplit::LeadingNumber(text));
}

// Kind 15 satisfies both tests: such a row gets option texts and also becomes a monitor item.
// Kinds 16 and 17 are monitor items with numeric limits and a unit instead.
bool isExtMonitorItem(int kind) { return kind >= 15 && kind <= 17; }
bool hasValueTextItems(int kind) { return (kind >= 1 && kind <= 11) || kind == 15; }

// The first two characters of a group code; a Chinese character is kept whole.
std::string firstTwoCharacters(const std::string& text)
{
    std::size_t end = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the inner loop takes them along
    // with their lead byte. For "A" followed by a three-byte character, end goes to 1, then to 2
    // and on to 4, and four bytes are returned. A text of fewer than two characters comes back
    // whole.
    for (int taken = 0; taken < 2 && end < text.size(); ++taken) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

// The model's texts by number; the first number without a text, and where it was met, make the
// loader's refusal.
class ExtTexts {
public:
    explicit ExtTexts(const TextList& table) : texts_(table) {}

    // Without a text for n, `into` keeps its old content and the number and place are recorded.
    // Callers pass the false on at once, which ends the reading.
    bool Text(std::int64_t n, std::string& into, const std::string& place)
    {
        if (const std::string* text = texts_.Text(n)) {
            into = *text;
            return true;
        }
        return fail(n, place);
    }
    // A list of texts the split fills; on a number without a text the split names it.
    template <typename Split>
    bool List(Split split, const std::string& place)
    {
        std::int64_t missing = 0;
        // The short circuit matters: fail runs only when the split returned false, so `missing` is
        // recorded only for a split that did not succeed.
        return split(texts_, missing) || fail(missing, place);
    }
    // Failure is told by the place and not by the number, because 0 could itself be the number
    // that has no text. A place handed to Text or List must therefore never be empty.
    bool Failed() const { return !badPlace_.empty(); }
    std::int64_t BadId() const { return badId_; }
    const std::string& BadPlace() const { return badPlace_; }

private:
    bool fail(std::int64_t n, const std::string& place)
    {
        // A second call would overwrite the first. The recorded failure is the first one because
        // the readers stop as soon as a lookup fails.
        badId_ = n;
        badPlace_ = place;
        return false;
    }

    const ExtAreaIdSplit texts_;
    std::int64_t badId_ = 0;
    std::string badPlace_;
};

// What the extended loader reads before it hands anything over.
struct ExtTables {
    // `bits` and `monitor` are derived from rows in `params` and keep their order. On a refusal
    // the whole struct is dropped.
    std::vector<strParamRec> params;
    std::vector<strBitParamRec> bits;
    std::vector<strExtRealTimeRec> monitor;
    std::vector<strSysRec> sys;
};

// The option texts of a parameter row by its Kind; false when one of them is missing.
bool readExtOptionTexts(const Recordset& rows, strParamRec& record, ExtTexts& texts, const std::string& place)
{
    // Kind must already be set in the record, as it decides how the AreaId cell is split. Kinds 20
    // and 21 take their pairs from the cell itself, look up no text and so cannot fail here; kinds
    // without a branch leave AreaTexts alone and succeed.
    const int kind = record.Kind;
    if (hasValueTextItems(kind))
        return texts.List(
            [&](const ExtAreaIdSplit& split, std::int64_t& missing) {
                return split.ValueTextItems(rows.GetString("AreaId"), record.AreaTexts, missing);
            },
            place);
    if (kind == 22)
        return texts.List(
            [&](const ExtAreaIdSplit& split, std::int64_t& missing) {
                return split.TitleList(rows.GetString("AreaId"), record.AreaTexts, missing);
            },
            place);
    if (kind == 20 || kind == 21)
        record.AreaTexts = ExtAreaIdSplit::PairItems(rows.GetString("AreaId"));
    return true;
}

// One parameter row into `record`; false when a text it names is missing.
bool readExtParam(const Recordset& rows, strParamRec& record, ExtTexts& texts)
{
    // Neither of these two comes from the table; they are starting values for a parameter whose
    // current value has not been set.
    record.bValueError = 0;
    record.CurValue = -1;
    record.Kind = extKind(rows.Field("Kind"));
    const int kind = record.Kind;
    record.FunCode = rows.GetString("FunCode");
    const std::string place = "parameter " + record.FunCode;
    std::string groupText;
    if (!texts.Text(rows.GetInt64("GroupId"), groupText, place + " (group)"))
        return false;
    // The group name joins two sources: with "P0" leading the FunGroup cell and "Motor" as the
    // text of GroupId, the record gets "P0Motor".
    record.FunGroup = firstTwoCharacters(rows.GetString("FunGroup")) + groupText;
    // Id does double duty: it identifies the parameter and is also the number of its name in the
    // text table.
    record.Id = rows.GetInt("Id");
    if (!texts.Text(record.Id, record.Name, place + " (name)"))
        return false;
    if (!readExtOptionTexts(rows, record, texts, place + " (option texts)"))
        return false;
    // Kinds with option items have no numeric range, so MinV, MaxV and UnitName keep their
    // defaults and MinUnit is set to 0. Kind 22 goes without Area as well. The remaining kinds
    // read the limits, decimals and unit from the row.
    if (hasValueTextItems(kind) || kind == 20 || kind == 21 || kind == 22) {
        if (kind != 22)
            record.Area = rows.GetString("Area");
        record.MinUnit = 0;
    } else {
        record.Area = rows.GetString("Area");
        record.MinV = static_cast<float>(rows.GetDouble("MinV"));
        record.MaxV = static_cast<float>(rows.GetDouble("MaxV"));
        record.MinUnit = rows.GetInt("MinUnit");
        record.UnitName = rows.GetString("UnitName");
    }
    record.ValueV = static_cast<float>(rows.GetDouble("ValueV"));
    record.Operate = rows.GetInt("Operate");
    record.Explan = rows.GetString("Explan");
    return true;
}

// The monitor item of a parameter of Kinds 15 to 17.
strExtRealTimeRec extMonitorItemOf(const strParamRec& record)
{
    // Built from a finished record, so it must follow readExtParam. For Kind 15 the MinUnit copied
    // here is the 0 set there, and the option texts come along; for 16 and 17 AreaTexts stays
    // empty.
    strExtRealTimeRec item;
    item.Kind = record.Kind;
    item.Id = record.Id;
    item.Name = record.Name;
    item.MinUnit = record.MinUnit;
    item.UnitName = record.UnitName;
    if (record.Kind == 15)
        item.AreaTexts = record.AreaTexts;
    return item;
}

// Up to `wanted` parameter rows with the bit rows and monitor items among them, counting the
// bit rows into `counts`; stops at the first row that names a missing text.
void readExtParams(Recordset& rows, std::size_t wanted, const UiTextTable* uiTexts, ExtTexts& texts,
                   std::array<std::int32_t, strExtBitGroup::kCountSlots>& counts, ExtTables& into)
{
    // The smaller of the two figures is reserved, so a large `wanted` does not claim memory for
    // rows the table lacks. With `wanted` at 0 no row is read.
    into.params.reserve(std::min<std::size_t>(wanted, static_cast<std::size_t>(rows.RecordCount())));
    for (; !rows.IsEOF() && into.params.size() < wanted; rows.MoveNext()) {
        // The record is appended before it is read, so a failing row stays behind half filled as
        // the last entry. That does no harm as long as the caller checks texts.Failed() and drops
        // the tables.
        strParamRec& record = into.params.emplace_back();
        if (!readExtParam(rows, record, texts))
            return;
        if (modelload::IsExtBitRow(record.Kind)) {
            // The slot count and the bit row go up together, so the counts added here match the
            // rows pushed into `bits`.
            ++counts[static_cast<std::size_t>(strExtBitGroup::CountSlotOf(record.Kind))];
            into.bits.push_back(modelload::ExtBitRowOf(record, uiTexts));
        }
        if (isExtMonitorItem(record.Kind))
            into.monitor.push_back(extMonitorItemOf(record));
    }
}

// The status items; stops at the first that names a missing text.
void readSysRows(Recordset& sys, ExtTexts& texts, std::vector<strSysRec>& into)
{
    for (; !sys.IsEOF(); sys.MoveNext()) {
        strSysRec& item = into.emplace_back();
        // The size is taken after the append, so numbering starts at 1: the first row is reported
        // as "status item 1".
        const std::string place = "status item " + std::to_string(into.size());
        if (!texts.Text(sys.GetInt64("Name"), item.Name, place + " (name)"))
            return;
        item.Kind = sys.GetInt("Kind");
        if (!texts.List(
                [&](const ExtAreaIdSplit& split, std::int64_t& missing) {
                    return split.NumberItems(sys.GetString("AreaId"), item.AreaTexts, missing);
                },
                place + " (option texts)"))
            return;
    }
}

} // namespace

int CDBOper::LoadExtLanguageTexts(int column)
{
    // A column outside 0 to 2 returns 0 before any query. The name joined into the SQL is thus one
    // of three fixed words.
    const char* name = column == 0 ? "Def" : column == 1 ? "Eng" : column == 2 ? "Chn" : nullptr;
    if (!name)
        return 0;
    // The rowid order is part of the data's meaning, because the other tables refer to these texts
    // by number.
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset(std::string("SELECT ") + name + " FROM ZUNT0920_Language ORDER BY rowid");
    if (!rows || rows->IsEmpty())
        return 0;
    TextList texts;
    texts.reserve(static_cast<std::size_t>(rows->RecordCount()));
    for (; !rows->IsEOF(); rows->MoveNext())
        texts.push_back(rows->GetString(0));
    // The member is replaced only once all rows are read; an empty table leaves the former texts
    // in place.
    m_ExtLanguageTexts = std::move(texts);
    return 1;
}

int CDBOper::CountParamRowsExt(int& paramCount, int& bitCount, int& monitorCount, int& sysCount)
{
    // Only paramCount is reset here. The bit and monitor counts are added to what the caller
    // passes in, so both must start at 0, as CheckModelLoads has them. On an empty table the
    // function returns 0 and sysCount is not written.
    paramCount = 0;
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT Kind FROM ZUNT0920_Param ORDER BY CountNum, rowid");
    if (!rows || rows->IsEmpty())
        return 0;
    paramCount = static_cast<int>(rows->RecordCount());
    for (; !rows->IsEOF(); rows->MoveNext()) {
        const int kind = extKind(rows->Field(0));
        bitCount += modelload::IsExtBitRow(kind) ? 1 : 0;
        monitorCount += isExtMonitorItem(kind) ? 1 : 0;
    }
    const RecordsetPtr sys = m_pAdoConn->GetRecordset("SELECT count(*) FROM ZUNT0920_Sys");
    // A count query without a result reads as no status items and does not fail the call.
    sysCount = sys && !sys->IsEOF() ? sys->Field(0).toInt32() : 0;
    return 1;
}

// Returns 1 with the outputs replaced, or 0 with all of them untouched. The vectors are taken over
// by move, so the size they come in with has no effect on the result.
int CDBOper::LoadParamTablesExt(int paramCount, std::vector<strParamRec>& params, std::vector<strBitParamRec>& bitRows,
                                std::vector<strExtRealTimeRec>& monitorItems, strExtBitGroup& bitGroup,
                                std::vector<strSysRec>& sysRows)
{
    ExtTexts texts(m_ExtLanguageTexts);
    ExtTables loaded;
    // Works on a copy that starts from the counts the group already holds. Loaded bit rows are
    // added on top, and the sum goes back only on success.
    std::array<std::int32_t, strExtBitGroup::kCountSlots> counts = bitGroup.BitCounts;
    try {
        const RecordsetPtr rows = m_pAdoConn->GetRecordset(kParamQuery);
        if (!rows)
            return 0;
        const std::size_t wanted = paramCount > 0 ? static_cast<std::size_t>(paramCount) : 0;
        readExtParams(*rows, wanted, m_pSoftLanguage, texts, counts, loaded);
        // The status table is skipped after a parameter failure; otherwise a second missing text
        // could replace the one to be reported.
        if (!texts.Failed()) {
            const RecordsetPtr sys = m_pAdoConn->GetRecordset("SELECT * FROM ZUNT0920_Sys ORDER BY rowid");
            if (!sys)
                return 0;
            readSysRows(*sys, texts, loaded.sys);
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }

    // Tested before the row count on purpose: a missing text ends the reading early, and the
    // shortfall in rows would then be reported in place of its cause.
    if (texts.Failed()) {
        refuseModel(texts.BadPlace() + " names text " + std::to_string(texts.BadId()) + ", the text table has "
                    + std::to_string(m_ExtLanguageTexts.size()) + " texts");
        return 0;
    }
    // With 120 rows counted, 118 loaded rows are refused, while a table grown to 121 loads its
    // first 120. The clamp to 0 keeps a negative count from turning into a huge unsigned number.
    if (loaded.params.size() < static_cast<std::size_t>(std::max(paramCount, 0))) {
        refuseModel("its parameter table holds " + std::to_string(loaded.params.size()) + " rows, "
                    + std::to_string(paramCount) + " were counted");
        return 0;
    }
    if (const std::string broken = ModelLayoutCheck::ExtModel(loaded.params); !broken.empty()) {
        refuseModel(broken);
        return 0;
    }
    // Nothing is refused from here on, so the outputs change together.
    params = std::move(loaded.params);
    bitRows = std::move(loaded.bits);
    monitorItems = std::move(loaded.monitor);
    sysRows = std::move(loaded.sys);
    bitGroup.BitCounts = counts;
    return 1;
}
