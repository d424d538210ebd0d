#pragma once
// The rows of a loaded device model that the device link and the connect address by their
// position or by a code. A model whose tables lack one of them cannot be driven: these checks
// say why, so that the loader can refuse the model instead of letting a reader run past an end.
#include <string>
#include <vector>

#include "records/Records.h"

class ModelLayoutCheck {
public:
    // Kinds 1, 2 and 4: monitor rows 0 to 20 (kind 1) or 0 to 33 (kinds 2, 4); 77 or 31 bit
    // rows; the parameter "F4-05" with the rows after it where the floor positions are read,
    // and "FE-01" (searched from row 30) with the rows where the floor display codes are
    // read. Empty when all are there, else the reason.
    static std::string RegisterModel(int kind, const std::vector<strParamRec>& params,
                                     const std::vector<strBitParamRec>& bitRows,
                                     const std::vector<strRealTimeRec>& realTimeRows);
    // Kind 3: the identifiers the connect and the monitor look up (224, 69, then 73 after it,
    // 370, 67).
    static std::string ExtModel(const std::vector<strParamRec>& params);
    // Waveform channels of kinds 1, 2, 4: one read fetches five consecutive registers from the
    // first definition into definitions 0 to 4, so those five must exist and lie in a row.
    static std::string RegisterWaveChannels(const std::vector<strWaveInfRec>& channels);

    static constexpr int kWaveRegisters = 5;

    static int MonitorRowsNeeded(int kind);
    static int BitRowsNeeded(int kind);
    // Index of the first record with the code, from row from on; -1 when there is none.
    static int FindCode(const std::vector<strParamRec>& params, const std::string& code, int from);
};
