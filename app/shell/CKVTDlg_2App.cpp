/*
 * Starts the program: checks for a display, builds the Qt application, then the texts, message
 * boxes and settings, and runs the main window on top of them. They are locals of one function,
 * destroyed in reverse order, so the window goes before the services it uses.
 */
#include "app/shell/CKVTDlg_2App.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/shell/ApplicationSetUp.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/QtTranslationLoader.h"
#include "app/shell/ShellSettings.h"
#include "platform/qt/QtMessageBoxService.h"

bool CKVTDlg_2App::HasDisplay()
{
    // A platform named here, such as offscreen, counts as a display even without X11 or Wayland.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0')
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int CKVTDlg_2App::InitInstance(int& argc, char** argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "vurn: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); nothing to show.\n");
        return 1;
    }
    QApplication application(argc, argv);
    SetUpApplication();
    // Before anything can show a box: Qt's own texts in the start-up language.
    QtTranslationLoader qtTexts;

    platform::qt::QtMessageBoxService messageBoxes;
    const ShellSettings settings = ShellSettings::Load();

    CKVTDlg_2Dlg::Environment environment;
    environment.defaultLoginWord = settings.defaultLoginWord;
    environment.settingsPath = ShellSettings::DefaultPath();
    environment.qtTexts = &qtTexts;
    CKVTDlg_2Dlg mainWindow(environment);
    mainWindow.DoModal();
    return 0;
}
