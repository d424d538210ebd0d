/*
 * Builds a cell of either kind by setting only the member that kind uses; the other keeps its
 * default, so asText has to choose by kind.
 */
#include "platform/workbook/Cell.h"

#include "platform/workbook/CellNumberText.h"

namespace platform {

Cell Cell::makeText(std::string value, CellStyle style)
{
    Cell cell;
    cell.kind = Kind::Text;
    cell.text = std::move(value);
    cell.style = style;
    return cell;
}

Cell Cell::makeNumber(double value, CellStyle style)
{
    Cell cell;
    cell.kind = Kind::Number;
    cell.number = value;
    cell.style = style;
    return cell;
}

std::string Cell::asText() const { return kind == Kind::Text ? text : formatCellNumber(number); }

} // namespace platform
