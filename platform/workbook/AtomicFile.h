#pragma once
// Replaces a file in one step: the bytes go to a temporary file beside it
// ("<path>.tmp-XXXXXX"), which takes the file's name only once it is complete and flushed.
// On any failure the temporary file is removed and an existing file stays as it was.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AtomicFileResult {
    enum class Error { None, CannotCreate, WriteFailed, RenameFailed };

    Error error = Error::None;
    std::string detail; // the system's reason, with the path

    bool ok() const { return error == Error::None; }
};

AtomicFileResult writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace platform
