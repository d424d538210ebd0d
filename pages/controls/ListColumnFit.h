#pragma once
// How wide a list's columns are made for the texts they may show, so that every one can be read
// whole: each column as wide as its widest text on one line where the list has the room for all
// of them, otherwise as narrow as its texts allow on the two lines the list breaks a text into
// (the rows are then two lines tall). The room left over is shared out in the proportions of the
// list kind's own widths. Widths come from a measuring function of the caller (the font is a
// window matter); a column's width includes the cell's margins on both sides.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pages/logic/ListTextWrap.h"

class ListColumnFit {
public:
    using Measure = ListTextWrap::Measure;
    using ColumnTexts = std::vector<std::vector<std::string>>; // entry c: the texts of column c

    // What each column needs: on one line, and on at most two lines.
    struct Needs {
        std::vector<int> OneLine;
        std::vector<int> TwoLines;
        int OneLineTotal() const;
        int TwoLinesTotal() const;
    };
    struct Layout {
        std::vector<int> Widths;
        int Lines = 1;     // text lines a row has to hold
        bool Fits = false; // every text is drawn whole
    };

    // The narrowest text room in which the list draws `text` whole on at most `lines` lines (1 or
    // 2), as ListTextWrap::WrapCell breaks it; a text of one Latin word (no blank, no character
    // beyond ASCII) stays on one line.
    static int NarrowestRoom(std::string_view text, int lines, const Measure& measure);

    // The needs of columns with these texts and titles (each measured in its own font): the
    // header breaks a title at every blank it needs to, so a title asks for its widest word.
    // `margins` is what a cell keeps free of text, left and right together.
    static Needs ColumnNeeds(const ColumnTexts& texts, std::span<const std::string> titles, int margins,
                             const Measure& measure, const Measure& measureTitle);

    // Widths for columns of these needs in `room` pixels: one line where the room takes every
    // column's one-line need, else two; what is left is shared in the proportions of `preferred`
    // (the list kind's widths). When even two lines do not fit, the two-line needs are narrowed
    // in proportion to the room and Fits is false.
    static Layout Fit(const Needs& needs, std::span<const int> preferred, int room);
};
