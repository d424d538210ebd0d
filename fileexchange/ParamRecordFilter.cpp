#include "ParamRecordFilter.h"

bool IsWrittenForMotor(const strParamRec& record, int engine)
{
    if (record.Kind == PK_HIDDEN)
        return false;
    if (engine == ENGINE_ASYNC)
        return record.Kind != PK_NUMBER_SYNC && record.Kind != PK_OPTION_SYNC;
    if (engine == ENGINE_SYNC)
        return record.Kind != PK_NUMBER_ASYNC && record.Kind != PK_OPTION_ASYNC;
    return true;
}
