/*
 * Composes proposed file names from a model word, a fixed middle part and a local time. The caller
 * supplies the time, usually from LocalNow, and an unknown kind gives an empty name.
 */
#include "pages/logic/DocumentNames.h"

#include "records/DeviceModels.h"

namespace documents {

std::string DatePart(const std::tm& local)
{
    // tm counts years from 1900 and months from 0, so tm_year 127 and tm_mon 1 give 2027-2.
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-"
           + std::to_string(local.tm_mday) + "--" + std::to_string(local.tm_hour) + "-" + std::to_string(local.tm_min);
}

std::string ParamFileName(int deviceKind, const std::tm& local)
{
    if (!models::IsKnown(deviceKind))
        return {};
    return std::string(models::NameWord(deviceKind)) + "-ParamDate-" + DatePart(local);
}

std::string WaveFileName(int deviceKind, const std::tm& local)
{
    if (!models::IsKnown(deviceKind))
        return {};
    return std::string(models::WaveWord(deviceKind)) + "-WaveData-" + DatePart(local);
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace documents
