#pragma once
// The rows of the data-management page's record list: every stored snapshot, then every
// recording, each group by model (ZUNT0408, then ZUNT0612 with its 40-floor variant, then
// ZUNT0920) in save-time order. A row keeps what it stands for (record type, model, exact
// table name, motor type, version, comment), so that choosing it needs no guessing from its
// texts. Records of any other model are not listed.
#include <array>
#include <string>
#include <vector>

#include "records/Records.h"
#include "records/UiTextCatalogue.h"

struct SavedRecordRow {
    enum Type : int { kSnapshot = 1, kRecording = 2 };
    static constexpr int kColumns = 6;

    int Type = kSnapshot;
    int Model = DM_NONE;
    int Engine = ENGINE_UNKNOWN;
    std::string TableName;
    std::string Version;
    std::string Comment;
    std::array<std::string, kColumns> Columns; // type, model, version, save time, name, motor
};

class SavedRecordRows {
public:
    // snapshots and recordings as the data store lists them (five texts per recording).
    static std::vector<SavedRecordRow> Build(const std::vector<strSaveParamTableName>& snapshots,
                                             const std::vector<std::string>& recordings, const UiTextTable* uiTexts);
};
