// Whether a device model's tables in the database would load at connect time: the same
// counting, loading and positional checks, run without keeping what they load.
#include "CDBOper.h"
#include "records/DeviceModels.h"

namespace {

// Tries out a model's tables by pointing the object at that model, running the ordinary count and
// load calls into local vectors, and then restoring the object's state. An extended-protocol model
// loads its texts, counts its rows and loads them once. Other models are counted and loaded once
// per motor type. The result is 1 only if all of these steps succeed.
constexpr int kExtChineseColumn = 2;

} // namespace

int CDBOper::CheckModelLoads(int kind, const std::string& prefix)
{
    // The connected model's state stays as it was.
    const int keptKind = m_nDeviceKind;
    // The text list is copied along with the three settings because LoadExtLanguageTexts replaces
    // it.
    const int keptLanguage = m_nLanguage;
    const std::string keptPrefix = m_strTablePrefix;
    std::vector<std::string> keptExtTexts = m_ExtLanguageTexts;

    // The count and load calls below take neither a device kind nor a table prefix, so the model
    // under test is selected through these members.
    m_nDeviceKind = kind;
    m_nLanguage = LANG_CHINESE;
    m_strTablePrefix = prefix;
    bool loads = true;
    if (models::UsesExtendedProtocol(kind)) {
        int paramCount = 0;
        int bitCount = 0;
        int monitorCount = 0;
        int sysCount = 0;
        // The texts must be in place before the parameters load, since names and options are
        // looked up in them. The chain stops at the first step that fails, so one reason is given.
        if (LoadExtLanguageTexts(kExtChineseColumn) != 1) {
            refuseModel("its text table holds no texts");
            loads = false;
        } else if (CountParamRowsExt(paramCount, bitCount, monitorCount, sysCount) != 1 || paramCount <= 0) {
            refuseModel("its parameter table holds no parameters");
            loads = false;
        } else {
            std::vector<strParamRec> params(static_cast<std::size_t>(paramCount));
            std::vector<strBitParamRec> bitRows(static_cast<std::size_t>(bitCount));
            std::vector<strExtRealTimeRec> monitorItems(static_cast<std::size_t>(monitorCount));
            std::vector<strSysRec> sysRows(static_cast<std::size_t>(sysCount));
            strExtBitGroup bitGroup;
            // LoadParamTablesExt reports its own refusals, so none is added here.
            loads = LoadParamTablesExt(paramCount, params, bitRows, monitorItems, bitGroup, sysRows) == 1;
        }
    } else {
        // Either motor type may be connected; each must find its parameters.
        for (const int engine : {ENGINE_ASYNC, ENGINE_SYNC}) {
            // Declared inside the loop so that the counts start at 0 again for the second motor
            // type.
            int paramCount = 0;
            int bitCount = 0;
            int realTimeCount = 0;
            int floor40Count = 0;
            if (CountParamRows(paramCount, bitCount, realTimeCount, floor40Count) != 1 || paramCount <= 0) {
                refuseModel("its parameter table holds no parameters");
                loads = false;
                // Leaves the loop and does not return, so that the restoring code below still
                // runs.
                break;
            }
            std::vector<strParamRec> params(static_cast<std::size_t>(paramCount));
            std::vector<strBitParamRec> bitRows(static_cast<std::size_t>(bitCount));
            std::vector<strRealTimeRec> realTimeRows(static_cast<std::size_t>(realTimeCount));
            std::vector<str40FloorParamRec> floor40Rows(static_cast<std::size_t>(floor40Count));
            strStatusWordText statusWordText;
            if (LoadParamTables(engine, paramCount, params, bitRows, realTimeRows, statusWordText, floor40Rows) != 1) {
                loads = false;
                break;
            }
        }
    }
    // Success and refusal both pass through here, which puts the connected model's settings and
    // texts back.
    m_nDeviceKind = keptKind;
    m_nLanguage = keptLanguage;
    m_strTablePrefix = keptPrefix;
    m_ExtLanguageTexts = std::move(keptExtTexts);
    return loads ? 1 : 0;
}
