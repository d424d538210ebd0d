#include "platform/workbook/SheetName.h"

#include "platform/workbook/Utf8Text.h"

namespace platform {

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
        case u'[': case u']': case u':': case u'*': case u'?': case u'/': case u'\\':
            return std::string("the name holds the character '") + static_cast<char>(c) + "'";
        default:
            break;
        }
    }
    if (units->front() == u'\'' || units->back() == u'\'')
        return "the name begins or ends with an apostrophe";
    return {};
}

bool isValidSheetName(std::string_view name)
{
    return sheetNameProblem(name).empty();
}

bool sameSheetName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace platform
