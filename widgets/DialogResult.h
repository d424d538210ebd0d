#pragma once
// The results a modal dialog ends with, as the program's dialogs report them to their callers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
