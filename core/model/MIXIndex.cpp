/*
 * Makes both floating-point accessors throw, even through a plain TMIXWord reference.
 */
#include "model/MIXIndex.h"
#include "model/MIXExceptions.h"

double TMIXIndex::AsDouble() const { throw EMIXRTError("Can't get MIXIndex as double"); }

void TMIXIndex::SetAsDouble(double) { throw EMIXRTError("Can't set MIXIndex as double"); }
