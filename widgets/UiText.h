#pragma once
// The UI-text lookup for the Qt side: the same text as UiText (records/UiTextCatalogue.h),
// as a QString.
#include <QString>

#include "records/UiTextCatalogue.h"

QString QtUiText(const UiTextTable* table, int index);

// What a button of a function that is not built yet says, in both languages.
inline constexpr const char* kNotAvailableText = "This function is not available yet.\n该功能暂不可用。";
