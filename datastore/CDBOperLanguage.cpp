// The English or user-defined texts of a register-protocol model laid over its loaded tables.
#include "CDBOper.h"

#include "datastore/ModelLoadRules.h"
#include "datastore/AreaInfSplit.h"
#include "datastore/StatusWordSplit.h"
#include "records/DeviceModels.h"

using platform::ado::QuoteIdentifier;

namespace {

// Overlays the texts of one language on records that are already loaded, in two passes: the
// "_Language" table over the parameters and their bit rows, then the "_RTLanguage" table over the
// monitor items and status-word texts. Rows and records are paired by position, not by a key, so
// the vectors must come from the same model and motor type, in the loader's order. A NULL cell
// leaves the loaded text in place.
struct LanguageColumns {
    const char* group;
    const char* name;
    const char* options;
};

constexpr LanguageColumns kEnglish{"FunGroup", "Name", "AreaInf"};
constexpr LanguageColumns kDefine{"FunGroupDef", "NameDef", "AreaInfDef"};

// Fault rows are included because their language row holds the complete fault list, which replaces
// the one the loader appended from "_ErrInf".
bool takesOptionTexts(int kind) { return modelload::HasOptionTexts(kind) || kind == PK_FAULT; }

// The cell's text, or nullptr for a NULL cell, which keeps the loaded text.
const std::string* textOrNull(const platform::ado::Recordset& rows, const std::string& column, std::string& buffer)
{
    const platform::ado::Value& cell = rows.Field(column);
    if (cell.isNull())
        return nullptr;
    // The returned pointer refers to the caller's buffer, so the text must be used before the next
    // call with that buffer.
    buffer = cell.toString();
    return &buffer;
}

} // namespace

// Returns 0 only for a language without overlay columns; a table or column that cannot be read
// still gives 1, with the loaded texts kept.
int CDBOper::ApplyParamLanguage(int language, int engine, int paramCount, int realTimeCount,
                                std::vector<strParamRec>& params, std::vector<strBitParamRec>& bitRows,
                                std::vector<strRealTimeRec>& realTimeRows, strStatusWordText& statusWordText)
{
    if (language != LANG_ENGLISH && language != LANG_DEFINE)
        return 0;
    const LanguageColumns& columns = language == LANG_ENGLISH ? kEnglish : kDefine;
    const std::string& prefix = m_strTablePrefix;
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. With
    // 100 records, a count of 120 gives 100 and -1 gives 0.
    const std::size_t recordCount = std::min(params.size(), static_cast<std::size_t>(std::max(paramCount, 0)));
    const std::size_t itemCount = std::min(realTimeRows.size(), static_cast<std::size_t>(std::max(realTimeCount, 0)));
    std::string cell;

    // Every column is looked up once before the walk, so that a missing one stops the overlay
    // before it has changed anything.
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(prefix + "_Language")
                                                       + " ORDER BY CountNum, rowid");
    if (rows) {
        for (const char* column : {"Kind", columns.group, columns.name, columns.options})
            if (!rows->HasField(column)) {
                showReadError(std::runtime_error(std::string("no column ") + column));
                return 1;
            }
        std::size_t i = 0;
        std::size_t b = 0;
        for (; !rows->IsEOF() && i < recordCount; rows->MoveNext()) {
            const int kind = rows->GetInt("Kind");
            // The loader skipped these rows too, so i stays put: if the second of three rows is
            // filtered out, the third belongs to params[1].
            if (!modelload::PassesMotorFilter(engine, kind))
                continue;
            strParamRec& record = params[i];
            // The FF-00 record and all after it keep their loaded texts.
            if (record.FunCode == "FF-00")
                break;
            if (const std::string* group = textOrNull(*rows, columns.group, cell))
                record.FunGroup = *group;
            if (kind != PK_HIDDEN)
                if (const std::string* name = textOrNull(*rows, columns.name, cell))
                    record.Name = *name;
            if (takesOptionTexts(kind))
                if (const std::string* options = textOrNull(*rows, columns.options, cell))
                    record.AreaTexts = AreaInfSplit::ParamItems(*options);
            // Bit rows have their own counter and copy the record after its overlay, so a NULL
            // cell leaves them with the record's loaded text.
            if (modelload::IsRegisterBitRow(kind) && b < bitRows.size()) {
                bitRows[b].Name = record.Name;
                bitRows[b].AreaTexts = record.AreaTexts;
                ++b;
            }
            ++i;
        }
    }

    const RecordsetPtr monitor =
        m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(prefix + "_RTLanguage") + " ORDER BY rowid");
    if (!monitor)
        return 1;
    const char* nameColumn = language == LANG_ENGLISH ? "Name" : "NameDef";
    const char* optionColumn = language == LANG_ENGLISH ? "AreaInf" : "AreaInfDef";
    for (const char* column : {"Kind", nameColumn, optionColumn})
        if (!monitor->HasField(column)) {
            showReadError(std::runtime_error(std::string("no column ") + column));
            return 1;
        }
    const bool kind0612 = models::InZunt0612Family(m_nDeviceKind);
    // Monitor rows pass no motor filter, so row r always belongs to item r.
    for (std::size_t r = 0; r < itemCount && !monitor->IsEOF(); ++r, monitor->MoveNext()) {
        strRealTimeRec& item = realTimeRows[r];
        const int kind = monitor->GetInt("Kind");
        if (const std::string* name = textOrNull(*monitor, nameColumn, cell))
            item.Name = *name;
        const std::string* options = textOrNull(*monitor, optionColumn, cell);
        if (!options)
            continue;
        if (kind0612 && (kind == 18 || kind == 19))
            item.AreaTexts = AreaInfSplit::MonitorItems(*options);
        if (kind == 25) {
            // AppendTo adds to the lists, so without clearing them the translation would follow
            // the loaded texts.
            statusWordText.RowNames.clear();
            statusWordText.Field1Texts.clear();
            statusWordText.Field2Texts.clear();
            StatusWordSplit::AppendTo(*options, statusWordText);
        }
    }
    return 1;
}
