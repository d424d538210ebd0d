#pragma once
// The text of a box that reports failed database work, composed the same way wherever it is
// shown: the head text (what failed), a line break, then "Error:" and the failure's own text.
// Without a UI-text table (none is handed over before the login) it is the failure's text alone.
#include <string>

#include "records/UiTextCatalogue.h"

std::string ComposeFailureText(const UiTextTable* texts, UiTextId head, const std::string& failure);
