#pragma once
// Writing a document the pages save: a file that reports written only when all of it is on disk.
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "records/UiTextCatalogue.h"

namespace documents {

enum class DocumentWrite {
    kWritten,
    kNotCreated, // the file could not be opened for writing: no such folder, or no permission
    kNotWritten, // the bytes did not all reach the file (a full disk shows at the close)
    kRefused,    // the writer refused the content
};

// Runs write on a new file beside `path`, which replaces the file at `path` once all of it is
// written. Written only when the file opened, write returned true, the file closed without a
// failure and took its place; otherwise nothing at `path` changes. Write is not run when the
// file cannot be opened, nor for an existing file that may not be written.
DocumentWrite WriteDocument(const std::string& path, const std::function<bool(std::ostream&)>& write);

// The box of a document that could not be opened or written (kNotCreated, kNotWritten): it
// names the file and why, in the session's language.
std::string WriteFailureText(const UiTextTable* texts, const std::string& path, DocumentWrite result);
// What a page says after saving a document: its own `done` text, its own `refused` text when
// the writer refused the content, or the failure box.
std::string WriteResultText(const UiTextTable* texts, const std::string& path, DocumentWrite result, const char* done,
                            const char* refused);
// Opens a document the user picked for reading. False when there is no such file, it may not
// be read, or it is a folder (which would read as an empty file).
bool OpenDocument(const std::string& path, std::ifstream& file);
// The box of a document the user picked that cannot be opened for reading.
std::string OpenFailureText(const UiTextTable* texts, const std::string& path);

} // namespace documents
