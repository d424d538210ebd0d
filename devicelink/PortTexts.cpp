#include "PortTexts.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/DeviceGroup.h"

namespace {

bool leadsToANode(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string reasonFor(const UiTextTable* texts, const PortOpenFailure& failure)
{
    switch (failure.error) {
    case platform::SerialError::NotFound:
        return UiText(texts, kUiNoSuchDevice);
    case platform::SerialError::Busy:
        return UiText(texts, kUiDeviceInUse);
    case platform::SerialError::NoPermission: {
        std::string reason = UiText(texts, kUiNoPermission);
        if (const std::optional<std::string> group = platform::groupGrantingAccess(failure.devicePath))
            reason += UiText(texts, kUiJoinDeviceGroup) + " sudo usermod -aG " + *group + " $USER"
                      + UiText(texts, kUiThenLogInAgain);
        return reason;
    }
    default:
        return failure.osError != 0 ? std::system_category().message(failure.osError) : std::string();
    }
}

// The settings line meant for this port that was not taken, and why; empty when there is none.
std::string settingsNoteText(const UiTextTable* texts, const platform::PortsLineNote& note)
{
    if (note.fault == platform::PortsLineFault::None)
        return {};
    const UiTextId why =
        note.fault == platform::PortsLineFault::NoEquals ? kUiPortsLineWithoutEquals : kUiPortsLineLetterCase;
    return UiText(texts, kUiPortsLineNotTaken) + " (" + UiText(texts, kUiLineWord) + " "
           + std::to_string(note.lineNumber) + "): " + note.line + "\n" + UiText(texts, why);
}

std::string withNote(std::string text, const std::string& note) { return note.empty() ? text : text + "\n" + note; }

} // namespace

std::string PortTargetText(const UiTextTable* texts, const platform::SerialPortTarget& target)
{
    const std::string note = settingsNoteText(texts, target.settingsNote);
    if (target.path.empty())
        return withNote(UiText(texts, kUiNoSerialDevice), note);
    std::string text = target.path;
    if (!target.product.empty())
        text += "\n" + target.product;
    if (target.pinned) {
        text += "\n" + UiText(texts, kUiNamedInSettings);
        if (!leadsToANode(target.path))
            text += "\n" + UiText(texts, kUiNoSuchDevice);
    }
    return withNote(text, note);
}

std::string PortOpenFailureLine(const UiTextTable* texts, const PortOpenFailure& failure)
{
    if (failure.devicePath.empty())
        return withNote(failure.portName + ": " + UiText(texts, kUiNoSerialDevice),
                        settingsNoteText(texts, platform::serialPortTarget(failure.portName).settingsNote));
    const std::string reason = reasonFor(texts, failure);
    return reason.empty() ? failure.devicePath : failure.devicePath + ": " + reason;
}

std::string PortDeviceLine(const PortOpenFailure& lastOpen) { return lastOpen.portName + ": " + lastOpen.devicePath; }
