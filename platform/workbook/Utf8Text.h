#pragma once
// Strict UTF-8 decoding for the workbook layer: the file format stores UTF-16, and a
// text that is not valid UTF-8 must be refused rather than written garbled.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code points of a UTF-8 text; nullopt for malformed input (bad or truncated
// sequences, overlong forms, surrogates, values above U+10FFFF).
std::optional<std::u32string> decodeUtf8(std::string_view text);

// The text as UTF-16 code units; nullopt for malformed input.
std::optional<std::u16string> utf8ToUtf16(std::string_view text);

// UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view units);

} // namespace platform
