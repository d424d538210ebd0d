#pragma once
// The register protocol's device-error reply and the tests every register read applies to its
// reply. Free functions, because the probing object and the register protocol object each keep
// their own error text.
#include <cstdint>
#include <string>
#include <vector>

#include "devicelink/FrameResult.h"
#include "records/UiTextCatalogue.h"

// Error codes 0..8 have texts of their own (from kUiRegisterNoError on).
inline constexpr int kLastKnownErrorCode = 8;

// "f4-2" for register 0xF402: each byte in lower-case hex without leading zeros.
std::string RegisterName(std::uint8_t registerHi, std::uint8_t registerLo);

// Applied to 8-byte replies only. 1 when the reply is no device error, 0 when it is. An error
// reply (bytes 2 and 3 = 0x80, 0x01) sets errorText to the register's name and the text of its
// code (byte 5); code 0 counts as no error. A code without a text of its own gives the name,
// " : " and the code in decimal, so an earlier error's text is never shown for this one.
int CheckRegisterErrorReply(std::uint8_t byte2, std::uint8_t byte3, std::uint8_t byte5, std::uint8_t registerHi,
                            std::uint8_t registerLo, const UiTextTable* uiTexts, std::string& errorText);

// The tests of a read of `registerCount` registers: an 8-byte reply goes through the error test
// first, then the reply must be 2N + 6 bytes long and carry a matching CRC.
eFrameResult TestRegisterReadReply(const std::uint8_t* reply, int replyLength, int registerCount,
                                   std::uint8_t registerHi, std::uint8_t registerLo, const UiTextTable* uiTexts,
                                   std::string& errorText);
