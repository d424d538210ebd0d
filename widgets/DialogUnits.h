#pragma once
// Dialog layouts are given in dialog units of the dialog's font; this turns them into pixels
// (a horizontal unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height).
#include <QRect>

struct DialogUnits {
    int baseX; // average character width in pixels
    int baseY; // character height in pixels

    int x(int units) const { return (units * baseX + 2) / 4; }
    int y(int units) const { return (units * baseY + 4) / 8; }
    QRect rect(int left, int top, int width, int height) const { return {x(left), y(top), x(width), y(height)}; }
    QSize size(int width, int height) const { return {x(width), y(height)}; }
};

// "MS Shell Dlg" 8 at 96 dots per inch.
inline constexpr DialogUnits kShellDlg8Units{6, 13};
// "Microsoft Sans Serif" 12 at 96 dots per inch.
inline constexpr DialogUnits kSansSerif12Units{7, 18};
