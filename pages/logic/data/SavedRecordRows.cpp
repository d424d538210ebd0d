#include "pages/logic/data/SavedRecordRows.h"

#include "records/DeviceModels.h"

namespace {

constexpr std::size_t kWaveTexts = 5; // Device, "", SaveTime, record name, Explan

// The list's passes: each lists the records of these catalogue kinds in save-time order.
const std::vector<std::vector<std::string>> kPasses = {{"1"}, {"2", "4"}, {"3"}};

int KindOf(const std::string& text)
{
    if (text == "1")
        return DM_ZUNT0408;
    if (text == "2")
        return DM_ZUNT0612;
    if (text == "3")
        return DM_ZUNT0920;
    if (text == "4")
        return DM_ZUNT0612_40FLOOR;
    return DM_NONE;
}

bool InPass(const std::vector<std::string>& pass, const std::string& kind)
{
    for (const std::string& k : pass)
        if (k == kind)
            return true;
    return false;
}

std::string MotorText(const strSaveParamTableName& s, int model, const UiTextTable* uiTexts)
{
    if (model == DM_ZUNT0920)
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
    for (const auto& pass : kPasses) {
        for (const strSaveParamTableName& s : snapshots) {
            if (!InPass(pass, s.DevKind))
                continue;
            SavedRecordRow row;
            row.Type = SavedRecordRow::kSnapshot;
            row.Model = KindOf(s.DevKind);
            row.Engine = row.Model != DM_ZUNT0920 && (s.Engine == ENGINE_ASYNC || s.Engine == ENGINE_SYNC)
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
    const std::size_t recordingCount = recordings.size() / kWaveTexts;
    for (const auto& pass : kPasses) {
        for (std::size_t r = 0; r < recordingCount; ++r) {
            const std::string* texts = &recordings[r * kWaveTexts];
            if (!InPass(pass, texts[0]))
                continue;
            SavedRecordRow row;
            row.Type = SavedRecordRow::kRecording;
            row.Model = KindOf(texts[0]);
            row.TableName = std::string(models::TableWord(row.Model)) + "Wave_" + texts[3];
            row.Comment = texts[4];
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
