#pragma once
// Hands a saved file to the desktop's program for its type (xdg-open), without waiting for it.
#include <string>

// True when a desktop session and xdg-open are there and xdg-open was started with the path;
// false otherwise, so that the caller can tell the user where the file is.
bool OpenWithDesktopProgram(const std::string& path);
