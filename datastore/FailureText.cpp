#include "FailureText.h"

std::string ComposeFailureText(const UiTextTable* texts, UiTextId head, const std::string& failure)
{
    return UiText(texts, head) + "\r\n" + UiText(texts, kUiErrorLabel) + ":" + failure;
}
