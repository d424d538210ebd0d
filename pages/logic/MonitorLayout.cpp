#include "pages/logic/MonitorLayout.h"
#include "records/DeviceModels.h"

namespace {

constexpr int kCellMargin = 4;
// The groups end this far above the page's bottom edge: the page is the client area's own, so
// no frame below it needs room, and the value list keeps the height its longest list needs.
constexpr int kGroupBottomMargin = 4;
// Height the two triangles leave for the floor label's text between them.
constexpr int kLabelTextHeight = 18;

PixelRect Rect(int left, int top, int right, int bottom) { return PixelRect{left, top, right, bottom}; }

} // namespace

FloorGridShape MonitorLayout::ShapeForFloorCount(int floorCount)
{
    if (floorCount >= 49)
        return {14, 4, 5, 5, 5, 0, 25};
    if (floorCount >= 37)
        return {12, 4, 5, 7, 5, 0, 30};
    if (floorCount >= 31)
        return {12, 3, 2, 5, 8, 5, 35};
    if (floorCount >= 21)
        return {10, 3, 4, 8, 8, 6, 35};
    return {10, 2, 4, 8, 8, 6, 45};
}

MonitorLayoutResult MonitorLayout::Layout(const MonitorLayoutInput& in)
{
    MonitorLayoutResult out;
    const int x0 = in.OriginX;
    if (models::UsesExtendedProtocol(in.DeviceKind)) {
        out.LockFireShown = true;
        out.Lock = Rect(x0 + 60, 10, x0 + 135, 35);
        out.Fire = Rect(x0 + 142, 10, x0 + 217, 35);
    } else {
        out.FaultResetPlaced = true;
        out.FaultReset = Rect(x0 + 180, 10, x0 + 280, 35);
    }

    const int left = x0 + 12;
    const int right = left + in.PageWidth / 3 - 50;
    const int bottom = in.PageHeight - kGroupBottomMargin;
    out.ListGroup = Rect(left, 35, right, bottom);
    out.List = Rect(left + 12, 53, right - 12, bottom - 4);
    out.CarGroup = Rect(right + 15, 10, in.PageWidth - 20, bottom / 3);
    out.HallGroup = Rect(right + 15, bottom / 3 + 10, in.PageWidth - 20, bottom);

    if (in.TopFloor == 0)
        return out;

    const int floorCount = in.TopFloor - in.BottomFloor + 1;
    const FloorGridShape shape = ShapeForFloorCount(floorCount);
    out.Shape = shape;
    const int hallRowsForHeight = shape.Rows == 2 ? 3 : shape.Rows;
    const PixelRect& car = out.CarGroup;
    const PixelRect& hall = out.HallGroup;
    const int carCell = car.Width() / shape.Columns;
    const int hallCell = hall.Width() / shape.Columns;
    const int hallCellHeight = (hall.Height() - shape.TopOffset) / hallRowsForHeight;

    for (int k = 0; k < shape.Columns * shape.Rows; ++k) {
        // One cell per floor of the range. (Stopping once bottom + k - 1 reached the floor
        // count would leave the top floors of a range above floor 1 without controls.)
        if (k >= floorCount)
            break;
        const int index = in.BottomFloor + k - 1;
        // A floor the page has no controls or floor-table row for is not laid out.
        if (index < 0 || index >= kFloorButtons || k >= static_cast<int>(in.FloorTable.size()))
            continue;
        const int row = k / shape.Columns;
        const int column = k % shape.Columns;
        const std::string& text = in.FloorTable[static_cast<std::size_t>(k)].FloorText;
        const bool enabled = !(models::HasFortyFloorRows(in.DeviceKind) && index >= kFirstDisabledOn40Floor);

        CarCallCell button;
        button.Index = index;
        button.Text = text;
        const int bx = column * carCell + car.Left + kCellMargin;
        const int by = car.Top + shape.TopOffset + carCell * row - shape.Lift;
        button.Button = Rect(bx, by, bx + carCell - 2 * kCellMargin, by + carCell - 2 * kCellMargin);
        button.Enabled = enabled;
        out.CarCalls.push_back(std::move(button));

        HallCallCell cell;
        cell.LabelIndex = index;
        cell.Text = text;
        const int lx = column * hallCell + hall.Left + kCellMargin;
        const int ly = hall.Top + shape.TopOffset + hallCellHeight * row - shape.Lift;
        cell.Label = Rect(lx, ly, lx + hallCell - 2 * kCellMargin, ly + hallCellHeight - 2 * shape.Lift);
        const int width = cell.Label.Width() - 2 * shape.TriangleInset;
        const int half = (cell.Label.Height() - kLabelTextHeight) / 2;
        const int upBottom = cell.Label.Top + half + kLabelTextHeight;
        const int triangleHeight = width + shape.TriangleExtraHeight;
        const int tl = cell.Label.Left + shape.TriangleInset;
        const int tr = cell.Label.Right - shape.TriangleInset;
        cell.Up = Rect(tl, upBottom - triangleHeight, tr, upBottom);
        cell.Down = Rect(tl, upBottom + shape.TriangleGap, tr, upBottom + shape.TriangleGap + triangleHeight);
        cell.UpIndex = 2 * (in.BottomFloor + k) - 2;
        // Nobody calls down at floor 1 or up at the top floor.
        cell.DownShown = cell.UpIndex + 1 != 1;
        cell.UpShown = cell.UpIndex != 2 * in.TopFloor - 2;
        cell.Enabled = enabled;
        out.HallCalls.push_back(std::move(cell));
    }
    return out;
}
