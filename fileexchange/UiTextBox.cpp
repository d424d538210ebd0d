/*
 * Looks up catalogue texts and passes them, like ready strings, to one plain box.
 */
#include "UiTextBox.h"

#include "platform/MessageBoxService.h"

void ShowUiTextBox(const UiTextTable* texts, UiTextId text) { ShowPlainBox(UiText(texts, text)); }

void ShowPlainBox(const std::string& text)
{
    platform::messageBoxes().show({text, platform::MsgCaption::None, platform::MsgButtons::Ok, nullptr});
}
