#pragma once
// The installation's settings in SoftResoure/Settings.ini next to the program: which device
// each port name opens ([Ports] COM1=/dev/ttyUSB0 ...) and the default word that pre-fills
// the login boxes ([Login] DefaultWord=...).
#include <QString>

#include "records/UiTextCatalogue.h"

struct ShellSettings {
    QString defaultLoginWord;

    // <program folder>SoftResoure/Settings.ini
    static QString DefaultPath();
    // Reads the file (a missing file gives the defaults) and hands the port mapping to the
    // serial line; entries that are not COM1..COM8 are ignored, and a line that meant one of
    // them but is not taken (no "=", another letter case) is noted for its port name. A path
    // that is not a regular file (a FIFO, a folder) is not opened: a message in the given UI
    // texts (none: the built-in English) names it once while it stays so, and the defaults hold.
    static ShellSettings Load(const QString& path = DefaultPath(), const UiTextTable* texts = nullptr);
    // Reads the [Ports] lines again, as the port dialog opens: a line added or changed since
    // names its device from now on, and a port whose line is gone stands for what the PC has.
    // A path that is not a regular file is refused as by Load, and no port keeps a pin.
    static void LoadPorts(const QString& path = DefaultPath(), const UiTextTable* texts = nullptr);
};
