#pragma once
// Writing a document the pages save: a file that reports written only when all of it is on disk.
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/FileSave.h"
#include "records/UiTextCatalogue.h"

namespace documents {

// What became of a document the page saves.
struct DocumentWrite {
    enum Outcome {
        kWritten,
        kNotSaved, // the file could not be written; `save` says why, the earlier file stays whole
        kRefused,  // the writer refused the content; nothing on disk changed
    };
    DocumentWrite(Outcome outcome = kWritten, platform::FileSaveResult save = {})
        : outcome(outcome), save(std::move(save))
    {
    }
    bool operator==(Outcome other) const { return outcome == other; }

    Outcome outcome;
    platform::FileSaveResult save;
};

// Runs write on the document held in memory, which is saved at `path` only once the writer
// accepted all of it, as every file the user picks is saved (platform/FileSave.h): links,
// other names, owner, group and mode stay; a failure leaves an earlier file whole.
DocumentWrite WriteDocument(const std::string& path, const std::function<bool(std::ostream&)>& write);

// The box of a document that could not be saved: it names the file and the true cause, with
// the system's reason, in the session's language.
UiTextId SaveFailureReason(platform::FileSaveError error);
std::string WriteFailureText(const UiTextTable* texts, const std::string& path, const DocumentWrite& result);
// What a page says after saving a document: its own `done` text, its own `refused` text when
// the writer refused the content, or the failure box.
std::string WriteResultText(const UiTextTable* texts, const std::string& path, const DocumentWrite& result,
                            const char* done, const char* refused);
// Opens a document the user picked for reading. False when there is no such file, it may not
// be read, or it is a folder (which would read as an empty file).
bool OpenDocument(const std::string& path, std::ifstream& file);
// The box of a document the user picked that cannot be opened for reading.
std::string OpenFailureText(const UiTextTable* texts, const std::string& path);

} // namespace documents
