/*
 * Builds the item table from two seed tables. Parameter rows become items in row order, so a row's
 * index is the position that the layout's fixed numbers refer to. ExtendedDevice uses several of
 * those positions without a bounds check, which is why the table size is checked here. Everything
 * is gathered in a local model and moved out only at the end, so a failed load leaves the caller's
 * model as it was.
 */
#include "ExtendedModel.h"

#include "TsvTable.h"

#include <cmath>

namespace zuntsim {

namespace {

// 50.0 with two decimals becomes 5000. Rounding matters: 0.29 * 100 comes out just below 29 in
// floating point and would be cut to 28.
long raw(double shown, double decimals) { return std::lround(shown * std::pow(10.0, decimals)); }

// The kinds of the rows that are monitor items.
constexpr int kFirstMonitorKind = 15;
constexpr int kLastMonitorKind = 17;

} // namespace

bool ExtendedModel::load(const std::string& modelDir, std::uint16_t identifyingValue, ExtendedModel& model,
                         std::string& error)
{
    TsvTable params, sys;
    if (!params.load(modelDir + "/ZUNT0920_Param.tsv", error) || !sys.load(modelDir + "/ZUNT0920_Sys.tsv", error))
        return false;

    ExtendedModel loaded;
    for (std::size_t row = 0; row < params.rowCount(); ++row) {
        const auto id = params.number(row, "Id");
        const auto factory = params.number(row, "ValueV");
        const auto decimals = params.number(row, "MinUnit");
        const auto low = params.number(row, "MinV");
        const auto high = params.number(row, "MaxV");
        if (!id || *id < 0 || *id > 0xFFFF || !factory || !decimals || !low || !high) {
            error = "ZUNT0920_Param row " + std::to_string(row + 1) + ": bad identifier or value";
            return false;
        }
        ExtendedItem item;
        item.id = static_cast<std::uint16_t>(*id);
        // A negative factory value is kept as two's complement, -5 as 0xFFFB, the form in which
        // write reads it back.
        item.value = static_cast<std::uint16_t>(raw(*factory, *decimals) & 0xFFFF);
        item.minRaw = raw(*low, *decimals);
        item.maxRaw = raw(*high, *decimals);
        // A row without an operate mode counts as read-only, so writes to it are refused.
        item.operate = static_cast<int>(params.number(row, "Operate").value_or(2));
        item.kind = static_cast<int>(params.number(row, "Kind").value_or(0));
        // An identifier must lead to a single position, so a repeated one fails the load.
        if (loaded.positionOfId.contains(item.id)) {
            error = "ZUNT0920_Param row " + std::to_string(row + 1) + ": identifier " + std::to_string(item.id)
                    + " given twice";
            return false;
        }
        loaded.positionOfId[item.id] = loaded.items.size();
        loaded.items.push_back(item);
        if (item.kind >= kFirstMonitorKind && item.kind <= kLastMonitorKind)
            loaded.monitorItemIds.push_back(item.id);
    }

    ExtendedLayout& layout = loaded.layout;
    layout.statusCount = sys.rowCount();
    // Up to 56 floors have 55 heights of two positions each, so the last is 60 + 110 - 1 = 169.
    // The bottom floor's position, 212, is higher, so at least 213 items are needed.
    const std::size_t lastPosition = layout.firstFloorHeight + 2 * 55 - 1;
    if (loaded.items.size() <= std::max(layout.bottomFloor, lastPosition) || layout.statusCount < 2
        || layout.statusCount > 11) {
        error = "ZUNT0920 tables lack the rows read by position";
        return false;
    }
    // These are the nine identifiers 426 to 434, the block in which the device publishes its
    // moving values.
    for (std::uint16_t id = layout.firstMonitorId; id < layout.firstMonitorId + 9; ++id) {
        if (!loaded.positionOfId.contains(id)) {
            error = "ZUNT0920_Param lacks the monitor identifier " + std::to_string(id);
            return false;
        }
    }
    const auto identifying = loaded.positionOfId.find(layout.identifyingId);
    if (identifying == loaded.positionOfId.end()) {
        error = "ZUNT0920_Param lacks the identifying identifier 25";
        return false;
    }
    // Replaces the factory value from the table, with no check against the item's range.
    loaded.items[identifying->second].value = identifyingValue;
    model = std::move(loaded);
    return true;
}

} // namespace zuntsim
