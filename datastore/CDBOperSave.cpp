// Storing parameter snapshots and wave recordings: one catalogue row and one table of values
// per record, written in one transaction so that a failure leaves nothing behind.
#include "CDBOper.h"

#include <algorithm>
#include <cmath>

#include "datastore/DbTransaction.h"
#include "datastore/RecordName.h"
#include "platform/NumberText.h"
#include "records/DeviceModels.h"

using platform::ado::QuoteIdentifier;

namespace {

// The value a sample is stored with: the raw value without decimals, else the scaled value
// rounded to the channel's decimals (the scaled value plus 0.000005 in single precision, then
// fixed notation with that many digits).
platform::ado::Value storedSample(const strListInfor& sample, int decimals)
{
    // With no decimals there is nothing to scale or round, so the raw value is stored.
    if (decimals <= 0)
        return platform::ado::Value(sample.RawValue);
    // The nudge lifts values lying on a rounding boundary: 1.25 with one decimal becomes about
    // 1.250005 and is written as "1.3". More than 9 decimals are cut to 9.
    const float nudged = sample.Value + 0.000005f;
    double stored = 0.0;
    platform::parseDouble(platform::formatFixed(nudged, std::min(decimals, 9)), stored);
    return platform::ado::Value(stored);
}

} // namespace

// The caller tests the name and passes the outcome, because snapshots and waves have different
// name rules and messages. The first test that fails shows its text and the rest are skipped. An
// unknown kind is refused because the table name is built from the kind.
bool CDBOper::acceptsNewRecord(const std::string& name, bool nameFits, UiTextId badNameText, int kind) const
{
    if (name.empty())
        showUiText(kUiRecordNameEmpty);
    else if (!nameFits)
        showUiText(badNameText);
    else if (!models::IsKnown(kind))
        showUiText(kUiRecordEntryNotSaved);
    else
        return true;
    return false;
}

// False covers two cases: the existing names could not be read, or the name is taken. Only the
// second shows the "used" text here.
bool CDBOper::tableNameFree(const std::string& tableName)
{
    std::vector<std::string> existing;
    if (!GetFamilyTableNames(existing))
        return false;
    if (TableNameTaken(existing, tableName)) {
        showUiText(kUiRecordNameUsed);
        return false;
    }
    return true;
}

int CDBOper::SaveParamValuesToDB(int count, int kind, const std::string& version,
                                 const std::vector<strParamRec>& params, const std::string& name,
                                 const std::string& engine, const std::string& comment, const std::string& saveTime)
{
    // Name, kind and table name are all checked before the transaction opens, so these refusals
    // touch no data.
    if (!acceptsNewRecord(name, IsSnapshotRecordName(name), kUiRecordNameCharacters, kind))
        return 0;
    const std::string tableName = std::string(models::TableWord(kind)) + "Value_" + name;
    if (!tableNameFree(tableName))
        return 0;

    // The catalogue row, the table and its values belong together. Each return before Commit
    // leaves the transaction uncommitted, so none of them stays behind.
    DbTransaction transaction(*m_pAdoConn);
    if (!transaction.IsOpen()
        || !m_pAdoConn->ExecuteSql("INSERT INTO ZUNT_ParamAmendSave (DevKind, Version, SaveTime, TableName, Engine, "
                                   "Explan) VALUES (?, ?, ?, ?, ?, ?)",
                                   {kind, version, saveTime, tableName, engine, comment})) {
        showUiText(kUiRecordEntryNotSaved);
        return 0;
    }
    const bool extended = models::UsesExtendedProtocol(kind);
    // A table name cannot be bound as a parameter the way values are, so it is quoted before it is
    // joined into the SQL text.
    const std::string quoted = QuoteIdentifier(tableName);
    // The insert below names no columns, so the order here must match the order of the value
    // lists. Both layouts have six columns, which lets them share one statement with six
    // placeholders.
    const std::string columns =
        extended ? " (Id int, ValueV int, MinUnit int, Unit nvarchar(5), \"Limit\" int, Amend int)"
                 : " (FunCode nvarchar(20), ValueV int, MinUnit int, Unit nvarchar(10), Amend int, Kind int)";
    if (!m_pAdoConn->ExecuteSql("CREATE TABLE " + quoted + columns)) {
        showUiText(extended ? kUiExtSnapshotTableNotCreated : kUiSnapshotTableNotCreated);
        return 0;
    }
    const std::string insert = "INSERT INTO " + quoted + " VALUES (?, ?, ?, ?, ?, ?)";
    // The smaller of count and list size wins: a count of 50 with 40 records stores 40, and a
    // negative count stores none.
    const std::size_t rows = std::min(params.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < rows; ++i) {
        const strParamRec& record = params[i];
        // Hidden parameters are left out, so the table can hold fewer rows than count says.
        if (record.Kind == PK_HIDDEN)
            continue;
        // Extended rows are identified by Id and record in "Limit" whether the parameter was
        // unavailable. The other family uses FunCode and stores the Kind. Operate goes into Amend
        // in both.
        const SqlParams values = extended ? SqlParams{record.Id,
                                                      record.CurValue,
                                                      record.MinUnit,
                                                      record.UnitName,
                                                      record.bNotAvailable ? 1 : 0,
                                                      record.Operate}
                                          : SqlParams{record.FunCode,  record.CurValue, record.MinUnit,
                                                      record.UnitName, record.Operate,  record.Kind};
        if (!m_pAdoConn->ExecuteSql(insert, values)) {
            showUiText(kUiSnapshotRowsNotWritten);
            return 0;
        }
    }
    // A failed commit is reported like a failed row, since the snapshot is not stored in either
    // case.
    if (!transaction.Commit()) {
        showUiText(kUiSnapshotRowsNotWritten);
        return 0;
    }
    return 1;
}

int CDBOper::SaveWaveToDB(int kind, const std::string& name, const std::string& comment, const std::string& saveTime,
                          const strWaveTiming& timing, const WaveChannels& channels, const WaveSampleLists& samples)
{
    if (!acceptsNewRecord(name, IsUsableRecordName(name), kUiWaveTableNotCreated, kind))
        return 0;
    // Holds the indexes of the enabled channels in ascending order. Table columns follow this list
    // and not the channel number: with channels 0 and 2 enabled, Channel2 holds the samples of
    // channel 2 and channel 1 has no column.
    std::vector<int> enabled;
    for (int c = 0; c < kWaveChannelCount; ++c)
        if (channels[static_cast<std::size_t>(c)].bEnabled)
            enabled.push_back(c);
    // Without a channel there is no column to create: refused before anything is written.
    if (enabled.empty()) {
        showUiText(kUiWaveTableNotCreated);
        return 0;
    }
    const std::string tableName = std::string(models::TableWord(kind)) + "Wave_" + name;
    if (!tableNameFree(tableName))
        return 0;

    // The values must follow the column order of the INSERT below: three here, three for the time
    // data, four for each of four channels, then the channel number and the comment, 24 in all. A
    // change to kWaveChannelCount needs a matching change to that statement.
    SqlParams row{std::to_string(kind), saveTime, tableName};
    const int unit = timing.TimeUnit;
    // Units other than 40, 2 and 100 are stored as an empty text.
    row.emplace_back(unit == 40 || unit == 2 || unit == 100 ? std::to_string(unit) : std::string());
    row.emplace_back(timing.StartTime);
    row.emplace_back(timing.EndTime);
    for (const int c : enabled) {
        const strChannelRec& channel = channels[static_cast<std::size_t>(c)];
        // An extended channel has one address, which fills both address columns; the other family
        // splits its address into AddHi and AddLo.
        if (models::UsesExtendedProtocol(kind)) {
            row.emplace_back(channel.Addr);
            row.emplace_back(channel.Addr);
        } else {
            row.emplace_back(static_cast<int>(channel.AddHi));
            row.emplace_back(static_cast<int>(channel.AddLo));
        }
        row.emplace_back(channel.MinUnit);
        row.emplace_back(channel.UnitName);
    }
    // Fills the columns of absent channels so that the value count stays fixed. With two channels
    // enabled this adds two times four, or eight, "0" entries.
    for (std::size_t unused = enabled.size(); unused < kWaveChannelCount; ++unused)
        for (int column = 0; column < 4; ++column)
            row.emplace_back("0");
    // The stored channel number tells real channel columns from the padding.
    row.emplace_back(static_cast<int>(enabled.size()));
    row.emplace_back(comment);

    DbTransaction transaction(*m_pAdoConn);
    if (!transaction.IsOpen()
        || !m_pAdoConn->ExecuteSql("INSERT INTO ZUNT_Wave (Device, SaveTime, TableName, TimeUnit, StartTime, EndTime, "
                                   "Addr11, Addr12, DateType1, ChannelUnit1, Addr21, Addr22, DateType2, ChannelUnit2, "
                                   "Addr31, Addr32, DateType3, ChannelUnit3, Addr41, Addr42, DateType4, ChannelUnit4, "
                                   "ChannelNum, Explan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?)",
                                   row)) {
        showUiText(kUiRecordEntryNotSaved);
        return 0;
    }
    const std::string quoted = QuoteIdentifier(tableName);
    std::string columns;
    std::string placeholders;
    // For two enabled channels this yields "Channel1 float, Channel2 float" and "?, ?", so the
    // table and the insert agree on the number of columns.
    for (std::size_t k = 1; k <= enabled.size(); ++k) {
        columns += (k > 1 ? ", Channel" : "Channel") + std::to_string(k) + " float";
        placeholders += k > 1 ? ", ?" : "?";
    }
    if (!m_pAdoConn->ExecuteSql("CREATE TABLE " + quoted + " (" + columns + ")")) {
        showUiText(kUiWaveTableNotCreated);
        return 0;
    }
    // The lists are filled together; should one be shorter, no sample past its end is read.
    std::size_t sampleCount = samples[static_cast<std::size_t>(enabled.front())].size();
    // The shortest list sets the number of rows: lists of 1000 and 998 samples give 998, and one
    // empty list gives a table without rows.
    for (const int c : enabled)
        sampleCount = std::min(sampleCount, samples[static_cast<std::size_t>(c)].size());
    const std::string insert = "INSERT INTO " + quoted + " VALUES (" + placeholders + ")";
    // One value list serves all rows; the inner loop overwrites every slot before each insert.
    SqlParams values(enabled.size());
    for (std::size_t r = 0; r < sampleCount; ++r) {
        for (std::size_t k = 0; k < enabled.size(); ++k) {
            const auto c = static_cast<std::size_t>(enabled[k]);
            // MinUnit is the channel's number of decimals here, so each column is rounded by its
            // own channel's setting.
            values[k] = storedSample(samples[c][r], channels[c].MinUnit);
        }
        if (!m_pAdoConn->ExecuteSql(insert, values)) {
            showUiText(kUiWaveRowsNotWritten);
            return 0;
        }
    }
    if (!transaction.Commit()) {
        showUiText(kUiWaveRowsNotWritten);
        return 0;
    }
    return 1;
}
