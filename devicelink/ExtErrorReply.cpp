/*
 * Tells a device's refusal from other extended-protocol replies and turns its code into a text
 * that is both shown and handed back.
 */
#include "ExtErrorReply.h"

#include "devicelink/WireFormat.h"
#include "records/UiTextCatalogue.h"
#include "platform/MessageBoxService.h"

std::string ExtErrorPrefix(int firstNumber, int secondNumber)
{
    return std::to_string(firstNumber) + std::to_string(secondNumber);
}

int CheckExtErrorReply(std::uint8_t replyByte1, std::uint8_t replyByte2, const std::string& prefix,
                       const UiTextTable* uiTexts, std::string& errorText)
{
    if (replyByte1 != wire::kExtErrorFunction)
        return 1;
    const int code = replyByte2;
    if (code == 0)
        return 1;
    if (code <= kExtLastKnownErrorCode) {
        // Code 1 picks kUiExtInvalidCommand itself, code 6 the fifth text after it.
        errorText = prefix + UiText(uiTexts, kUiExtInvalidCommand + (code - 1));
        platform::showMessage(errorText);
    }
    return 0;
}
