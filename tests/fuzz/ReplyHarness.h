#pragma once
// Runs the operations of a reply-fuzz input on a protocol object over the fake line: every
// frame of both protocols (and their retry wrappers, the probe and the password) decodes the
// scripted replies into tables whose guard rows show any write outside the rows the frame
// was given. Shared by the fuzz targets and the seed writer.
#include <cstdint>
#include <vector>

#include "FakeLine.h"
#include "FuzzSupport.h"
#include "ReplyInput.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "records/Records.h"
#include "records/WaveRecords.h"

namespace fuzzsupport {

// Every table a frame decodes into, with guard rows around each.
struct LinkTables {
    LinkTables();

    GuardedRows<strParamRec> params;
    GuardedRows<strBitParamRec> bits;
    GuardedRows<strRealTimeRec> realTime;
    GuardedRows<strFloorRec> floors;
    GuardedRows<strWaveInfRec> waveInf;
    GuardedRows<std::int32_t> carCalls;
    GuardedRows<std::int32_t> hallCalls;
    GuardedRows<strRealTimeExtra> extra;
    GuardedRows<strExtRealTimeRec> extItems;
    GuardedRows<strSysRec> sysItems;
    GuardedRows<strExtBitGroup> bitGroup;
    GuardedRows<strExtWaveData> wave;
    GuardedRows<ExtIdValue> pairs;

    void arm();
    // Aborts when a guard row of any table changed.
    void disarm();
};

void runRegisterOperation(CRegisterComm& comm, const ReplyOperation& op, LinkTables& tables);
void runExtOperation(CExtComm& comm, const ReplyOperation& op, LinkTables& tables);

// The operations on the line as it is answered now, each run with the guards armed.
void runRegisterOperations(CRegisterComm& comm, FakeLine& line, const std::vector<ReplyOperation>& ops,
                           LinkTables& tables);
void runExtOperations(CExtComm& comm, FakeLine& line, const std::vector<ReplyOperation>& ops, LinkTables& tables);
// One whole input: its replies scripted on the line, then its operations.
void runRegisterInput(CRegisterComm& comm, FakeLine& line, const ReplyInput& input, LinkTables& tables);
void runExtInput(CExtComm& comm, FakeLine& line, const ReplyInput& input, LinkTables& tables);

// Seeds: operations that reach every frame and mode, and a device that answers them soundly.
std::vector<ReplyOperation> registerSeedOperations();
std::vector<ReplyOperation> extSeedOperations();
Bytes registerDeviceAnswer(const Bytes& request);
Bytes extDeviceAnswer(const Bytes& request);

} // namespace fuzzsupport
