#pragma once
// The UI-text table the tests hand the program, so that an expected text shows which entry it is:
// text n reads "<n>". The device link's texts read as what they say, since they are joined into
// longer messages: "<codeN>" for the register error code N, "<no reply>", "<refused>",
// "<password refused>" and "<extN>" for the extended error code N.
#include <string>

#include "records/UiTextCatalogue.h"

namespace testsupport {

inline const UiTextTable& PlaceholderUiTexts()
{
    static const UiTextTable texts = [] {
        UiTextTable t;
        for (int n = 0; n < kUiTextCount; ++n)
            t.push_back("<" + std::to_string(n) + ">");
        for (int code = 0; code <= 8; ++code)
            t[kUiRegisterNoError + code] = "<code" + std::to_string(code) + ">";
        t[kUiNoReply] = "<no reply>";
        t[kUiDeviceRefused] = "<refused>";
        t[kUiDevicePasswordRefused] = "<password refused>";
        for (int code = 1; code <= 6; ++code)
            t[kUiExtInvalidCommand + code - 1] = "<ext" + std::to_string(code) + ">";
        return t;
    }();
    return texts;
}

} // namespace testsupport
