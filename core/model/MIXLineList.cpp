#include "model/MIXLineList.h"
#include <cstddef>

void TMIXStringList::RemoveFirst()
{
    if (FFirst >= FLines.size())
        return;
    FLines[FFirst++].clear();
    // Dropping the removed lines once they are half the vector keeps each
    // removal amortised constant time.
    if (FFirst * 2 >= FLines.size()) {
        FLines.erase(FLines.begin(), FLines.begin() + static_cast<std::ptrdiff_t>(FFirst));
        FFirst = 0;
    }
}

void TMIXStringList::Clear()
{
    FLines.clear();
    FFirst = 0;
}

void TMIXStringList::Assign(const std::vector<std::string>& lines)
{
    FLines = lines;
    FFirst = 0;
}

std::vector<std::string> TMIXStringList::Lines() const
{
    return {FLines.begin() + static_cast<std::ptrdiff_t>(FFirst), FLines.end()};
}
