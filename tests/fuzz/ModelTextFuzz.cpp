// libFuzzer target of the data store's splitters of model-table cells: the option texts of an
// "AreaInf" cell (parameter and monitor rows), the status-word cell, and the kind-3 "AreaId"
// cells that name texts of the model's text table. Every splitter runs over the input as one
// cell; none may crash or read past it, and what each gives must hold the properties the
// loaders rely on.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "datastore/AreaInfSplit.h"
#include "datastore/ExtAreaIdSplit.h"
#include "datastore/StatusWordSplit.h"

namespace {

using fuzzsupport::require;

std::size_t count(std::string_view text, char c)
{
    std::size_t n = 0;
    for (const char x : text)
        n += x == c;
    return n;
}

const TextList& modelTexts()
{
    static const TextList texts = [] {
        TextList t;
        for (int i = 1; i <= 40; ++i)
            t.push_back("text " + std::to_string(i));
        return t;
    }();
    return texts;
}

void checkExtSplit(bool ok, const ExtAreaIdSplit& split, std::int64_t badId, const char* which)
{
    if (!ok)
        require(split.Text(badId) == nullptr, which);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view cell(reinterpret_cast<const char*>(data), size);

    const TextList params = AreaInfSplit::ParamItems(cell);
    require(params.size() <= count(cell, '#'), "more parameter options than items");
    for (const std::string& item : params)
        require(item.find_first_of(std::string_view("#\n\0(", 4)) == std::string::npos
                    && item.find(AreaInfSplit::kFullWidthLeftParen) == std::string::npos,
                "a parameter option holds a separator, a NUL, a line feed or a '('");

    const TextList monitor = AreaInfSplit::MonitorItems(cell);
    require(monitor.size() <= count(cell, '#'), "more monitor options than items");
    for (const std::string& item : monitor) {
        require(item.find_first_of(std::string_view("#\0", 2)) == std::string::npos,
                "a monitor option holds a separator or a NUL");
        const std::string label = AreaInfSplit::ItemLabel(item);
        const std::string rest = AreaInfSplit::ItemWithoutLabel(item);
        require(label.empty() ? rest == item : label + rest == item, "label and text do not make up the item");
    }

    strStatusWordText status;
    StatusWordSplit::AppendTo(cell, status);
    require(status.RowNames.size() <= 8, "more than eight status-word row names");

    const ExtAreaIdSplit split(modelTexts());
    TextList out;
    std::int64_t badId = 0;
    checkExtSplit(split.ValueTextItems(cell, out, badId), split, badId,
                  "a value-text refusal names a text that exists");
    out.clear();
    checkExtSplit(split.TitleList(cell, out, badId), split, badId, "a title-list refusal names a text that exists");
    out.clear();
    checkExtSplit(split.NumberItems(cell, out, badId), split, badId, "a number-list refusal names a text that exists");
    (void)ExtAreaIdSplit::PairItems(cell);
    (void)ExtAreaIdSplit::LeadingNumber(cell);
    return 0;
}
