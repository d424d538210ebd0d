// Reading saved records back: the data page's own copies of the model definitions, snapshot
// values laid over them or loaded into the connection's table, and wave recordings.
#include "CDBOper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "datastore/AreaInfSplit.h"
#include "datastore/ModelLoadRules.h"
#include "datastore/ModelRows.h"
#include "records/DeviceModels.h"

using platform::ado::QuoteIdentifier;
using platform::ado::Value;

namespace {

// The test is a range over the enumerators, so a kind inserted between PK_NUMBER_ASYNC and
// PK_OPTION_SYNC becomes motor-specific here as well.
bool isMotorSpecific(int kind) { return kind >= PK_NUMBER_ASYNC && kind <= PK_OPTION_SYNC; }

// Records the motor type passes over when a snapshot is laid over the data page's copy.
bool skippedForEngine(int engine, int kind)
{
    if (engine == ENGINE_ASYNC)
        return kind == PK_NUMBER_SYNC || kind == PK_OPTION_SYNC;
    if (engine == ENGINE_SYNC)
        return kind == PK_NUMBER_ASYNC || kind == PK_OPTION_ASYNC;
    // Any other engine value passes over nothing, so the records of both motor types stay
    // candidates and only the stored Kind tells them apart.
    return false;
}

// Only the space character goes; tabs and line feeds stay. ReadModelParamTable strips the codes it
// stores and ReadSavedParamValues strips the codes it looks up, so "F1 - 01" and "F1-01" meet
// under one key.
std::string withoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// A stored number as a whole number, a fraction cut toward zero.
std::int32_t truncatedInt(const Value& cell)
{
    if (cell.type() == Value::Type::Integer || cell.isNull())
        return cell.toInt32();
    const double value = std::trunc(cell.toDouble());
    // NaN has to be caught before the clamp: its comparisons are all false, so it would come
    // through unchanged, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // The clamp comes before the cast because converting an out-of-range double is undefined. A
    // stored 3000000000.5 becomes 2147483647, and 12.9 becomes 12.
    return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// Text columns of the data page's copy by language: parameter name, group, option text (from
// the language table unless Chinese), 40-floor name and option text, fault text.
struct CopyColumns {
    const char* name;
    const char* group;
    const char* option;
    const char* floorName;
    const char* floorOption;
    const char* fault;
};

// An unknown language leaves the columns untouched and gives false, which ReadModelParamTable
// turns into 0 before it runs a query.
bool copyColumnsFor(int language, CopyColumns& columns)
{
    switch (language) {
    case LANG_CHINESE:
        columns = {"Name", "FunGroup", "AreaInf", "Name", "AreaInf", "ErrInf"};
        return true;
    case LANG_ENGLISH:
        // Name, group and option text come from the separate language table, where the English
        // columns have the plain names. The 40-floor and fault tables keep the languages side by
        // side, so there the suffix is needed.
        columns = {"Name", "FunGroup", "AreaInf", "NameEng", "AreaInfEng", "ErrInfEng"};
        return true;
    case LANG_DEFINE:
        columns = {"NameDef", "FunGroupDef", "AreaInfDef", "NameDef", "AreaInfDef", "ErrInfDef"};
        return true;
    default:
        return false;
    }
}

// Kind decides what the cell means, so it must already be read. A record that has neither option
// texts nor the fault kind is left as it is.
void setOptionTexts(strParamRec& record, const std::string& cell, const std::vector<std::string>& faultTexts)
{
    if (modelload::HasOptionTexts(record.Kind)) {
        record.AreaTexts = AreaInfSplit::ParamItems(cell);
        // A record with option texts is held at zero decimals here; ReadSavedParamValues may later
        // put the snapshot's own MinUnit over it.
        record.MinUnit = 0;
    } else if (record.Kind == PK_FAULT) {
        // The cell is ignored for a fault record, which gets its own copy of the whole fault list.
        record.AreaTexts = faultTexts;
    }
}

} // namespace

// The 40-floor test comes first, as in ReadModelParamTable, so both use the same table for such a
// kind. A result of 0 covers an unknown kind, a failed query and an empty table alike.
int CDBOper::GetModelParamCount(int kind)
{
    std::string table;
    if (models::HasFortyFloorRows(kind))
        table = "ZUNT0612_40Floor";
    else if (models::IsKnown(kind))
        table = std::string(models::TableWord(kind)) + "_Param";
    else
        return 0;
    // A table name cannot be bound as a query parameter, so it is quoted into the text.
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT count(*) FROM " + QuoteIdentifier(table));
    if (!rows || rows->IsEOF())
        return 0;
    return rows->Field(0).toInt32();
}

// Kinds with 40-floor rows fill floor40 and register-protocol kinds fill params; the other list is
// not touched. The result is 1 even when the table holds fewer rows than count, and the entries
// beyond the last row then keep what they held.
int CDBOper::ReadModelParamTable(int kind, int language, int count, std::vector<strParamRec>& params,
                                 std::vector<str40FloorParamRec>& floor40)
{
    CopyColumns columns{};
    // A negative count must be refused before the cast below, which would turn -1 into an enormous
    // size.
    if (count < 0 || !copyColumnsFor(language, columns))
        return 0;
    const auto wanted = static_cast<std::size_t>(count);
    try {
        if (models::HasFortyFloorRows(kind)) {
            const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT * FROM ZUNT0612_40Floor ORDER BY rowid");
            if (!rows)
                return 0;
            // The list only grows. With count 10 and 12 entries passed in, entries 10 and 11
            // survive unchanged.
            if (floor40.size() < wanted)
                floor40.resize(wanted);
            for (std::size_t i = 0; i < wanted && !rows->IsEOF(); ++i, rows->MoveNext()) {
                str40FloorParamRec& row = floor40[i];
                modelrows::ReadFortyFloorColumns(*rows, columns.floorName, row);
                // The unit too: a document the page exports from these rows carries it as the
                // controller's own does.
                row.UnitName = rows->GetString("UnitName");
                // The data page shows and edits an integer row as its number, so of the kinds the
                // 40-floor rows carry only the option pairs need their texts here; the
                // connection's loader reads them for every option kind (its bit editor names them).
                if (row.Kind == PK_OPTION_PAIR) {
                    row.AreaTexts = AreaInfSplit::ParamItems(rows->GetString(columns.floorOption));
                    row.MinUnit = 0;
                }
            }
            return 1;
        }
        const std::string word(models::UsesRegisterProtocol(kind) ? models::TableWord(kind) : std::string_view());
        if (word.empty())
            return 0;

        std::vector<std::string> faultTexts;
        // The fault texts are read before the parameter rows because a fault record is given the
        // complete list as soon as its own row is handled.
        const RecordsetPtr faults = m_pAdoConn->GetRecordset("SELECT " + QuoteIdentifier(columns.fault) + " FROM "
                                                             + QuoteIdentifier(word + "_ErrInf") + " ORDER BY rowid");
        // An empty fault table is accepted and gives an empty list; only a missing recordset ends
        // the call, before params is changed.
        if (!faults)
            return 0;
        for (; !faults->IsEOF(); faults->MoveNext())
            faultTexts.push_back(faults->GetString(0));

        const RecordsetPtr rows =
            m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(word + "_Param") + " ORDER BY rowid");
        if (!rows)
            return 0;
        if (params.size() < wanted)
            params.resize(wanted);
        // Counts the parameter rows really read and bounds the language pass below. With count
        // 100, 80 parameter rows and 90 language rows it ends at 80, and the last 10 language rows
        // are ignored.
        std::size_t filled = 0;
        for (; filled < wanted && !rows->IsEOF(); ++filled, rows->MoveNext()) {
            strParamRec& record = params[filled];
            modelrows::ReadParamColumns(*rows, record);
            record.FunCode = withoutBlanks(rows->GetString("FunCode"));
            // Chinese texts stand in the parameter table itself, so one pass is enough; the other
            // languages get their texts from the second query.
            if (language == LANG_CHINESE) {
                record.Name = rows->GetString("Name");
                record.FunGroup = rows->GetString("FunGroup");
                setOptionTexts(record, rows->GetString("AreaInf"), faultTexts);
            }
        }
        if (language == LANG_CHINESE)
            return 1;

        // Language rows belong to the parameter rows in the same position.
        const RecordsetPtr texts =
            m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(word + "_Language") + " ORDER BY rowid");
        // The codes and numbers are already in params at this point, so a 0 from here leaves them
        // loaded without the texts of the chosen language.
        if (!texts)
            return 0;
        // The pairing rests on order alone: both queries sort by rowid, and a language row removed
        // from the middle would shift every later text by one record.
        for (std::size_t i = 0; i < filled && !texts->IsEOF(); ++i, texts->MoveNext()) {
            strParamRec& record = params[i];
            record.FunGroup = texts->GetString(columns.group);
            // A hidden record takes its group but no name or option texts. The loop still moves
            // past its language row, which keeps the following positions aligned.
            if (record.Kind == PK_HIDDEN)
                continue;
            record.Name = texts->GetString(columns.name);
            setOptionTexts(record, texts->GetString(columns.option), faultTexts);
        }
        return 1;
    } catch (const std::exception& failure) {
        // Nothing is rolled back: entries filled before the failure keep their new contents
        // although the result is 0.
        showReadError(failure);
        return 0;
    }
}

// Expects params to hold the definitions already, since FunCode and Kind decide where a row goes.
// Rows without a matching record are skipped, records without a row keep their values, and the
// result is 1 even if nothing matched.
int CDBOper::ReadSavedParamValues(int /*kind*/, int count, int engine, const std::string& tableName,
                                  std::vector<strParamRec>& params)
{
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(tableName) + " ORDER BY rowid");
    if (!rows || rows->IsEOF())
        return 0;
    // Guards both ends: a negative count gives 0, and a count of 100 for 80 records gives 80.
    const std::size_t usable = std::min(params.size(), static_cast<std::size_t>(std::max(count, 0)));
    // Records by code, in table order, without those the motor type passes over.
    std::unordered_map<std::string, std::vector<std::size_t>> byCode;
    // Indices are added in ascending order, so the search below finds the earliest fitting record
    // of a code.
    for (std::size_t i = 0; i < usable; ++i)
        if (!skippedForEngine(engine, params[i].Kind))
            byCode[params[i].FunCode].push_back(i);
    try {
        for (; !rows->IsEOF(); rows->MoveNext()) {
            const auto found = byCode.find(withoutBlanks(rows->GetString("FunCode")));
            if (found == byCode.end())
                continue;
            // A snapshot holds the rows of both motor types under one code: a motor-specific
            // record takes only the row of its own kind, or the other motor's value would
            // overwrite it.
            const std::int32_t storedKind = rows->GetInt("Kind");
            // Suppose record 4 is PK_NUMBER_ASYNC and record 9 PK_NUMBER_SYNC under one code. With
            // ENGINE_SYNC only 9 is listed, so a stored PK_NUMBER_SYNC row lands there and a
            // PK_NUMBER_ASYNC row finds no match and is dropped. A record that is not
            // motor-specific takes a row of whatever kind.
            const auto match = std::find_if(found->second.begin(), found->second.end(), [&](std::size_t i) {
                return !isMotorSpecific(params[i].Kind) || params[i].Kind == storedKind;
            });
            if (match == found->second.end())
                continue;
            strParamRec& record = params[*match];
            // The four cells are read into locals first, so one that throws leaves this record
            // unchanged; records from earlier rows keep their snapshot values.
            const std::string unit = rows->GetString("Unit");
            const std::int32_t value = rows->GetInt("ValueV");
            const std::int32_t decimals = rows->GetInt("MinUnit");
            const std::int32_t operate = rows->GetInt("Amend");
            record.UnitName = unit;
            record.CurValue = value;
            // The reference follows the snapshot value, so the two are equal after loading.
            record.RefValue = value;
            record.MinUnit = decimals;
            record.Operate = operate;
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
    return 1;
}

// Takes only the value, and for the extended protocol the availability flag, and leaves names and
// units alone. The protocol of m_nDeviceKind selects the key: Id or FunCode. With neither protocol
// no row is applied and the result is still 1.
int CDBOper::ReadSavedParamTable(int count, std::vector<strParamRec>& params, const std::string& tableName)
{
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(tableName) + " ORDER BY rowid");
    if (!rows || rows->IsEOF()) {
        showUiText(kUiSnapshotEmpty);
        return 0;
    }
    const std::size_t usable = std::min(params.size(), static_cast<std::size_t>(std::max(count, 0)));
    try {
        if (models::UsesExtendedProtocol(m_nDeviceKind)) {
            std::unordered_map<std::int32_t, std::size_t> firstById;
            // Running backwards lets the lowest index be written last and win: an Id at positions
            // 3 and 9 maps to 3. The test comes before the decrement, so an unsigned index is fine
            // even when usable is 0.
            for (std::size_t i = usable; i-- > 0;)
                firstById[params[i].Id] = i;
            for (; !rows->IsEOF(); rows->MoveNext()) {
                const auto found = firstById.find(rows->GetInt("Id"));
                if (found == firstById.end())
                    continue;
                // Both cells are read before the record is touched, so a failing one cannot leave
                // it half updated.
                const bool notAvailable = rows->GetInt("Limit") != 0;
                const std::int32_t value = truncatedInt(rows->Field("ValueV"));
                params[found->second].bNotAvailable = notAvailable ? 1 : 0;
                params[found->second].CurValue = value;
            }
        } else if (models::UsesRegisterProtocol(m_nDeviceKind)) {
            std::unordered_map<std::string, std::vector<std::size_t>> byCode;
            for (std::size_t i = 0; i < usable; ++i)
                byCode[params[i].FunCode].push_back(i);
            for (; !rows->IsEOF(); rows->MoveNext()) {
                const auto found = byCode.find(rows->GetString("FunCode"));
                if (found == byCode.end())
                    continue;
                const std::int32_t storedKind = rows->GetInt("Kind");
                const std::int32_t value = truncatedInt(rows->Field("ValueV"));
                // No engine is given here, so both motor types are listed and the stored Kind must
                // choose. With an asynchronous number at 4 and a synchronous one at 9, a
                // PK_NUMBER_SYNC row passes over 4 and sets 9; the break keeps one row to one
                // record.
                for (const std::size_t i : found->second) {
                    if (!isMotorSpecific(params[i].Kind) || params[i].Kind == storedKind) {
                        params[i].CurValue = value;
                        break;
                    }
                }
            }
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
    return 1;
}

// Reads the recording's entry in ZUNT_Wave first and then its sample table. Nothing of the
// caller's is written until the entry has been read and checked.
int CDBOper::ReadSavedWave(int& kind, const std::string& tableName, strWaveTiming& timing, WaveChannels& channels,
                           WaveSampleLists& samples)
{
    // The name is a value here and can be bound; it becomes an identifier only for the sample
    // query. If several entries share it, the lowest rowid is used.
    const RecordsetPtr entry =
        m_pAdoConn->GetRecordset("SELECT * FROM ZUNT_Wave WHERE TableName = ? ORDER BY rowid", {tableName});
    if (!entry || entry->IsEOF()) {
        showUiText(kUiWaveRecordMissing);
        return 0;
    }
    // Locals hold the entry so that a cell that throws leaves the caller's arguments as they were.
    int channelCount = 0;
    int timeUnit = 0;
    int startTime = 0;
    int endTime = 0;
    std::string device;
    struct StoredChannel {
        int addr1, addr2, decimals;
        std::string unit;
    };
    std::vector<StoredChannel> stored;
    try {
        channelCount = entry->GetInt("ChannelNum");
        timeUnit = entry->GetInt("TimeUnit");
        // A row that would leave the plot without a time base or past its four channels is
        // not loaded at all.
        if (channelCount < 0 || channelCount > kWaveChannelCount || timeUnit <= 0) {
            showUiText(kUiWaveRecordMissing);
            return 0;
        }
        device = entry->GetString("Device");
        startTime = entry->GetInt("StartTime");
        endTime = entry->GetInt("EndTime");
        for (int n = 1; n <= channelCount; ++n) {
            const std::string number = std::to_string(n);
            // The channel number is built into the column names: channel 2 reads Addr21, Addr22,
            // DateType2 and ChannelUnit2.
            stored.push_back({entry->GetInt("Addr" + number + "1"), entry->GetInt("Addr" + number + "2"),
                              entry->GetInt("DateType" + number), entry->GetString("ChannelUnit" + number)});
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }

    // A recording is read as its family's.
    if (const int model = models::FromKindText(device); models::IsKnown(model))
        kind = models::FamilyOf(model);
    // The view starts out covering the whole recording, from StartTime to EndTime.
    timing.PixelTime = timeUnit;
    timing.TimeUnit = timeUnit;
    timing.StartTime = startTime;
    timing.ViewStart = startTime;
    timing.EndTime = endTime;
    timing.ViewEnd = endTime;
    // The subtraction runs in 64 bits because it could overflow in 32. A start of 5000 with a unit
    // of 1000 gives 40; a start of 0 with a unit of 50 gives 0, as the division cuts toward zero.
    timing.Delay = static_cast<std::int32_t>((static_cast<std::int64_t>(startTime) - timeUnit) / 100);
    timing.DivisionCount = 7;
    // One division spans 100 time units, capped at the 32-bit limit: 20 gives 2000, while 30000000
    // would give 3000000000 and is held at 2147483647.
    timing.DivisionTime = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(timeUnit) * 100, std::numeric_limits<std::int32_t>::max()));
    // Channels past channelCount are not reset; they keep the state the caller passed in, bEnabled
    // included.
    for (int c = 0; c < channelCount; ++c) {
        strChannelRec& channel = channels[static_cast<std::size_t>(c)];
        const StoredChannel& from = stored[static_cast<std::size_t>(c)];
        channel.bEnabled = 1;
        if (models::UsesExtendedProtocol(m_nDeviceKind)) {
            channel.Addr = from.addr1;
        } else {
            channel.AddHi = static_cast<std::uint8_t>(from.addr1 & 0xFF);
            channel.AddLo = static_cast<std::uint8_t>(from.addr2 & 0xFF);
            // Low addresses 16 to 20 map to indices 0 to 4, so 18 gives 2. For other addresses
            // WaveInfIndex keeps its earlier value.
            if (channel.AddLo >= 16 && channel.AddLo <= 20)
                channel.WaveInfIndex = channel.AddLo - 16;
        }
        channel.MinUnit = from.decimals;
        channel.UnitName = from.unit;
    }

    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(tableName) + " ORDER BY rowid");
    // kind, timing and channels have already been replaced here, so a 0 from this point on does
    // not mean they are unchanged.
    if (!rows || rows->IsEOF()) {
        showUiText(kUiWaveRecordMissing);
        return 0;
    }
    // The columns are looked up once, before the sample lists are cleared, so a missing one leaves
    // the old samples in place.
    std::vector<int> columnOf;
    for (int c = 0; c < channelCount; ++c) {
        const int column = rows->FieldIndex("Channel" + std::to_string(c + 1));
        if (column < 0) {
            showUiText(kUiWaveRecordMissing);
            return 0;
        }
        columnOf.push_back(column);
    }
    for (int c = 0; c < channelCount; ++c) {
        samples[static_cast<std::size_t>(c)].clear();
        samples[static_cast<std::size_t>(c)].reserve(static_cast<std::size_t>(rows->RecordCount()));
    }
    // The running time is kept in 64 bits and clamped per sample. Starting at 2147483000 with a
    // unit of 1000, the second sample and those after it get 2147483647 instead of wrapping.
    std::int64_t time = startTime;
    for (; !rows->IsEOF(); rows->MoveNext(), time += timeUnit) {
        const auto sampleTime = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            time, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        for (int c = 0; c < channelCount; ++c) {
            const Value& cell = rows->Field(columnOf[static_cast<std::size_t>(c)]);
            strListInfor sample;
            sample.Time = sampleTime;
            // The channel's MinUnit decides which member is filled, so a reader of the list has to
            // make the same test before taking Value or RawValue.
            if (channels[static_cast<std::size_t>(c)].MinUnit != 0)
                sample.Value = static_cast<float>(cell.toDouble());
            else
                sample.RawValue = cell.toInt32();
            samples[static_cast<std::size_t>(c)].push_back(sample);
        }
    }
    return 1;
}
