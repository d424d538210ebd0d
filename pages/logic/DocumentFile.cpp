#include "pages/logic/DocumentFile.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace documents {

DocumentWrite WriteDocument(const std::string& path, const std::function<bool(std::ostream&)>& write)
{
    // The document is written beside its place and takes that place only when all of it is on
    // disk: a refused content, a failed write or a full disk leave an earlier file as it was.
    // A file that may not be written is not replaced either, as opening it would have failed;
    // what is not a regular file (a device, a pipe) is written in place, as it cannot be replaced.
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (exists && ::access(path.c_str(), W_OK) != 0)
        return DocumentWrite::kNotCreated;
    bool inPlace = exists && !std::filesystem::is_regular_file(path, error);
    std::string target = inPlace ? path : path + "." + std::to_string(::getpid()) + ".part";
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (!file.is_open() && exists && !inPlace) {
        // A folder that takes no new file still lets its writable files be written.
        inPlace = true;
        target = path;
        file.open(target, std::ios::binary | std::ios::trunc);
    }
    if (!file.is_open())
        return DocumentWrite::kNotCreated;
    const bool accepted = write(file);
    // What the stream still buffers reaches the disk only here; a full disk shows at the close.
    const bool streamFailed = file.fail();
    file.close();
    DocumentWrite result = DocumentWrite::kWritten;
    if (streamFailed || file.fail())
        result = DocumentWrite::kNotWritten;
    else if (!accepted)
        result = DocumentWrite::kRefused;
    else if (!inPlace) {
        // The document keeps the permissions an earlier file had.
        if (exists)
            std::filesystem::permissions(target, std::filesystem::status(path, error).permissions(), error);
        std::filesystem::rename(target, path, error);
        if (error)
            result = DocumentWrite::kNotWritten;
    }
    if (result != DocumentWrite::kWritten && !inPlace)
        std::filesystem::remove(target, error);
    return result;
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

bool OpenDocument(const std::string& path, std::ifstream& file)
{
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
