#include "TextCodec.h"

#include <cerrno>

#include <iconv.h>

namespace platform {

namespace {

bool convert(const char* to, const char* from, std::string_view in, std::string& out)
{
    out.clear();
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;

    std::string result;
    // Either direction grows a text at most 2x (two CP936 bytes become up to three UTF-8 bytes).
    result.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = result.data();
    std::size_t outLeft = result.size();

    bool ok = true;
    while (inLeft > 0) {
        if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG) {
            const std::size_t used = result.size() - outLeft;
            result.resize(result.size() * 2);
            outPtr = result.data() + used;
            outLeft = result.size() - used;
            continue;
        }
        ok = false; // EILSEQ: invalid or unmappable; EINVAL: cut off in the middle of a character
        break;
    }
    // Flush any shift state (none for these encodings, but the call is cheap and correct).
    if (ok && ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        ok = false;
    ::iconv_close(cd);
    if (!ok)
        return false;
    result.resize(result.size() - outLeft);
    out = std::move(result);
    return true;
}

} // namespace

bool cp936ToUtf8(std::string_view in, std::string& out) { return convert("UTF-8", "CP936", in, out); }

bool utf8ToCp936(std::string_view in, std::string& out) { return convert("CP936", "UTF-8", in, out); }

} // namespace platform
