/*
 * Joins product name, model word and motor suffix in that order, and returns before looking at the
 * motor type when the kind has no word.
 */
#include "app/shell/CaptionText.h"

#include "records/DeviceModels.h"

namespace caption {

std::string ForConnection(int kind, int engineType)
{
    const std::string model(models::TableWord(kind));
    if (model.empty())
        return kProduct;
    std::string text = std::string(kProduct) + " ------ Device: " + model;
    if (engineType == ENGINE_SYNC)
        text += " ----- Engine: Sync";
    else if (engineType == ENGINE_ASYNC)
        text += " ----- Engine: Asynchronous";
    return text;
}

} // namespace caption
