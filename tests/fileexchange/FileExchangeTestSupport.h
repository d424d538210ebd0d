#pragma once
// Helpers of the file-exchange tests: a scratch folder, numbered UI texts, file bytes.
#include <filesystem>
#include <string>
#include <vector>

namespace fxtest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// UI texts where text n reads "T<n>", so a message shows which text it came from.
std::vector<std::string> numberedTexts(int count = 331);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace fxtest
