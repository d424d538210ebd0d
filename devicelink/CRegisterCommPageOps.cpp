// What the pages ask of a register-protocol device (kinds 1, 2 and 4), in this protocol's
// frames: reads of consecutive registers, one-register writes, and its three workers.
#include "CRegisterComm.h"

int CRegisterComm::ReadParamRows(std::span<strParamRec> table, int first, int count, int stationAddr)
{
    // The test must come before subspan, whose behaviour is undefined for an offset past the end.
    // With 50 rows, first 40 passes on the last 10 rows and first 50 an empty span; whether count
    // fits is tested in ReadRegisters.
    if (first < 0 || static_cast<std::size_t>(first) > table.size())
        return 0;
    return ReadRegisters(kReadParams, table.subspan(static_cast<std::size_t>(first)), {}, {}, stationAddr, count);
}

int CRegisterComm::WriteParamValue(int value, int, int registerHi, int registerLo, int stationAddr)
{
    return WriteRegister(value, stationAddr, registerHi, registerLo);
}

int CRegisterComm::WriteCommand(const DeviceCommand& command, int stationAddr)
{
    // A command for another channel is turned down without an exchange or a message, unlike a real
    // missing reply.
    if (command.Via != DeviceCommand::Channel::Register)
        return FR_NO_REPLY;
    return WriteRegister(command.Value, stationAddr, command.AddrHi, command.AddrLo);
}

// Sends nothing and reports success, so callers can go on as after an accepted password.
int CRegisterComm::WritePagePassword(int, int) { return FR_OK; }

CCommThread* CRegisterComm::StartParamWorker(const ParamWorkerRequest& request)
{
    return StartParamThread(request.Mode, request.Params, request.Bits, request.RealTime, request.Kind,
                            request.StationAddr, request.RowCount, request.FirstRow);
}

CCommThread* CRegisterComm::StartWaveWorker(const WaveWorkerRequest& request)
{
    return StartWaveThread(request.WaveInf, request.Kind, request.StationAddr);
}

CCommThread* CRegisterComm::StartMonitorWorker(const MonitorWorkerRequest& request)
{
    // StartMonitorThread tests this again, but by then the phase would already be overwritten
    // under a running worker, which flips it after each set.
    if (IsThreadRunning())
        return nullptr;
    // Every run starts with the full set of reads.
    m_byMonitorPhase = 1;
    return StartMonitorThread(request.RealTimeExtra, request.RealTime, request.CarCallWords, request.HallCallWords,
                              request.Kind, request.StationAddr);
}

bool CRegisterComm::DeviceRunning() const { return m_byRunning != 0; }
