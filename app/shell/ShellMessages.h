#pragma once
// Window messages that only the main window receives.
#include "platform/WindowMessages.h"

namespace shell {

// From the monitor page: show the monitor again (after its own dialogs).
inline constexpr platform::MessageId WM_SHOW_MONITOR = platform::WM_USER + 31;

} // namespace shell
