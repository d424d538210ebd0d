#pragma once
// Which parameters a parameter file or workbook carries: never the hidden ones, and none of
// the other motor type's own rows.
#include "records/Records.h"

// Not Kind 40; with an asynchronous motor not Kinds 11 and 13, with a synchronous one not
// Kinds 10 and 12; a motor type that was not read removes nothing further.
bool IsWrittenForMotor(const strParamRec& record, int engine);
