#pragma once
// Helpers of the file-exchange tests: a scratch folder, numbered UI texts, file bytes.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/Records.h"

#include "tests/support/TempFolder.h"

namespace fxtest {

using testsupport::TempFolder;

// UI texts where text n reads "T<n>", so a message shows which text it came from.
std::vector<std::string> numberedTexts(int count = 331);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// The values of `table` after `read` filled a copy of it whose values were all -1 (never read);
// nothing when the read refused it.
std::optional<std::vector<int>> valuesReadInto(std::vector<strParamRec> table,
                                               const std::function<bool(std::vector<strParamRec>&)>& read);

} // namespace fxtest
