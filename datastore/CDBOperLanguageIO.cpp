// Language lists: the export of the English texts of the UI and of a device model into a key
// list and a text list, and the import of a translator's texts back into the user-defined
// columns. Both directions are built from one layout of the device's tables, so that the k-th
// entry of a section always belongs to the same rows in either direction.
#include "CDBOper.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "datastore/DbTransaction.h"
#include "datastore/AreaInfSplit.h"
#include "platform/MessageBoxService.h"
#include "records/DeviceModels.h"

using platform::ado::QuoteIdentifier;
using platform::ado::Value;

namespace {

const std::string kEnd = "End";

// How the texts a slot takes become the text it writes.
enum class TextForm {
    Plain,       // the one text
    Numbered,    // "<i>:<text>#" for each text
    BitNumbered, // "Bit<i>:<text>#"
    Labelled,    // the English item's label, then the text, then '#'
    Fixed,       // takes no text; writes the slot's fixed text
};

// What one group of consecutive entries of a section stands for: the entries the export
// writes (key and English text), and where the import writes the texts that come back.
struct Slot {
    std::vector<std::string> keys;
    std::vector<std::string> english;
    std::vector<std::string> labels; // TextForm::Labelled: one per entry
    std::string table;
    std::string column;
    std::vector<std::pair<std::int64_t, TextForm>> rows; // rows by rowid, each with its form
    std::string whereColumn; // instead of rows: every row whose whereColumn equals whereValue
    std::string whereValue;
    bool whereValueFromKey = false; // take whereValue from the imported entry's key
    std::string fixedText;
};

struct Section {
    std::vector<Slot> slots;
    // Runs after the section's slots with all texts the section brought (fault texts).
    std::function<bool(const std::vector<std::string>&)> afterImport;
};

// Option kinds whose texts are translated as runs in section 3 (Kinds 25 and 30 have texts
// of their own).
bool takesOptionRun(int kind)
{
    return (kind >= PK_OPTION && kind <= PK_BITS_C) || kind == PK_OPTION_ASYNC || kind == PK_OPTION_SYNC;
}

std::string joined(const std::vector<std::string>& texts, TextForm form, const std::vector<std::string>& labels,
                   const std::string& fixedText)
{
    std::string result;
    switch (form) {
    case TextForm::Plain:
        return texts.empty() ? std::string() : texts.front();
    case TextForm::Fixed:
        return fixedText;
    case TextForm::Numbered:
    case TextForm::BitNumbered:
        for (std::size_t i = 0; i < texts.size(); ++i)
            result += (form == TextForm::BitNumbered ? "Bit" : "") + std::to_string(i) + ":" + texts[i] + "#";
        return result;
    case TextForm::Labelled:
        for (std::size_t i = 0; i < texts.size(); ++i)
            result += (i < labels.size() ? labels[i] : std::string()) + texts[i] + "#";
        return result;
    }
    return result;
}

struct LanguageRow {
    std::int64_t rowId = 0;
    std::string funGroup, funCode, name, areaInf;
    int kind = 0;
};

class DeviceLanguageLayout {
public:
    DeviceLanguageLayout(CAdoConn& conn, std::string device) : m_conn(conn), m_device(std::move(device)) {}

    // Reads the tables and builds the sections; false when a query failed.
    bool Build()
    {
        try {
            return buildLanguageSections() && buildFaultSection() && buildMonitorSections()
                   && (!models::TablesHoldFortyFloorRows(m_device) || buildFloorSection())
                   && buildWaveSection("ZUNT0612_WaveInf") && buildWaveSection("ZUNT0920_WaveInf")
                   && buildFaultHelpSections();
        } catch (const std::exception&) {
            return false;
        }
    }

    const std::vector<Section>& Sections() const { return m_sections; }

private:
    RecordsetPtr query(const std::string& sql, const SqlParams& params = {})
    {
        return m_conn.GetRecordset(sql, params);
    }
    std::string table(const std::string& suffix) const { return m_device + suffix; }

    bool buildLanguageSections()
    {
        const RecordsetPtr rs = query("SELECT rowid, FunGroup, FunCode, Name, AreaInf, Kind FROM "
                                      + QuoteIdentifier(table("_Language")) + " ORDER BY CountNum, rowid");
        if (!rs)
            return false;
        std::vector<LanguageRow> rows;
        for (; !rs->IsEOF(); rs->MoveNext())
            rows.push_back({rs->GetInt64("rowid"), rs->GetString("FunGroup"), rs->GetString("FunCode"),
                            rs->GetString("Name"), rs->GetString("AreaInf"), rs->GetInt("Kind")});
        const std::string languageTable = table("_Language");

        // 1: function groups, one entry each time a visible row's group differs from the last.
        Section groups;
        std::string lastGroup;
        for (const LanguageRow& row : rows) {
            if (row.kind == PK_HIDDEN || row.funGroup == lastGroup)
                continue;
            lastGroup = row.funGroup;
            Slot slot;
            slot.keys = {"1"};
            slot.english = {row.funGroup};
            slot.table = languageTable;
            slot.column = "FunGroupDef";
            slot.whereColumn = "FunGroup";
            slot.whereValue = row.funGroup;
            groups.slots.push_back(std::move(slot));
        }
        m_sections.push_back(std::move(groups));

        // 2: names of the visible rows; hidden rows get an empty name.
        Section names;
        for (const LanguageRow& row : rows) {
            Slot slot;
            slot.table = languageTable;
            slot.column = "NameDef";
            if (row.kind == PK_HIDDEN) {
                slot.rows = {{row.rowId, TextForm::Fixed}};
            } else {
                slot.keys = {row.funCode};
                slot.english = {row.name};
                slot.rows = {{row.rowId, TextForm::Plain}};
            }
            names.slots.push_back(std::move(slot));
        }
        m_sections.push_back(std::move(names));

        // 3: option texts; a run of rows sharing one text is written once and shared back.
        Section options;
        std::string lastOption;
        std::optional<std::size_t> lastRun; // index of the slot of the last row that took a run
        std::string fe01Option;
        bool hasFe01 = false;
        for (const LanguageRow& row : rows) {
            if (row.funCode == "FE-01") {
                fe01Option = row.areaInf;
                hasFe01 = true;
                break;
            }
        }
        for (const LanguageRow& row : rows) {
            const TextForm form = row.kind == PK_INTEGER ? TextForm::BitNumbered : TextForm::Numbered;
            if (takesOptionRun(row.kind) && !row.areaInf.empty()) {
                if (lastRun && row.areaInf == lastOption) {
                    options.slots[*lastRun].rows.emplace_back(row.rowId, form);
                    continue;
                }
                Slot slot;
                slot.table = languageTable;
                slot.column = "AreaInfDef";
                for (const std::string& piece : AreaInfSplit::HashItems(row.areaInf)) {
                    slot.keys.push_back(row.funCode);
                    slot.english.push_back(AreaInfSplit::ItemWithoutLabel(piece));
                }
                slot.rows = {{row.rowId, form}};
                options.slots.push_back(std::move(slot));
                lastRun = options.slots.size() - 1;
                lastOption = row.areaInf;
                continue;
            }
            // Rows without a run of their own: status words copy the FE-01 row's text, fault
            // codes get theirs with section 4, all others none.
            Slot fixed;
            fixed.table = languageTable;
            fixed.column = "AreaInfDef";
            fixed.rows = {{row.rowId, TextForm::Fixed}};
            if (row.kind == PK_OPTION_PAIR && hasFe01)
                fixed.fixedText = fe01Option;
            options.slots.push_back(std::move(fixed));
        }
        m_sections.push_back(std::move(options));
        m_languageRows = std::move(rows);
        return true;
    }

    bool buildFaultSection()
    {
        const RecordsetPtr rs =
            query("SELECT rowid, CountNum, ErrInfEng FROM " + QuoteIdentifier(table("_ErrInf")) + " ORDER BY rowid");
        if (!rs)
            return false;
        Section faults;
        for (; !rs->IsEOF(); rs->MoveNext()) {
            Slot slot;
            slot.keys = {rs->GetString("CountNum")};
            slot.english = {rs->GetString("ErrInfEng")};
            slot.table = table("_ErrInf");
            slot.column = "ErrInfDef";
            slot.rows = {{rs->GetInt64("rowid"), TextForm::Plain}};
            faults.slots.push_back(std::move(slot));
        }
        std::vector<std::int64_t> faultRows;
        for (const LanguageRow& row : m_languageRows)
            if (row.kind == PK_FAULT)
                faultRows.push_back(row.rowId);
        const std::string languageTable = table("_Language");
        CAdoConn* conn = &m_conn;
        faults.afterImport = [conn, faultRows, languageTable](const std::vector<std::string>& texts) {
            const std::string numbered = joined(texts, TextForm::Numbered, {}, {});
            for (const std::int64_t rowId : faultRows)
                if (!conn->ExecuteSql("UPDATE " + QuoteIdentifier(languageTable)
                                          + " SET AreaInfDef = ? WHERE rowid = ?",
                                      {numbered, rowId}))
                    return false;
            return true;
        };
        m_sections.push_back(std::move(faults));
        return true;
    }

    bool buildMonitorSections()
    {
        const std::string monitorTable = table("_RTLanguage");
        const RecordsetPtr rs = query("SELECT rowid, FunCode, Name, AreaInf, Kind FROM " + QuoteIdentifier(monitorTable)
                                      + " ORDER BY rowid");
        if (!rs)
            return false;
        Section names;
        Section options;
        const bool zunt0612 = models::InZunt0612Family(models::FromTableWord(m_device));
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const std::int64_t rowId = rs->GetInt64("rowid");
            const std::string code = rs->GetString("FunCode");
            const int kind = rs->GetInt("Kind");
            Slot name;
            name.keys = {code};
            name.english = {rs->GetString("Name")};
            name.table = monitorTable;
            name.column = "NameDef";
            name.rows = {{rowId, TextForm::Plain}};
            names.slots.push_back(std::move(name));

            const bool listed = zunt0612 ? (kind == 18 || kind == 19 || kind == 25) : (kind == 1 || kind == 25);
            if (!listed)
                continue;
            Slot option;
            option.table = monitorTable;
            option.column = "AreaInfDef";
            for (const std::string& piece : AreaInfSplit::HashItems(rs->GetString("AreaInf"))) {
                option.keys.push_back(code);
                option.english.push_back(AreaInfSplit::ItemWithoutLabel(piece));
                option.labels.push_back(AreaInfSplit::ItemLabel(piece));
            }
            option.rows = {{rowId, kind == 18 || kind == 19 ? TextForm::BitNumbered : TextForm::Labelled}};
            options.slots.push_back(std::move(option));
        }
        m_sections.push_back(std::move(names));
        m_sections.push_back(std::move(options));
        return true;
    }

    bool buildFloorSection()
    {
        const RecordsetPtr rs =
            query("SELECT rowid, FunCode, NameEng, AreaInf, Kind FROM ZUNT0612_40Floor ORDER BY rowid");
        if (!rs)
            return false;
        Section floors;
        std::string f454Option;
        bool hasF454 = false;
        std::vector<std::int64_t> pairRows;
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const std::string code = rs->GetString("FunCode");
            const int kind = rs->GetInt("Kind");
            if (!hasF454 && code == "F4-54") {
                f454Option = rs->GetString("AreaInf");
                hasF454 = true;
            }
            if (kind == PK_OPTION_PAIR)
                pairRows.push_back(rs->GetInt64("rowid"));
            if (kind == PK_HIDDEN)
                continue;
            Slot slot;
            slot.keys = {code};
            slot.english = {rs->GetString("NameEng")};
            slot.table = "ZUNT0612_40Floor";
            slot.column = "NameDef";
            slot.whereColumn = "FunCode";
            slot.whereValueFromKey = true; // the key names the row
            floors.slots.push_back(std::move(slot));
        }
        if (hasF454) {
            Slot copy;
            copy.table = "ZUNT0612_40Floor";
            copy.column = "AreaInfDef";
            copy.fixedText = f454Option;
            for (const std::int64_t rowId : pairRows)
                copy.rows.emplace_back(rowId, TextForm::Fixed);
            floors.slots.push_back(std::move(copy));
        }
        m_sections.push_back(std::move(floors));
        return true;
    }

    bool buildWaveSection(const std::string& waveTable)
    {
        const RecordsetPtr rs = query("SELECT rowid, NameEng FROM " + QuoteIdentifier(waveTable) + " ORDER BY rowid");
        if (!rs)
            return false;
        Section waves;
        for (int number = 0; !rs->IsEOF(); rs->MoveNext(), ++number) {
            Slot slot;
            slot.keys = {std::to_string(number)};
            slot.english = {rs->GetString("NameEng")};
            slot.table = waveTable;
            slot.column = "NameDef";
            slot.rows = {{rs->GetInt64("rowid"), TextForm::Plain}};
            waves.slots.push_back(std::move(slot));
        }
        m_sections.push_back(std::move(waves));
        return true;
    }

    bool buildFaultHelpSections()
    {
        const std::string helpTable = table("_ErrDeal");
        const RecordsetPtr rs = query("SELECT rowid, ErrCount, ErrNameEng, ErrCauseEng, ErrDealEng FROM "
                                      + QuoteIdentifier(helpTable) + " ORDER BY rowid");
        if (!rs)
            return false;
        const std::pair<const char*, const char*> parts[] = {
            {"ErrNameEng", "ErrNameDef"}, {"ErrCauseEng", "ErrCauseDef"}, {"ErrDealEng", "ErrDealDef"}};
        for (const auto& [englishColumn, defineColumn] : parts) {
            Section section;
            for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
                Slot slot;
                slot.keys = {rs->GetString("ErrCount")};
                slot.english = {rs->GetString(englishColumn)};
                slot.table = helpTable;
                slot.column = defineColumn;
                slot.rows = {{rs->GetInt64("rowid"), TextForm::Plain}};
                section.slots.push_back(std::move(slot));
            }
            m_sections.push_back(std::move(section));
        }
        return true;
    }

    CAdoConn& m_conn;
    std::string m_device;
    std::vector<Section> m_sections;
    std::vector<LanguageRow> m_languageRows;
};

bool isDeviceWithLanguage(const std::string& device)
{
    return models::UsesRegisterProtocol(models::FromTableWord(device));
}

// A key that would read as a section's end is written as "-": keys carry no data there.
std::string exportedKey(const std::string& key) { return key.empty() ? std::string("-") : key; }

// The export list of a device's tables: the sections' entries, each section closed by a
// separator (an entry with empty key and text) and the last by "End".
void appendExport(const DeviceLanguageLayout& layout, std::vector<std::string>& keys, std::vector<std::string>& texts)
{
    const auto& sections = layout.Sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (const Slot& slot : sections[s].slots) {
            for (std::size_t i = 0; i < slot.keys.size(); ++i) {
                keys.push_back(exportedKey(slot.keys[i]));
                texts.push_back(slot.english[i]);
            }
        }
        const bool last = s + 1 == sections.size();
        keys.push_back(last ? kEnd : std::string());
        texts.push_back(last ? kEnd : std::string());
    }
}

// A key of an imported list that is not the key of the entry it would be paired with: the
// list's rows moved (a translator deleted or inserted a row), so every later text would
// land on the wrong text.
struct MisplacedKey {
    std::size_t entry = 0;
    std::string found;
    std::string expected;
};

// The first of the first `count` entries whose key differs from the one expected there.
std::optional<MisplacedKey> firstMisplacedKey(const std::vector<std::string>& keys, std::size_t count,
                                              const std::function<std::string(std::size_t)>& expectedKey)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::string found = i < keys.size() ? keys[i] : std::string();
        std::string expected = expectedKey(i);
        if (found != expected)
            return MisplacedKey{i, found, std::move(expected)};
    }
    return std::nullopt;
}

// The imported entries split at the separators (entries with an empty key).
std::vector<std::vector<std::pair<std::string, std::string>>> splitSections(const std::vector<std::string>& keys,
                                                                            const std::vector<std::string>& texts)
{
    std::vector<std::vector<std::pair<std::string, std::string>>> sections(1);
    const std::size_t count = std::min(keys.size(), texts.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] == kEnd)
            break;
        if (keys[i].empty())
            sections.emplace_back();
        else
            sections.back().emplace_back(keys[i], texts[i]);
    }
    return sections;
}

} // namespace

std::string CDBOper::AddBitPrefix(const std::string& text)
{
    std::string result;
    for (const std::string& piece : AreaInfSplit::HashItems(text))
        result += "Bit" + piece + "#";
    return result;
}

int CDBOper::ReadSoftLanguage(std::vector<std::string>& keys, std::vector<std::string>& texts)
{
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset("SELECT CountNum, English FROM ZUNT_SoftLanguage ORDER BY CountNum, rowid");
    if (!rows || rows->IsEOF())
        return 0;
    std::vector<std::string> readKeys;
    std::vector<std::string> readTexts;
    for (; !rows->IsEOF(); rows->MoveNext()) {
        readKeys.push_back(std::to_string(rows->GetInt(0)));
        readTexts.push_back(rows->GetString(1));
    }
    keys.insert(keys.end(), readKeys.begin(), readKeys.end());
    texts.insert(texts.end(), readTexts.begin(), readTexts.end());
    keys.push_back(kEnd);
    texts.push_back(kEnd);
    return 1;
}

int CDBOper::WriteSoftLanguage(const std::vector<std::string>& keys, const std::vector<std::string>& texts)
{
    const RecordsetPtr count = m_pAdoConn->GetRecordset("SELECT count(*) FROM ZUNT_SoftLanguage");
    if (!count || count->IsEOF())
        return 0;
    const auto rows = static_cast<std::size_t>(std::max<std::int64_t>(count->GetInt64("count(*)"), 0));
    // Text i becomes UI text i, which the export keyed "i".
    const std::size_t landing = std::min(rows, texts.size());
    if (const auto misplaced = firstMisplacedKey(keys, landing, [](std::size_t i) { return std::to_string(i); })) {
        refuseMovedRows(misplaced->entry, misplaced->found, misplaced->expected);
        return 0;
    }
    DbTransaction transaction(*m_pAdoConn);
    if (!transaction.IsOpen())
        return 0;
    for (std::size_t i = 0; i < landing; ++i)
        if (!m_pAdoConn->ExecuteSql("UPDATE ZUNT_SoftLanguage SET \"Define\" = ? WHERE CountNum = ?",
                                    {texts[i], static_cast<long long>(i)}))
            return 0;
    return transaction.Commit();
}

int CDBOper::ReadDeviceLanguage(const std::string& device, std::vector<std::string>& keys,
                                std::vector<std::string>& texts)
{
    keys.clear();
    if (!isDeviceWithLanguage(device))
        return 0;
    DeviceLanguageLayout layout(*m_pAdoConn, device);
    if (!layout.Build())
        return 0;
    appendExport(layout, keys, texts);
    return 1;
}

int CDBOper::WriteDeviceLanguage(const std::string& device, const std::string& version,
                                 const std::vector<std::string>& keys, const std::vector<std::string>& texts)
{
    if (!isDeviceWithLanguage(device))
        return 0;
    const RecordsetPtr registered = m_pAdoConn->GetRecordset(
        "SELECT AmendTime FROM ZUNT_DeviceInf WHERE Device = ? AND Version = ?", {device, version});
    if (!registered || registered->IsEOF())
        return 0;
    DeviceLanguageLayout layout(*m_pAdoConn, device);
    if (!layout.Build())
        return 0;
    // Every entry that lands somewhere must carry the key the export wrote in its place,
    // separators included; entries past the export's last one land nowhere.
    std::vector<std::string> exportedKeys;
    std::vector<std::string> exportedTexts;
    appendExport(layout, exportedKeys, exportedTexts);
    exportedKeys.pop_back(); // "End": the reader stops there
    const std::size_t landing = std::min({keys.size(), texts.size(), exportedKeys.size()});
    if (const auto misplaced =
            firstMisplacedKey(keys, landing, [&exportedKeys](std::size_t i) { return exportedKeys[i]; })) {
        refuseMovedRows(misplaced->entry, misplaced->found, misplaced->expected);
        return 0;
    }
    const auto imported = splitSections(keys, texts);

    DbTransaction transaction(*m_pAdoConn);
    if (!transaction.IsOpen())
        return 0;
    const auto& sections = layout.Sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        static const std::vector<std::pair<std::string, std::string>> kNone;
        const auto& entries = s < imported.size() ? imported[s] : kNone;
        std::size_t next = 0;
        for (const Slot& slot : sections[s].slots) {
            // A slot whose entries the workbook does not hold keeps its texts, as do all after it.
            if (next + slot.keys.size() > entries.size())
                break;
            std::vector<std::string> taken;
            std::string key;
            for (std::size_t i = 0; i < slot.keys.size(); ++i, ++next) {
                if (i == 0)
                    key = entries[next].first;
                taken.push_back(entries[next].second);
            }
            const std::string target =
                "UPDATE " + QuoteIdentifier(slot.table) + " SET " + QuoteIdentifier(slot.column) + " = ? WHERE ";
            if (!slot.whereColumn.empty()) {
                const std::string& value = slot.whereValueFromKey ? key : slot.whereValue;
                if (!m_pAdoConn->ExecuteSql(target + QuoteIdentifier(slot.whereColumn) + " = ?",
                                            {joined(taken, TextForm::Plain, slot.labels, slot.fixedText), value}))
                    return 0;
                continue;
            }
            for (const auto& [rowId, form] : slot.rows)
                if (!m_pAdoConn->ExecuteSql(target + "rowid = ?",
                                            {joined(taken, form, slot.labels, slot.fixedText), rowId}))
                    return 0;
        }
        // Sections whose texts all go to one place take every entry they hold.
        if (sections[s].afterImport) {
            std::vector<std::string> all;
            for (const auto& entry : entries)
                all.push_back(entry.second);
            if (!sections[s].afterImport(all))
                return 0;
        }
    }
    return transaction.Commit();
}

void CDBOper::refuseMovedRows(std::size_t entry, const std::string& found, const std::string& expected) const
{
    // Entry i is row i + 2 of the language sheet as a spreadsheet numbers it: row 1 holds the
    // column titles.
    platform::showMessage(UiText(m_pSoftLanguage, kUiLanguageRowsMoved) + "\n" + UiText(m_pSoftLanguage, kUiRowWord)
                          + " " + std::to_string(entry + 2) + ": " + UiText(m_pSoftLanguage, kUiKeyWord) + " \"" + found
                          + "\", " + UiText(m_pSoftLanguage, kUiExpectedWord) + " \"" + expected + "\"");
}
