#pragma once
// What the program sets on its application object before any window exists. The Qt tests' main
// runs the same, so that a test sees the program's title in its boxes and its number format.

// Call after the QApplication is made.
void SetUpApplication();
