#include "app/shell/CaptionText.h"

#include "datastore/CDBOper.h"
#include "records/Enums.h"

namespace caption {

std::string ForConnection(int kind, int engineType)
{
    const std::string model = CDBOper::ModelWord(kind == DM_ZUNT0612_40FLOOR ? DM_ZUNT0612 : kind);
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
