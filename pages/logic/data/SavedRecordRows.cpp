/*
 * Turns stored snapshots and the flat list of recording texts into the rows of one list. Build
 * walks the model table twice, first for snapshots and then for recordings, and picks out the
 * records of one family at a time through InFamily. Input order is kept inside a family, so the
 * save-time order holds only if the caller passes the records that way. A record whose kind text
 * gives no known model matches no family and gets no row.
 */
#include "pages/logic/data/SavedRecordRows.h"

#include "records/DeviceModels.h"

namespace {

constexpr std::size_t kWaveTexts = 5; // Device, "", SaveTime, record name, Explan

// The list shows one family after the other, in the model table's order, each family's
// records in save-time order; a catalogue row names its model by the kind's digits.
bool InFamily(const std::string& kindText, int family)
{
    const int model = models::FromKindText(kindText);
    return models::IsKnown(model) && models::FamilyOf(model) == family;
}

std::string MotorText(const strSaveParamTableName& s, int model, const UiTextTable* uiTexts)
{
    // Tested before the motor type, so whatever Engine holds has no effect on the text of these
    // models.
    if (models::UsesExtendedProtocol(model))
        return "Null";
    if (s.Engine == ENGINE_ASYNC)
        return "1:" + UiText(uiTexts, kUiMotorAsync);
    if (s.Engine == ENGINE_SYNC)
        return "2:" + UiText(uiTexts, kUiMotorSync);
    return {};
}

} // namespace

std::vector<SavedRecordRow> SavedRecordRows::Build(const std::vector<strSaveParamTableName>& snapshots,
                                                   const std::vector<std::string>& recordings,
                                                   const UiTextTable* uiTexts)
{
    std::vector<SavedRecordRow> rows;
    for (const models::ModelRow& family : models::kModels) {
        if (!models::IsFamilyHead(family.kind))
            continue;
        for (const strSaveParamTableName& s : snapshots) {
            if (!InFamily(s.DevKind, family.kind))
                continue;
            SavedRecordRow row;
            row.Type = SavedRecordRow::kSnapshot;
            // The record's own model is kept, not the family head, because the words looked up
            // below depend on it.
            row.Model = models::FromKindText(s.DevKind);
            // Follows the same cases as MotorText, so the kept motor type and the motor column
            // agree; any other value becomes ENGINE_UNKNOWN.
            row.Engine =
                !models::UsesExtendedProtocol(row.Model) && (s.Engine == ENGINE_ASYNC || s.Engine == ENGINE_SYNC)
                    ? s.Engine
                    : ENGINE_UNKNOWN;
            row.TableName = s.TableName;
            row.Version = s.Version;
            row.Comment = s.Explan;
            row.Columns = {UiText(uiTexts, kUiRecordTypeSnapshot),
                           std::string(models::ParamWord(row.Model)),
                           s.Version,
                           s.SaveTime,
                           s.RecordName,
                           MotorText(s, row.Model, uiTexts)};
            rows.push_back(std::move(row));
        }
    }
    // The division drops an incomplete tail, which keeps texts[4] inside the vector: 12 texts give
    // 2 recordings and the last 2 texts are not read.
    const std::size_t recordingCount = recordings.size() / kWaveTexts;
    for (const models::ModelRow& family : models::kModels) {
        if (!models::IsFamilyHead(family.kind))
            continue;
        for (std::size_t r = 0; r < recordingCount; ++r) {
            const std::string* texts = &recordings[r * kWaveTexts];
            if (!InFamily(texts[0], family.kind))
                continue;
            SavedRecordRow row;
            row.Type = SavedRecordRow::kRecording;
            row.Model = models::FromKindText(texts[0]);
            row.TableName = std::string(models::TableWord(row.Model)) + "Wave_" + texts[3];
            row.Comment = texts[4];
            // The two empty entries hold the places of version and motor, so that save time and
            // name stay in the same columns as for a snapshot.
            row.Columns = {UiText(uiTexts, kUiRecordTypeWave),
                           std::string(models::ParamWord(row.Model)),
                           {},
                           texts[2],
                           texts[3],
                           {}};
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
