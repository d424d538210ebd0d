#pragma once
// The keys the program's windows take away from their default handling, so that no key ends a
// window or presses a button behind the user's back: Esc and Space everywhere (but Space in edits
// of free text, the record chooser's name and comment), Enter (Return or the keypad's Enter) as
// well where asked (the main window, the tab pages, login, device-password and recording mode).

enum class EnterKey { Passes, Swallowed };

// `key` is a Qt::Key.
bool IsSwallowedKey(int key, EnterKey enterKey);
