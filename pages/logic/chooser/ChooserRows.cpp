/*
 * Turns the data store's flat catalogue texts into chooser rows, and a chosen row back into a
 * table name and motor type. SnapshotRows and WaveRows cut the text vector into fixed groups and
 * build the model and motor columns through helpers. TableNameOf and EngineOfMotorColumn later
 * read the leading characters of those columns, so a change to a column's format has to be made on
 * both sides. The functions keep no state between calls.
 */
#include "pages/logic/chooser/ChooserRows.h"

#include <cstdio>
#include <string_view>

#include "datastore/CDBOper.h"
#include "datastore/RecordName.h"
#include "records/DeviceModels.h"
#include "records/Enums.h"

namespace chooser {

namespace {

// Number of texts in one catalogue row. The row builders step by these counts, so a catalogue with
// another number of columns would shift each row after the first.
constexpr std::size_t kSnapshotTexts = 5;
constexpr std::size_t kWaveTexts = 4;
constexpr std::size_t kModelWordLength = 8;

// The text starts with the stored digit so that EngineOfMotorColumn can read it back: "2" becomes
// "2:" plus the synchronous word, which yields 2 again. An empty engine reads back as 0.
std::string MotorColumnOf(const std::string& engine, const MotorTexts& motors)
{
    if (engine.empty())
        return "0:NULL";
    if (engine == "1")
        return "1:" + motors.asynchronous;
    if (engine == "2")
        return "2:" + motors.synchronous;
    return engine + ":";
}

// The model a catalogue's kind column names ("1" to "4", as the catalogue writes it).
const models::ModelRow* ModelOfKindText(const std::string& deviceKind)
{
    return models::Find(models::FromKindText(deviceKind));
}

} // namespace

std::string SaveTimeText(const std::tm& local)
{
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 2024_03. The zero padding
    // makes these texts sort in time order.
    std::snprintf(text, sizeof text, "%04d_%02d_%02d__%02d_%02d_%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool IsValidRecordName(const std::string& name) { return name.empty() || IsSnapshotRecordName(name); }

bool IsBlankName(const std::string& name)
{
    // This space takes three bytes in UTF-8, so it must match as a unit and be stepped over whole.
    // A sequence cut off at the end of the name does not match and counts as content.
    constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    for (std::size_t at = 0; at < name.size();) {
        if (name[at] == ' ' || name[at] == '\t')
            ++at;
        else if (name.compare(at, kIdeographicSpace.size(), kIdeographicSpace) == 0)
            at += kIdeographicSpace.size();
        else
            return false;
    }
    return true;
}

std::string MotorText(int engine)
{
    switch (engine) {
    case ENGINE_UNKNOWN:
        return "0";
    case ENGINE_ASYNC:
        return "1";
    case ENGINE_SYNC:
        return "2";
    default:
        return {};
    }
}

std::string WaveSummary(const WaveChannels& channels, const strWaveTiming& timing)
{
    std::string text;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const strChannelRec& channel = channels[i];
        if (channel.bEnabled != 1)
            continue;
        // The number is the channel's position, with disabled ones counted: if only channels 0 and
        // 3 are enabled, the lines start with 0 and 3.
        text += std::to_string(i) + ": " + channel.Name + "(" + channel.UnitName + ")\r\n";
    }
    text += "\r\n";
    // A sample period without a case adds no text, but the span still follows.
    switch (timing.PixelTime) {
    case 40:
        text += "40ms:";
        break;
    case 100:
        text += "100ms:";
        break;
    case 2:
        text += "2ms:";
        break;
    default:
        break;
    }
    text += "  " + std::to_string(timing.StartTime) + "--" + std::to_string(timing.EndTime);
    return text;
}

std::string ModelColumnOf(const std::string& deviceKind)
{
    if (const models::ModelRow* model = ModelOfKindText(deviceKind))
        return std::string(model->paramWord);
    return deviceKind;
}

bool SameModelFamily(const std::string& deviceKind, int callerModel)
{
    if (const models::ModelRow* model = ModelOfKindText(deviceKind))
        return models::FamilyOf(callerModel) == model->family;
    return true;
}

std::vector<ListRow> SnapshotRows(const std::vector<std::string>& catalogue, const MotorTexts& motors)
{
    std::vector<ListRow> rows;
    // Testing the end of the group keeps the read at + 4 inside the vector. Twelve texts give rows
    // at 0 and 5, and the last two are dropped.
    for (std::size_t at = 0; at + kSnapshotTexts <= catalogue.size(); at += kSnapshotTexts)
        rows.push_back({ModelColumnOf(catalogue[at]), catalogue[at + 1], catalogue[at + 2],
                        CDBOper::RecordNameOf(catalogue[at + 3]), MotorColumnOf(catalogue[at + 4], motors)});
    return rows;
}

std::vector<ListRow> WaveRows(const std::vector<std::string>& catalogue, bool onlyFamily, int callerModel)
{
    std::vector<ListRow> rows;
    for (std::size_t at = 0; at + kWaveTexts <= catalogue.size(); at += kWaveTexts) {
        // The filter needs the raw kind text, so it runs before ModelColumnOf replaces it with the
        // model word.
        if (onlyFamily && !SameModelFamily(catalogue[at], callerModel))
            continue;
        rows.push_back({ModelColumnOf(catalogue[at]),
                        catalogue[at + 1],
                        catalogue[at + 2],
                        CDBOper::RecordNameOf(catalogue[at + 3]),
                        {}});
    }
    return rows;
}

// Only the first character counts, so "2:" with any word after it gives 2, and "12:" would give 1.
int EngineOfMotorColumn(const std::string& motor)
{
    if (motor.empty() || motor.front() < '0' || motor.front() > '9')
        return 0;
    return motor.front() - '0';
}

std::string TableNameOf(const std::string& modelColumn, const std::string& recordName, RecordKind kind)
{
    // The cut drops the ending of a longer model word: ZUNT0612_40Floor becomes ZUNT0612, so a
    // snapshot named A1 is looked up as ZUNT0612Value_A1 for both models. A shorter word is used
    // whole.
    const std::string modelWord = modelColumn.substr(0, kModelWordLength);
    if (modelWord.empty() || recordName.empty())
        return {};
    return modelWord + (kind == RecordKind::Snapshot ? "Value_" : "Wave_") + recordName;
}

// A name shorter than four characters compares unequal and gives false, so no length check is
// needed.
bool IsFamilyTableName(const std::string& tableName) { return tableName.compare(0, 4, "ZUNT") == 0; }

} // namespace chooser
