#include "ExtErrorReply.h"

#include "devicelink/UiText.h"
#include "platform/MessageBoxService.h"

std::string ExtErrorPrefix(int firstNumber, int secondNumber)
{
    return std::to_string(firstNumber) + std::to_string(secondNumber);
}

int CheckExtErrorReply(std::uint8_t replyByte1, std::uint8_t replyByte2, const std::string& prefix,
                       const std::vector<std::string>* uiTexts, std::string& errorText)
{
    if (replyByte1 != kExtErrorFunction)
        return 1;
    const int code = replyByte2;
    if (code == 0)
        return 1;
    if (code <= kExtLastKnownErrorCode) {
        errorText = prefix + UiText(uiTexts, kExtErrorTextBase + code);
        platform::showMessage(errorText);
    }
    return 0;
}
