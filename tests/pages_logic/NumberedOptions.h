#pragma once
// Option texts as a record's AreaTexts holds them, "value:text", numbered from 0.
#include <string>

#include "records/Records.h"

namespace logictest {

// "0:<label>0", "1:<label>1", ... up to count - 1.
inline TextList NumberedOptions(int count, const std::string& label)
{
    TextList options;
    for (int i = 0; i < count; ++i)
        options.push_back(std::to_string(i) + ":" + label + std::to_string(i));
    return options;
}

} // namespace logictest
