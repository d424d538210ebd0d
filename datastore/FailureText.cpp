#include "FailureText.h"

std::string ComposeFailureText(const UiTextTable* texts, UiTextId head, const std::string& failure)
{
    // Before the UI-text table is handed over no UI text is shown: the failure's own text.
    if (texts == nullptr)
        return failure;
    return UiText(texts, head) + "\r\n" + UiText(texts, kUiErrorLabel) + ":" + failure;
}
