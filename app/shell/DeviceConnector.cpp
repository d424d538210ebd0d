/*
 * Runs a connect as a chain of steps that stops at the first failure. Connect searches and
 * identifies through the probing link, then closes it and opens the same port on the protocol
 * object of the kind found. The tables are filled from the data store into a fresh set, which
 * reaches the caller's Connection only when the whole load succeeded. The data store is shared
 * state: loading switches its kind and language, and a failed load puts them back.
 */
#include "app/shell/DeviceConnector.h"

#include "datastore/CDBOper.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "records/DeviceModels.h"

namespace {

// What LoadDeviceTables changes in the data store, put back when a load fails.
struct DataStoreModelState {
    explicit DataStoreModelState(const CDBOper& db)
        : kind(db.m_nDeviceKind), language(db.m_nLanguage), prefix(db.m_strTablePrefix), version(db.m_strVersion),
          amendTime(db.m_strAmendTime), extTexts(db.m_ExtLanguageTexts)
    {
    }
    void restore(CDBOper& db) const
    {
        db.m_nDeviceKind = kind;
        db.m_nLanguage = language;
        db.m_strTablePrefix = prefix;
        db.m_strVersion = version;
        db.m_strAmendTime = amendTime;
        db.m_ExtLanguageTexts = extTexts;
    }

    int kind;
    int language;
    std::string prefix;
    std::string version;
    std::string amendTime;
    std::vector<std::string> extTexts;
};

constexpr int kExtChineseColumn = 2;

} // namespace

DeviceConnector::DeviceConnector(CDeviceComm& probingLink, CRegisterComm& registerComm, CExtComm& extComm,
                                 CDBOper& dbOper)
    : m_ProbingLink(probingLink), m_RegisterComm(registerComm), m_ExtComm(extComm), m_DBOper(dbOper)
{
}

CDeviceComm& DeviceConnector::ProtocolFor(int kind)
{
    if (models::UsesExtendedProtocol(kind))
        return m_ExtComm;
    return m_RegisterComm;
}

int DeviceConnector::ProbeDevice(int& kind, int& address)
{
    if (m_ProbingLink.SearchDevice(kind, address))
        return 1;
    m_ProbingLink.ClosePort();
    m_ProbingLink.ClearBuffer();
    return 0;
}

// A device error on the identifying read leads to the password prompt and one more read; any other
// failure counts as a lost link. linkLost separates the two kinds of 0: false after a refused or
// cancelled prompt, true after a failed read.
int DeviceConnector::CheckDeviceAccess(int kind, int address, int& engineType, DevicePasswordPrompt& prompt,
                                       bool& linkLost)
{
    linkLost = false;
    int value = 0;
    int result = m_ProbingLink.ProbeDevice(CDeviceComm::kProbeModeIdentify, address, kind, value);
    if (result == CDeviceComm::kProbeDeviceError) {
        if (!prompt.AskDevicePassword(m_ProbingLink, kind, address)) {
            m_ProbingLink.ClosePort();
            return 0;
        }
        // The read is repeated for its value, from which the motor type comes. A second device
        // error does not prompt again but is reported as a lost link.
        result = m_ProbingLink.ProbeDevice(CDeviceComm::kProbeModeIdentify, address, kind, value);
        if (result != CDeviceComm::kProbeFound) {
            linkLost = true;
            m_ProbingLink.ClosePort();
            return 0;
        }
    } else if (result != CDeviceComm::kProbeFound) {
        linkLost = true;
        m_ProbingLink.ClosePort();
        return 0;
    }
    engineType = CDeviceComm::EngineTypeFromValue(kind, value);
    return 1;
}

// Counts first, sizes the vectors to match, then lets the loader fill them in place. Only 1 is
// taken as success. A parameter count of 0 fails the load, while 0 for the other counts just gives
// empty tables.
bool DeviceConnector::loadRegisterTables(int language, int engineType, DeviceTables& into)
{
    int paramCount = 0;
    int bitCount = 0;
    int realTimeCount = 0;
    int floor40Count = 0;
    if (m_DBOper.CountParamRows(paramCount, bitCount, realTimeCount, floor40Count) != 1 || paramCount <= 0)
        return false;
    into.params.resize(static_cast<std::size_t>(paramCount));
    into.bitParams.resize(static_cast<std::size_t>(bitCount));
    into.realTime.resize(static_cast<std::size_t>(realTimeCount));
    into.floor40Params.resize(static_cast<std::size_t>(floor40Count));
    into.realTimeExtra = std::make_unique<strRealTimeExtra>();
    into.realTimeExtra->FaultCode = 0;
    into.statusWordText = std::make_unique<strStatusWordText>();
    if (m_DBOper.LoadParamTables(engineType, paramCount, into.params, into.bitParams, into.realTime,
                                 *into.statusWordText, into.floor40Params)
        != 1)
        return false;
    // Only a language other than Chinese needs this second pass. It works on the records filled
    // above, so it must come after LoadParamTables.
    if (language != LANG_CHINESE
        && m_DBOper.ApplyParamLanguage(language, engineType, static_cast<int>(into.params.size()),
                                       static_cast<int>(into.realTime.size()), into.params, into.bitParams,
                                       into.realTime, *into.statusWordText)
               != 1)
        return false;
    into.realTimeExtra->FirstWord = 0;
    return true;
}

// Counts, sizes and fills like the register kinds, but loads the language texts first; a failure
// there ends the load before `into` is touched.
bool DeviceConnector::loadExtTables(DeviceTables& into)
{
    if (m_DBOper.LoadExtLanguageTexts(kExtChineseColumn) != 1)
        return false;
    int paramCount = 0;
    int bitCount = 0;
    int monitorCount = 0;
    int sysCount = 0;
    if (m_DBOper.CountParamRowsExt(paramCount, bitCount, monitorCount, sysCount) != 1 || paramCount <= 0)
        return false;
    into.params.resize(static_cast<std::size_t>(paramCount));
    into.bitParams.resize(static_cast<std::size_t>(bitCount));
    into.extRealTime.resize(static_cast<std::size_t>(monitorCount));
    into.sysRecs.resize(static_cast<std::size_t>(sysCount));
    into.extBitGroup = std::make_unique<strExtBitGroup>();
    return m_DBOper.LoadParamTablesExt(paramCount, into.params, into.bitParams, into.extRealTime, *into.extBitGroup,
                                       into.sysRecs)
           == 1;
}

bool DeviceConnector::LoadDeviceTables(int kind, int language, int engineType, DeviceTables& into, std::string& version)
{
    // The calls below are not given the kind, so it has to be set here before the first of them.
    m_DBOper.m_nDeviceKind = kind;
    m_DBOper.m_nLanguage = language;
    std::string readVersion;
    if (m_DBOper.ReadDeviceInf(readVersion) != 1)
        return false;
    const bool loaded =
        models::UsesExtendedProtocol(kind) ? loadExtTables(into) : loadRegisterTables(language, engineType, into);
    if (!loaded)
        return false;
    // Set last, so a failed load leaves the caller's version as it was and a new set at DM_NONE.
    into.loadedKind = models::FamilyOf(kind);
    version = readVersion;
    return true;
}

DeviceConnector::Outcome DeviceConnector::Connect(int port, int baud, int language, DevicePasswordPrompt& prompt,
                                                  Connection& connection)
{
    if (!m_ProbingLink.OpenComm(port, baud))
        return kPortNotOpened;
    // Working copies: a search that finds nothing leaves the caller's kind and address alone,
    // while a found device is recorded even if access or loading fails later.
    int kind = connection.kind;
    int address = connection.address;
    if (ProbeDevice(kind, address) != 1)
        return kNoDevice;
    connection.kind = kind;
    connection.address = address;

    int engineType = ENGINE_UNKNOWN;
    bool linkLost = false;
    if (CheckDeviceAccess(kind, address, engineType, prompt, linkLost) != 1)
        return linkLost ? kAccessLost : kAccessDenied;

    m_ProbingLink.ClosePort();
    // A port that does not open again makes the first exchange report no reply.
    ProtocolFor(kind).OpenComm(port, baud);

    // Taken before the load, since LoadDeviceTables overwrites kind and language first and can
    // still fail afterwards.
    const DataStoreModelState before(m_DBOper);
    auto tables = std::make_unique<DeviceTables>();
    std::string version;
    if (!LoadDeviceTables(kind, language, engineType, *tables, version)) {
        before.restore(m_DBOper);
        ProtocolFor(kind).ClosePort();
        return kLoadFailed;
    }
    connection.engineType = engineType;
    connection.version = version;
    // The move destroys the set held before, so pointers and references into the old tables end
    // here.
    connection.tables = std::move(tables);
    return kConnected;
}
