#pragma once
// Writing a document the pages save: a file that reports written only when all of it is on disk.
#include <functional>
#include <ostream>
#include <string>

namespace documents {

// Creates the file at `path` anew (an existing one is emptied) and runs write on it. True only
// when the file opened, write returned true and the file closed without a failure; write is
// not run when the file cannot be opened.
bool WriteDocument(const std::string& path, const std::function<bool(std::ostream&)>& write);

} // namespace documents
