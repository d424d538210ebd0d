#pragma once
// Colours of the list control and the colour marks of value cells. A colour is stored as the
// controller tool has always stored it: red in the low byte, then green, then blue.
#include <cstdint>

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int red, int green, int blue)
{
    return static_cast<ColorRef>(red & 0xFF) | (static_cast<ColorRef>(green & 0xFF) << 8)
           | (static_cast<ColorRef>(blue & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// The marks a value cell can carry: equal to the factory setting, differing from it, and
// differing from the value last taken from the device.
constexpr ColorRef kMarkBlack = Rgb(0, 0, 0);
constexpr ColorRef kMarkBlue = Rgb(0, 0, 255);
constexpr ColorRef kMarkRed = Rgb(255, 0, 0);

// One colour mark of the list: a cell (row, column) or, with row -1, a whole column.
struct strColor {
    int Row = -1;
    int Column = 0;
    ColorRef Color = kMarkBlack;
};
