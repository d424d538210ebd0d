#pragma once
// The device tables of one connection: the record tables loaded from the database for the
// connected model. A connect loads a whole new set and only then replaces the old one, so a
// failed load leaves the previous connection's tables untouched.
#include <memory>
#include <vector>

#include "records/Records.h"

struct DeviceTables {
    // The kind the tables were loaded for (DM_NONE: nothing loaded). A kind-4 connection keeps
    // kind 2 here: its tables are those of ZUNT0612 with the 40-floor rows laid over.
    int loadedKind = DM_NONE;

    std::vector<strParamRec> params;
    std::vector<strBitParamRec> bitParams;
    std::vector<str40FloorParamRec> floor40Params; // kind 2 only

    // Kinds 1, 2, 4.
    std::vector<strRealTimeRec> realTime;
    std::unique_ptr<strRealTimeExtra> realTimeExtra;
    std::unique_ptr<strStatusWordText> statusWordText;

    // Kind 3.
    std::vector<strExtRealTimeRec> extRealTime;
    std::vector<strSysRec> sysRecs;
    std::unique_ptr<strExtBitGroup> extBitGroup;

    // Lays the 40-floor rows over the parameters with the same function code: texts, range,
    // unit, decimals, explanation, kind, operate mode and option texts. Factory value,
    // register and current value of the parameter stay.
    void Apply40FloorRows();

    // First row at or after `from` whose FunCode is `code`, or -1.
    int FindFunCode(const char* code, int from = 0) const;
    // First row at or after `from` of the Kind, or -1.
    int FindKind(int kind, int from = 0) const;
    // First row at or after `from` with the kind-3 identifier, or -1.
    int FindId(int id, int from = 0) const;
};
