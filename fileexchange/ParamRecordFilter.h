#pragma once
// Which parameters a parameter file or workbook carries: never the hidden ones, and none of
// the other motor type's own rows.
#include "records/Records.h"

// Not Kind 40; with an asynchronous motor not Kinds 11 and 13, with a synchronous one not
// Kinds 10 and 12; a motor type that was not read removes nothing further.
bool IsWrittenForMotor(const strParamRec& record, int engine);

// Whether a file of this motor type fills the record: a table that holds both motor types'
// rows carries a shared function code twice, and the file's value belongs to the row of the
// file's own motor type (Kinds 10 and 12 for an asynchronous motor, 11 and 13 for a
// synchronous one). A motor type that was not read passes every record.
bool TakesValueForMotor(const strParamRec& record, int engine);
