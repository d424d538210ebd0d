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

} // namespace

std::string PortTargetText(const UiTextTable* texts, const platform::SerialPortTarget& target)
{
    if (target.path.empty())
        return UiText(texts, kUiNoSerialDevice);
    std::string text = target.path;
    if (!target.product.empty())
        text += "\n" + target.product;
    if (target.pinned) {
        text += "\n" + UiText(texts, kUiNamedInSettings);
        if (!leadsToANode(target.path))
            text += "\n" + UiText(texts, kUiNoSuchDevice);
    }
    return text;
}

std::string PortOpenFailureLine(const UiTextTable* texts, const PortOpenFailure& failure)
{
    if (failure.devicePath.empty())
        return failure.portName + ": " + UiText(texts, kUiNoSerialDevice);
    const std::string reason = reasonFor(texts, failure);
    return reason.empty() ? failure.devicePath : failure.devicePath + ": " + reason;
}

std::string PortDeviceLine(const PortOpenFailure& lastOpen) { return lastOpen.portName + ": " + lastOpen.devicePath; }
