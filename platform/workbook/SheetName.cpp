#include "platform/workbook/SheetName.h"

#include "platform/workbook/Utf8Text.h"

#include <locale.h>
#include <wctype.h>

namespace platform {

namespace {

// The lower case of a letter's upper case, so that σ, ς and Σ (or s, ſ and S) meet. The
// C library's UTF-8 character classes give the mappings, whatever locale the process runs in.
char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr))
        return c;
    return static_cast<char32_t>(towlower_l(towupper_l(static_cast<wint_t>(c), utf8), utf8));
}

} // namespace

std::string sheetNameProblem(std::string_view name)
{
    const auto units = utf8ToUtf16(name);
    if (!units)
        return "the name is not valid UTF-8";
    if (units->empty())
        return "the name is empty";
    if (units->size() > kMaxSheetNameLength)
        return "the name is longer than 31 characters";
    for (const char16_t c : *units) {
        switch (c) {
        case u'[':
        case u']':
        case u':':
        case u'*':
        case u'?':
        case u'/':
        case u'\\':
            return std::string("the name holds the character '") + static_cast<char>(c) + "'";
        default:
            break;
        }
    }
    if (units->front() == u'\'' || units->back() == u'\'')
        return "the name begins or ends with an apostrophe";
    return {};
}

bool isValidSheetName(std::string_view name) { return sheetNameProblem(name).empty(); }

bool sameSheetName(std::string_view a, std::string_view b)
{
    const auto first = decodeUtf8(a);
    const auto second = decodeUtf8(b);
    if (!first || !second)
        return a == b;
    if (first->size() != second->size())
        return false;
    for (std::size_t i = 0; i < first->size(); ++i) {
        if (foldCase((*first)[i]) != foldCase((*second)[i]))
            return false;
    }
    return true;
}

} // namespace platform
