/*
 * Recognises a register device's refusal and names the register in its text, then tests the frame
 * of a read reply. TestRegisterReadReply calls CheckRegisterErrorReply first and goes on to length
 * and CRC only when that finds no error.
 */
#include "RegisterErrorReply.h"

#include "devicelink/FrameCrc.h"
#include "devicelink/WireFormat.h"
#include "records/UiTextCatalogue.h"

#include <cstdio>

std::string RegisterName(std::uint8_t registerHi, std::uint8_t registerLo)
{
    char name[8];
    // The longest name, "ff-ff", needs six bytes with its terminator.
    std::snprintf(name, sizeof name, "%x-%x", static_cast<unsigned>(registerHi), static_cast<unsigned>(registerLo));
    return name;
}

int CheckRegisterErrorReply(std::uint8_t byte2, std::uint8_t byte3, std::uint8_t byte5, std::uint8_t registerHi,
                            std::uint8_t registerLo, const UiTextTable* uiTexts, std::string& errorText)
{
    if (byte2 != wire::kRegisterErrorMarkHigh || byte3 != wire::kRegisterErrorMarkLow)
        return 1;
    const std::string name = RegisterName(registerHi, registerLo);
    const int code = byte5;
    if (code > kLastKnownErrorCode) {
        errorText = name + " : " + std::to_string(code);
        return 0;
    }
    // Code 0 also overwrites errorText, although the result is 1.
    errorText = name + UiText(uiTexts, kUiRegisterNoError + code);
    return code == 0 ? 1 : 0;
}

eFrameResult TestRegisterReadReply(const std::uint8_t* reply, int replyLength, int registerCount,
                                   std::uint8_t registerHi, std::uint8_t registerLo, const UiTextTable* uiTexts,
                                   std::string& errorText)
{
    // A good one-register reply is 8 bytes too (2 * 1 + 6), so length alone cannot tell it from a
    // refusal; without the error marks it falls through to the tests below.
    if (replyLength == 8
        && CheckRegisterErrorReply(reply[2], reply[3], reply[5], registerHi, registerLo, uiTexts, errorText) == 0)
        return FR_DEVICE_ERROR;
    if (replyLength != 2 * registerCount + 6)
        return FR_BAD_REPLY;
    if (!ReplyCrcMatches(reply, replyLength))
        return FR_BAD_REPLY;
    return FR_OK;
}
