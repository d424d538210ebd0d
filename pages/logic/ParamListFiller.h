#pragma once
// Fills the parameter-group list (list kind 0) from the parameter table and rewrites its
// value column after every polling pass.
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/logic/ListContent.h"
#include "pages/logic/ValueFormat.h"
#include "records/UiTextCatalogue.h"

// Where the shown group lies in the parameter table.
struct ParamGroupView {
    int FirstIndex = -1; // index of the group's first record; -1 when the group has none
    int RecordCount = 0; // records of the group, hidden ones included
    int RowCount = 0;    // rows inserted
};

class ParamListFiller {
public:
    enum : int {
        kColCode = 0,
        kColName = 1,
        kColRange = 2,
        kColValue = 3,
        kColStep = 4,
        kColFactory = 5,
        kColOperate = 6
    };

    explicit ParamListFiller(const UiTextTable* uiTexts) : format_(uiTexts) {}

    // Appends one row per shown record of the group (the first run of records whose group
    // equals `group`); the value column stays empty until the refresh.
    ParamGroupView FillGroupParams(ListContent& list, int deviceKind, std::span<const strParamRec> table,
                                   const std::string& group) const;
    // Value column of a kinds-1/2/4 group: hidden records take no row, records not read yet
    // leave their cell as it is.
    void FillParamList(ListContent& list, int deviceKind, std::span<const strParamRec> group) const;
    // Value column of a kind-3 group: hidden records take no row. Sets a record's value-error
    // flag when its value has no text.
    void FillParamListExt(ListContent& list, std::span<strParamRec> group) const;

    // The texts themselves, for the other views that show the same values.
    std::string FactoryText(int deviceKind, const strParamRec& rec) const;
    std::string ValueText(int deviceKind, const strParamRec& rec) const;

private:
    ValueFormat format_;
};
