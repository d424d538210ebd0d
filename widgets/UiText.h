#pragma once
// Looking up the UI-text table from the Qt side: entry n of the table, or an empty text when the
// table is not there yet or has no entry n.
#include <QString>

#include <string>
#include <vector>

QString UiText(const std::vector<std::string>* table, int index);

// What a button of a function that is not built yet says, in both languages.
inline constexpr const char* kNotAvailableText = "This function is not available yet.\n该功能暂不可用。";
