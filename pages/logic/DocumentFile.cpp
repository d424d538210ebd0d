#include "pages/logic/DocumentFile.h"

#include <fstream>

namespace documents {

DocumentWrite WriteDocument(const std::string& path, const std::function<bool(std::ostream&)>& write)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return DocumentWrite::kNotCreated;
    const bool accepted = write(file);
    // What the stream still buffers reaches the disk only here; a full disk shows at the close.
    const bool streamFailed = file.fail();
    file.close();
    if (streamFailed || file.fail())
        return DocumentWrite::kNotWritten;
    return accepted ? DocumentWrite::kWritten : DocumentWrite::kRefused;
}

std::string WriteFailureText(const UiTextTable* texts, const std::string& path, DocumentWrite result)
{
    return FileFailureText(texts, kUiFileNotSaved, true, path,
                           result == DocumentWrite::kNotCreated ? kUiFolderNotWritable : kUiFileWriteFailed);
}

std::string WriteResultText(const UiTextTable* texts, const std::string& path, DocumentWrite result, const char* done,
                            const char* refused)
{
    switch (result) {
    case DocumentWrite::kWritten:
        return done;
    case DocumentWrite::kRefused:
        return refused;
    default:
        return WriteFailureText(texts, path, result);
    }
}

std::string OpenFailureText(const UiTextTable* texts, const std::string& path)
{
    return FileFailureText(texts, kUiFileNotRead, false, path, kUiFileMissingOrUnreadable);
}

} // namespace documents
