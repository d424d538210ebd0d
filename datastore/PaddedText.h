#pragma once
// The user table's names and plain-text passwords as databases of the older program keep them:
// padded with blanks, some with a line feed. They are compared without those.
#include <string>

inline std::string WithoutBlanksAndLineFeeds(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (c != ' ' && c != '\n')
            kept.push_back(c);
    return kept;
}
