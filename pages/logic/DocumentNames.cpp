#include "pages/logic/DocumentNames.h"

#include "records/Enums.h"

namespace documents {

std::string DatePart(const std::tm& local)
{
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-"
           + std::to_string(local.tm_mday) + "--" + std::to_string(local.tm_hour) + "-" + std::to_string(local.tm_min);
}

std::string ParamFileName(int deviceKind, const std::tm& local)
{
    const char* prefix = nullptr;
    switch (deviceKind) {
    case DM_ZUNT0408:
        prefix = "ZUNT0408-ParamDate-";
        break;
    case DM_ZUNT0612:
        prefix = "ZUNT0612-ParamDate-";
        break;
    case DM_ZUNT0920:
        prefix = "ZUNT0920-ParamDate-";
        break;
    case DM_ZUNT0612_40FLOOR:
        prefix = "ZUNT0612(40Floor)-ParamDate-";
        break;
    default:
        return {};
    }
    return prefix + DatePart(local);
}

std::string WaveFileName(int deviceKind, const std::tm& local)
{
    const char* prefix = nullptr;
    switch (deviceKind) {
    case DM_ZUNT0408:
        prefix = "ZUNT0408-WaveData-";
        break;
    case DM_ZUNT0612:
    case DM_ZUNT0612_40FLOOR:
        prefix = "ZUNT0612-WaveData-";
        break;
    case DM_ZUNT0920:
        prefix = "ZUNT0920-WaveData-";
        break;
    default:
        return {};
    }
    return prefix + DatePart(local);
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace documents
