#include "UiTextBox.h"

#include "platform/MessageBoxService.h"

std::string UiTextOf(const TextList* texts, int index)
{
    if (!texts || index < 0 || static_cast<std::size_t>(index) >= texts->size())
        return {};
    return (*texts)[static_cast<std::size_t>(index)];
}

void ShowUiTextBox(const TextList* texts, int index) { ShowPlainBox(UiTextOf(texts, index)); }

void ShowPlainBox(const std::string& text)
{
    platform::messageBoxes().show({text, "", platform::MsgButtons::Ok, nullptr});
}
