#pragma once
// The keys the program's windows take away from their default handling, so that no key ends a
// window or presses a button behind the user's back: Esc and Space everywhere, Enter (Return or
// the keypad's Enter) as well where the window asks for it (the main window, the tab pages, the
// login dialog, the device-password and recording-mode dialogs).

enum class EnterKey { Passes, Swallowed };

// `key` is a Qt::Key.
bool IsSwallowedKey(int key, EnterKey enterKey);
