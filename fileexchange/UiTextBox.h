#pragma once
// The message boxes of the file-exchange objects: a UI text, no caption, an OK button.
#include <string>

#include "records/UiTextCatalogue.h"

void ShowUiTextBox(const UiTextTable* texts, UiTextId text);
void ShowPlainBox(const std::string& text);
