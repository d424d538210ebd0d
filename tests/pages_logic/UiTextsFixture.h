#pragma once
// A UI-text table whose entry n reads "<n>", so an expected text shows which entry it is.
#include <string>
#include <vector>

inline const std::vector<std::string>& NumberedUiTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int i = 0; i <= 330; ++i)
            t.push_back("<" + std::to_string(i) + ">");
        return t;
    }();
    return texts;
}
