#pragma once
// Who may open a device node: the group whose members it lets read and write, which is what a
// user joins to be allowed to open it.
#include <optional>
#include <string>

namespace platform {

// The name of the group that owns the node at `path` (its number where the system has no name
// for it), when the node lets that group read and write it. Nothing when it does not, when the
// group is root's (joining it is no advice to give), or when the node cannot be looked at.
std::optional<std::string> groupGrantingAccess(const std::string& path);

} // namespace platform
