#pragma once
// The record chooser's rules that need no window: the save time and the comment proposed for
// a new record, the rule for snapshot names, the list rows built from the data store's
// catalogue texts, and the table name a chosen row stands for.
#include <ctime>
#include <string>
#include <vector>

#include "records/WaveRecords.h"

namespace chooser {

// The save time of a record: 2024_03_05__14_07_09.
std::string SaveTimeText(const std::tm& local);

// The data store's snapshot-name rule, except that an empty name passes here: the chooser
// asks for a name separately, with a message of its own.
bool IsValidRecordName(const std::string& name);

// Empty, or only blanks (spaces, tabs, ideographic spaces): no name at all.
bool IsBlankName(const std::string& name);

// The motor type as the catalogue stores it: "0", "1", "2"; empty for any other value.
std::string MotorText(int engine);

// The comment proposed for a wave recording: one line per enabled channel (number from 0,
// name, unit), an empty line, then the sample period and the recorded span.
std::string WaveSummary(const WaveChannels& channels, const strWaveTiming& timing);

// The model column of a catalogue's device kind: "1" ZUNT0408, "2" ZUNT0612, "3" ZUNT0920,
// "4" ZUNT0612_40Floor; any other text unchanged.
std::string ModelColumnOf(const std::string& deviceKind);

// A recording of that device kind belongs to the family of the caller's model: "1" to kind 1,
// "2" and "4" to kinds 2 and 4, "3" to kind 3; a device kind of any other text to every model.
bool SameModelFamily(const std::string& deviceKind, int callerModel);

struct ListRow {
    std::string model;
    std::string version;
    std::string saveTime;
    std::string recordName;
    std::string motor; // snapshots only
};

struct MotorTexts {
    std::string synchronous;
    std::string asynchronous;
};

// Snapshot rows from five catalogue texts per row (DevKind, Version, SaveTime, TableName,
// Engine). A trailing incomplete row is dropped.
std::vector<ListRow> SnapshotRows(const std::vector<std::string>& catalogue, const MotorTexts& motors);
// Recording rows from four texts per row (Device, "", SaveTime, TableName); with onlyFamily,
// only those of the caller's model family.
std::vector<ListRow> WaveRows(const std::vector<std::string>& catalogue, bool onlyFamily, int callerModel);

// The motor type a snapshot row's motor column stands for: the value of its leading digit, 0
// when it has none.
int EngineOfMotorColumn(const std::string& motor);

enum class RecordKind { Snapshot, Wave };
// The table a row is stored under: the model word (the first eight characters of the model
// column) + "Value_" or "Wave_" + the record name. Empty when either part is empty.
std::string TableNameOf(const std::string& modelColumn, const std::string& recordName, RecordKind kind);

// Whether a table name names a record of the family (begins with "ZUNT").
bool IsFamilyTableName(const std::string& tableName);

} // namespace chooser
