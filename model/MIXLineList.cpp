/*
 * Removes the front line of a string list, leaving an empty list alone.
 */
#include "model/MIXLineList.h"

void TMIXStringList::RemoveFirst()
{
    if (!FLines.empty())
        FLines.erase(FLines.begin());
}
