#pragma once
// Saving a file the user picked, as a careful editor of documents does. The bytes are complete
// before the disk is touched, and a save that fails leaves the earlier content whole.
//
// - A symbolic link stays a link: the file it points to (through every link of the chain) is
//   the one saved.
// - A file of our own with a single name, whose folder takes a new file, is replaced in one
//   step: the bytes go to a hidden file beside it, flushed, which keeps the earlier file's mode
//   and group and then takes its name.
// - Every other existing file (a second hard link, another owner's file this user may write,
//   a file in a shared sticky folder, a folder that takes no new file) is written in place, so
//   every name of it, its owner, group and mode stay. Room for the new bytes is reserved first;
//   should a write fail all the same, the earlier bytes are written back.
// - A file this user may not write is not replaced, whoever owns its folder.
// - A device or a pipe is written in place as it is.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class FileSaveError {
    None,
    FileNotWritable,   // the file exists and this user may not write it
    FolderNotWritable, // its folder does not exist, or takes no new file
    DiskFull,          // no room left on the disk, or the user's quota is used up
    WriteFailed,       // any other failure of the system while writing
};

struct FileSaveResult {
    FileSaveError error = FileSaveError::None;
    int systemError = 0; // errno of the failing call
    std::string detail;  // the failing step, its path and the system's reason

    bool ok() const { return error == FileSaveError::None; }
};

FileSaveResult saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The system's own words for an errno ("No space left on device"); empty for 0, no failure of
// the system beneath.
std::string systemReason(int systemError);

} // namespace platform
