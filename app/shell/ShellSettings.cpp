#include "app/shell/ShellSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include "datastore/ProgramFolder.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialLine.h"

#include <map>
#include <optional>
#include <string>

QString ShellSettings::DefaultPath()
{
    return QString::fromStdString(ProgramFolder()) + QStringLiteral("SoftResoure/Settings.ini");
}

namespace {

// The path last said not to be a regular file: said once while it stays so.
QString g_toldNotRegular;

// Only a regular file is read: opening a FIFO or a device would block the start-up before any
// window shows (or a connect). A missing file is read as empty.
bool readable(const QString& path, const UiTextTable* texts)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (g_toldNotRegular != path)
            platform::showMessage(UiText(texts, kUiSettingsNotRegular) + "\n" + path.toStdString());
        g_toldNotRegular = path;
        return false;
    }
    if (g_toldNotRegular == path)
        g_toldNotRegular.clear();
    return true;
}

// Each of COM1..COM8 opens the device its line names; a port without a line has no pin.
void takePorts(const QSettings& file)
{
    for (int n = 1; n <= platform::kPortNameCount; ++n) {
        const QString port = QStringLiteral("COM%1").arg(n);
        platform::setSerialDevicePath(port.toStdString(),
                                      file.value(QStringLiteral("Ports/") + port).toString().toStdString());
    }
}

void dropPorts()
{
    for (int n = 1; n <= platform::kPortNameCount; ++n)
        platform::setSerialDevicePath("COM" + std::to_string(n), "");
    platform::clearPortsLineNotes();
}

// "COMn" in any letter case for n in 1..8: the port name it means, else nothing.
std::optional<std::string> meantPort(const QString& word)
{
    const QString upper = word.toUpper();
    const std::string name = upper.toStdString();
    return platform::portNameIndex(name) >= 0 ? std::optional<std::string>(name) : std::nullopt;
}

// Every line of a [Ports] section (in any letter case) that the settings reader does not take,
// noted with what is wrong in it: for the port it means, or for no port when it names none.
// The reader takes "COMn=device" (n from 1 to 8, blanks around the "=") in the section "[Ports]"
// letter for letter; of two lines for one port it takes the later.
void notePortsLinesNotTaken(const QString& path)
{
    platform::clearPortsLineNotes();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    bool inPorts = false;
    bool sectionAsTaken = false;
    int lineNumber = 0;
    std::map<std::string, platform::PortsLineNote> taken; // the line each port takes so far
    while (!file.atEnd()) {
        const QString raw = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (raw.isEmpty() || raw.startsWith(u';') || raw.startsWith(u'#'))
            continue;
        if (raw.startsWith(u'[')) {
            const QString section = raw.mid(1, raw.indexOf(u']') - 1).trimmed();
            inPorts = section.compare(QStringLiteral("Ports"), Qt::CaseInsensitive) == 0;
            sectionAsTaken = section == QStringLiteral("Ports");
            continue;
        }
        if (!inPorts)
            continue;
        // The name is the line's leading letters and digits; what follows it, blanks aside,
        // must be the "=".
        qsizetype end = 0;
        while (end < raw.size() && raw[end].unicode() < 0x80 && raw[end].isLetterOrNumber())
            ++end;
        const QString key = raw.left(end);
        const QString rest = raw.mid(end).trimmed();
        platform::PortsLineNote note;
        note.lineNumber = lineNumber;
        note.line = raw.toStdString();
        const std::optional<std::string> port = meantPort(key);
        if (!port)
            note.fault = platform::PortsLineFault::UnknownPort;
        else if (rest.startsWith(u'\uFF1D'))
            note.fault = platform::PortsLineFault::FullWidthEquals;
        else if (!rest.startsWith(u'='))
            note.fault = platform::PortsLineFault::NoEquals;
        else if (key != QString::fromStdString(*port) || !sectionAsTaken)
            note.fault = platform::PortsLineFault::LetterCase;
        if (note.fault != platform::PortsLineFault::None) {
            platform::addPortsLineNote(port.value_or(std::string()), note);
            continue;
        }
        // A later line for the same port is the one taken.
        if (const auto earlier = taken.find(*port); earlier != taken.end()) {
            platform::PortsLineNote replaced = earlier->second;
            replaced.fault = platform::PortsLineFault::Overridden;
            platform::addPortsLineNote(*port, replaced);
        }
        taken[*port] = note;
    }
}

void readPorts(const QString& path, const QSettings& file)
{
    takePorts(file);
    notePortsLinesNotTaken(path);
}

} // namespace

ShellSettings ShellSettings::Load(const QString& path, const UiTextTable* texts)
{
    ShellSettings settings;
    if (!readable(path, texts)) {
        dropPorts();
        return settings;
    }
    QSettings file(path, QSettings::IniFormat);
    readPorts(path, file);
    settings.defaultLoginWord = file.value(QStringLiteral("Login/DefaultWord")).toString();
    return settings;
}

void ShellSettings::LoadPorts(const QString& path, const UiTextTable* texts)
{
    // The defaults, as the message says: no pin of an earlier read stays.
    if (!readable(path, texts)) {
        dropPorts();
        return;
    }
    const QSettings file(path, QSettings::IniFormat);
    readPorts(path, file);
}
