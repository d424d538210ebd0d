#pragma once
// The extended protocol's device-error reply: 8 bytes whose byte 1 is 0xEE and byte 2 the
// error code. Codes 1 to 6 have texts of their own (from kUiExtInvalidCommand on).
#include <cstdint>
#include <string>
#include <vector>

#include "records/UiTextCatalogue.h"

inline constexpr int kExtLastKnownErrorCode = 6;

// The two request numbers that name an error, each in decimal, one directly after the other.
std::string ExtErrorPrefix(int firstNumber, int secondNumber);

// 1 when the reply is no error reply (byte 1 not 0xEE) or carries code 0, else 0. Codes 1 to 6
// show at once a box of the prefix and the code's text, which also becomes errorText (so a
// caller can collect the texts of refused writes); other codes show nothing and leave it.
int CheckExtErrorReply(std::uint8_t replyByte1, std::uint8_t replyByte2, const std::string& prefix,
                       const UiTextTable* uiTexts, std::string& errorText);
