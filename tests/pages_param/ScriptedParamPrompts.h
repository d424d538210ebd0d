#pragma once
// The parameter page's questions answered from a script: every confirmation is agreed to unless
// `answers` says otherwise, each one asked is noted, and the device password is typed as
// `password` (unset: the password prompt is cancelled).
#include <map>
#include <optional>
#include <vector>

#include "pages/ParamPagePrompts.h"

namespace paramtest {

class ScriptedParamPrompts : public ParamPagePrompts {
public:
    bool Confirm(int kind) override
    {
        asked.push_back(kind);
        const auto answer = answers.find(kind);
        return answer == answers.end() || answer->second;
    }
    bool AskPassword(int& value) override
    {
        if (!password)
            return false;
        value = *password;
        return true;
    }
    std::map<int, bool> answers;
    std::vector<int> asked;
    std::optional<int> password;
};

} // namespace paramtest
