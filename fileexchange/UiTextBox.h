#pragma once
// The message boxes of the file-exchange objects: a UI text, no caption, an OK button.
#include <string>

#include "records/Records.h"

// UI text n of the table, or empty when there is no table or no such entry.
std::string UiTextOf(const TextList* texts, int index);
void ShowUiTextBox(const TextList* texts, int index);
void ShowPlainBox(const std::string& text);
