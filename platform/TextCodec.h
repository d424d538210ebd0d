#pragma once
// Code page 936 (simplified Chinese) to and from UTF-8. Input that is not valid in its
// encoding, or a character that the target cannot carry, fails the whole conversion: no
// replacement characters, no partial result.
#include <string>
#include <string_view>

namespace platform {

// On failure `out` is left empty and the result is false.
bool cp936ToUtf8(std::string_view in, std::string& out);
bool utf8ToCp936(std::string_view in, std::string& out);

} // namespace platform
