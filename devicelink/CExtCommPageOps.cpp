// What the pages ask of an extended-protocol device (kind 3), in this protocol's frames: bulk
// reads by table position, writes by identifier, command frames, and its three workers.
#include "CExtComm.h"

// These overrides turn the general requests of the pages into this protocol's frames and pass the
// result back unchanged. Reads and writes go through the retry wrappers, which also show the user
// messages, while the three start operations hand the request's fields to the thread starters. The
// few tests made here stop a request before any exchange.
int CExtComm::ReadParamRows(std::span<strParamRec> table, int first, int count, int stationAddr)
{
    // A start equal to the table size passes and gives an empty span, which ReadParamBulk then
    // refuses; beyond that, subspan would be undefined.
    if (first < 0 || static_cast<std::size_t>(first) > table.size())
        return 0;
    return ReadParamBulk(first, table.subspan(static_cast<std::size_t>(first)), stationAddr, count);
}

// The two register bytes stay unnamed because the identifier alone addresses the value here.
int CExtComm::WriteParamValue(int value, int id, int, int, int stationAddr)
{
    return WriteParam(kWriteValue, value, id, stationAddr);
}

int CExtComm::WriteCommand(const DeviceCommand& command, int stationAddr)
{
    if (command.Via != DeviceCommand::Channel::Extended)
        return FR_NO_REPLY;
    return WriteParam(command.Mode, command.Floor, 0, stationAddr, {}, command.Count);
}

int CExtComm::WritePagePassword(int password, int stationAddr)
{
    return WriteParam(kWritePassword, password, 0, stationAddr, {}, 1);
}

CCommThread* CExtComm::StartParamWorker(const ParamWorkerRequest& request)
{
    return StartParamThread(request.Mode, request.Params, request.Bits, request.BitGroup, request.Kind,
                            request.StationAddr, request.RowCount, request.FirstRow);
}

CCommThread* CExtComm::StartWaveWorker(const WaveWorkerRequest& request)
{
    if (request.PageRecord == nullptr)
        return nullptr;
    return StartWaveThread(request.Cache, request.Delay, *request.PageRecord, request.StationAddr);
}

CCommThread* CExtComm::StartMonitorWorker(const MonitorWorkerRequest& request)
{
    return StartMonitorThread(request.SysItems, request.Items, request.CarCallWords, request.HallCallWords,
                              request.Kind, request.StationAddr, request.ItemCount, request.SysCount);
}

// Only bit 0 counts: 3 means running, 2 does not.
bool CExtComm::DeviceRunning() const { return (m_nRunning & 1) != 0; }
