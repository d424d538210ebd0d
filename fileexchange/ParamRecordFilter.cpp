/*
 * Writing applies the same motor filter as reading and leaves out PK_HIDDEN records as well.
 */
#include "ParamRecordFilter.h"

#include "datastore/ModelLoadRules.h"

bool TakesValueForMotor(const strParamRec& record, int engine)
{
    return modelload::PassesMotorFilter(engine, record.Kind);
}

bool IsWrittenForMotor(const strParamRec& record, int engine)
{
    return record.Kind != PK_HIDDEN && TakesValueForMotor(record, engine);
}
