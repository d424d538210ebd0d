#pragma once
// How the list control breaks a cell text or a header title that is wider than its room,
// and where the text starts vertically. Widths come from a measuring function of the caller
// (the font is a window matter); positions count characters, not bytes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct WrappedText {
    std::string Text;  // with '\n' where it is broken
    int TopOffset = 0; // pixels below the top of the text room
};

class ListTextWrap {
public:
    using Measure = std::function<int(std::string_view utf8)>; // width on one line, pixels

    // Longest cell text drawn, in characters.
    static constexpr int kMaxCellChars = 511;

    // A cell text that does not fit is broken once at the last blank whose text before it
    // fits, or, when it has no blank at all, after its middle character. A text that fits
    // is centred on the line height; one that did not fit starts at the top.
    static WrappedText WrapCell(std::string_view text, int roomWidth, int cellHeight, int lineHeight,
                                const Measure& measure);
    // Where the lines of a cell text (as WrapCell left it) go in a cell of that height: the first
    // baseline below the top of the text room, the distance between baselines and how many
    // lines are drawn. Lines that do not fit at the font's own line height move closer, as far
    // as the ink of one line stays a pixel clear of the next; where even that does not fit,
    // only the first line is drawn, centred as a text that fits (the caller ends it in an
    // ellipsis).
    struct LineInk {
        int Above = 0; // pixels of the line's glyphs above its baseline
        int Below = 0; // and below it
    };
    struct LinePlaces {
        int FirstBaseline = 0;
        int Pitch = 0;
        int Lines = 0;
    };
    static LinePlaces PlaceLines(const std::vector<LineInk>& ink, int topOffset, int cellHeight, int ascent,
                                 int fontLineHeight, int lineHeight);

    // A header title that does not fit has its blanks turned into line feeds from the front
    // until the part before the last one fits; it then starts 1 pixel below the top, and is
    // centred on the line height otherwise.
    static WrappedText WrapHeader(std::string_view title, int roomWidth, int itemHeight, int lineHeight,
                                  const Measure& measure);
};
