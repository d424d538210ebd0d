#pragma once
// Helpers of the file-exchange tests: a scratch folder, numbered UI texts, file bytes.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fxtest {

using testsupport::TempFolder;

// UI texts where text n reads "T<n>", so a message shows which text it came from.
std::vector<std::string> numberedTexts(int count = 331);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace fxtest
