#pragma once
// The UI-text lookup for the Qt side: the same text as UiText (records/UiTextCatalogue.h),
// as a QString.
#include <QString>

#include "records/UiTextCatalogue.h"

QString QtUiText(const UiTextTable* table, int index);
