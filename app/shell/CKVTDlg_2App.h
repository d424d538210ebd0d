#pragma once
// The application object: sets up the Qt application, the platform services the core code
// uses (message boxes on the UI thread, the port mapping of the installation's settings) and
// Qt's own texts in the UI language, then runs the main window until it closes.
#include <QString>

class CKVTDlg_2App {
public:
    // Runs the program; the exit code of the process.
    int InitInstance(int& argc, char** argv);

    // Without a display there is no window to show: said once, then the program ends.
    static bool HasDisplay();
};
