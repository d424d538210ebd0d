#pragma once
// A UI-text table of a chosen length where text n reads "T<n>": a message shows which texts it
// was built from, and a short table shows what a missing text does.
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> NumberedUiTexts(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back("T" + std::to_string(i));
    return texts;
}

} // namespace testsupport
