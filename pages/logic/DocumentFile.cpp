/*
 * Saves and opens user documents and words the messages for failures. WriteDocument builds the
 * whole content in memory before it touches the disk, and its result feeds WriteResultText, which
 * picks the page's own text or the failure text.
 */
#include "pages/logic/DocumentFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace documents {

DocumentWrite WriteDocument(const std::string& path, const std::function<bool(std::ostream&)>& write)
{
    std::ostringstream document(std::ios::binary);
    // A stream in memory fails only where the writer made it fail: its content is not whole.
    if (!write(document) || document.fail())
        return DocumentWrite::kRefused;
    const std::string text = std::move(document).str();
    platform::FileSaveResult saved = platform::saveFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    if (!saved.ok())
        return {DocumentWrite::kNotSaved, std::move(saved)};
    return DocumentWrite::kWritten;
}

UiTextId SaveFailureReason(platform::FileSaveError error)
{
    switch (error) {
    case platform::FileSaveError::FileNotWritable:
        return kUiFileNotWritable;
    case platform::FileSaveError::FolderNotWritable:
        return kUiFolderNotWritable;
    case platform::FileSaveError::DiskFull:
        return kUiDiskFull;
    // Any error without a text of its own falls back to the general write failure.
    default:
        return kUiFileWriteFailed;
    }
}

std::string WriteFailureText(const UiTextTable* texts, const std::string& path, const DocumentWrite& result)
{
    return FileFailureText(texts, kUiFileNotSaved, true, path, SaveFailureReason(result.save.error),
                           platform::systemReason(result.save.systemError));
}

std::string WriteResultText(const UiTextTable* texts, const std::string& path, const DocumentWrite& result,
                            const char* done, const char* refused)
{
    switch (result.outcome) {
    case DocumentWrite::kWritten:
        return done;
    case DocumentWrite::kRefused:
        return refused;
    // Only kNotSaved gets here, the one outcome whose save result carries an error to explain.
    default:
        return WriteFailureText(texts, path, result);
    }
}

bool OpenDocument(const std::string& path, std::ifstream& file)
{
    // The overload with an error code does not throw; a path that cannot be examined goes on to
    // open, which then decides.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    file.open(path, std::ios::binary);
    return file.is_open();
}

std::string OpenFailureText(const UiTextTable* texts, const std::string& path)
{
    return FileFailureText(texts, kUiFileNotRead, false, path, kUiFileMissingOrUnreadable);
}

} // namespace documents
