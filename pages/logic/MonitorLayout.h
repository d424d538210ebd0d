#pragma once
// Where the monitor page puts its command buttons, its group boxes, the value list and the
// two floor grids (car-call buttons; floor labels with their up and down hall triangles),
// for a device kind and a floor range. Pixels of the page's client area.
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"

struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const PixelRect&) const = default;
};

// One row of the grid table chosen by the floor count.
struct FloorGridShape {
    int Columns = 0;
    int Rows = 0;
    int Lift = 0;
    int TriangleInset = 0;
    int TriangleGap = 0;
    int TriangleExtraHeight = 0;
    int TopOffset = 0;
    bool operator==(const FloorGridShape&) const = default;
};

struct CarCallCell {
    int Index = 0;    // button index = floor number - 1
    std::string Text; // caption
    PixelRect Button;
    bool Enabled = true;
};

struct HallCallCell {
    int LabelIndex = 0; // floor number - 1
    std::string Text;
    PixelRect Label;
    int UpIndex = 0; // hall-call button of the up triangle; the down one is UpIndex + 1
    PixelRect Up;
    PixelRect Down;
    bool UpShown = true;
    bool DownShown = true;
    bool Enabled = true;
};

struct MonitorLayoutInput {
    int DeviceKind = DM_NONE;
    int OriginX = 0;
    int PageWidth = 0;
    int PageHeight = 0;
    int BottomFloor = 0;
    int TopFloor = 0;
    std::span<const strFloorRec> FloorTable;
};

struct MonitorLayoutResult {
    bool FaultResetPlaced = false; // kind 3 keeps the template's place
    PixelRect FaultReset;
    bool LockFireShown = false;
    PixelRect Lock;
    PixelRect Fire;
    PixelRect ListGroup;
    PixelRect List;
    PixelRect CarGroup;
    PixelRect HallGroup;
    FloorGridShape Shape; // zero when no grid is laid out
    std::vector<CarCallCell> CarCalls;
    std::vector<HallCallCell> HallCalls;
};

class MonitorLayout {
public:
    static constexpr int kFloorButtons = 56;
    static constexpr int kHallButtons = 112;
    // Floors from this index on (floors above 31) take no calls on the 40-floor kind.
    static constexpr int kFirstDisabledOn40Floor = 31;

    static FloorGridShape ShapeForFloorCount(int floorCount);
    static MonitorLayoutResult Layout(const MonitorLayoutInput& input);
};
