/*
 * Builds the texts the user reads about a port. PortTargetText describes what a name resolves to,
 * while PortOpenFailureLine and PortDeviceLine work from the record an open attempt left behind.
 * In the first two an empty device path selects the "no serial device" text, and a failure line
 * carries settings notes only in that case.
 */
#include "PortTexts.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/DeviceGroup.h"

namespace {

bool leadsToANode(const std::string& path)
{
    // The error_code overload does not throw; a path that cannot be examined counts as leading
    // nowhere.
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
        // Without a group that grants access, the reason stays at the bare permission text, as
        // there is no command to suggest.
        if (const std::optional<std::string> group = platform::groupGrantingAccess(failure.devicePath))
            reason += UiText(texts, kUiJoinDeviceGroup) + " sudo usermod -aG " + *group + " $USER"
                      + UiText(texts, kUiThenLogInAgain);
        return reason;
    }
    // With no system error number the reason is empty, and PortOpenFailureLine then gives the
    // device path alone, without a colon.
    default:
        return failure.osError != 0 ? std::system_category().message(failure.osError) : std::string();
    }
}

UiTextId whyNotTaken(platform::PortsLineFault fault)
{
    switch (fault) {
    case platform::PortsLineFault::NoEquals:
        return kUiPortsLineWithoutEquals;
    case platform::PortsLineFault::FullWidthEquals:
        return kUiPortsLineFullWidthEquals;
    case platform::PortsLineFault::UnknownPort:
        return kUiPortsLineNoSuchPort;
    case platform::PortsLineFault::Overridden:
        return kUiPortsLineOverridden;
    // Takes the remaining faults as a letter-case mismatch; None never gets here because
    // settingsNoteText skips it first.
    default:
        return kUiPortsLineLetterCase;
    }
}

// The settings lines meant for this port, or for none, that were not taken, and why each;
// empty when there are none.
std::string settingsNoteText(const UiTextTable* texts, const std::vector<platform::PortsLineNote>& notes)
{
    std::string text;
    for (const platform::PortsLineNote& note : notes) {
        if (note.fault == platform::PortsLineFault::None)
            continue;
        const UiTextId lead =
            note.fault == platform::PortsLineFault::UnknownPort ? kUiPortsLineOfNoPort : kUiPortsLineNotTaken;
        // Each note takes two lines: the lead with the line number and the quoted settings line,
        // then the reason. The newline goes in front of every note but the first, so the text
        // neither starts nor ends with one.
        text += (text.empty() ? "" : "\n") + UiText(texts, lead) + " (" + UiText(texts, kUiLineWord) + " "
                + std::to_string(note.lineNumber) + "): " + note.line + "\n" + UiText(texts, whyNotTaken(note.fault));
    }
    return text;
}

std::string withNote(std::string text, const std::string& note) { return note.empty() ? text : text + "\n" + note; }

} // namespace

std::string PortTargetText(const UiTextTable* texts, const platform::SerialPortTarget& target)
{
    const std::string note = settingsNoteText(texts, target.settingsNotes);
    if (target.path.empty())
        return withNote(UiText(texts, kUiNoSerialDevice), note);
    std::string text = target.path;
    if (!target.product.empty())
        text += "\n" + target.product;
    if (target.pinned) {
        text += "\n" + UiText(texts, kUiNamedInSettings);
        // Checked for pinned paths only, as the settings can name a device that is not present.
        if (!leadsToANode(target.path))
            text += "\n" + UiText(texts, kUiNoSuchDevice);
    }
    return withNote(text, note);
}

std::string PortOpenFailureLine(const UiTextTable* texts, const PortOpenFailure& failure)
{
    // The failure record holds no settings notes, so the port name is resolved again here to get
    // them.
    if (failure.devicePath.empty())
        return withNote(failure.portName + ": " + UiText(texts, kUiNoSerialDevice),
                        settingsNoteText(texts, platform::serialPortTarget(failure.portName).settingsNotes));
    const std::string reason = reasonFor(texts, failure);
    return reason.empty() ? failure.devicePath : failure.devicePath + ": " + reason;
}

std::string PortDeviceLine(const PortOpenFailure& lastOpen) { return lastOpen.portName + ": " + lastOpen.devicePath; }
