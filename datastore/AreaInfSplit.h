#pragma once
// Cuts the option texts of the register-protocol models (ZUNT0408, ZUNT0612) out of one
// "AreaInf" cell. Items end at '#'; text after the last '#' is no item. The model loader and
// the language overlay both use these, so a Chinese and a translated cell split alike.
#include <string>
#include <string_view>

#include "records/Records.h"

class AreaInfSplit {
public:
    // Parameter and 40-floor rows: NULs and line feeds go, the full-width colon becomes ':',
    // and each item is cut before its first '(' (a full-width one counts as well).
    static TextList ParamItems(std::string_view text);
    // Monitor rows: NULs go, the full-width colon becomes ':', items stay whole.
    static TextList MonitorItems(std::string_view text);

    // Text helpers shared with the other splits of the model tables.
    static void RemoveAll(std::string& text, char c);
    static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
    // The '#'-terminated items of text, in order; the tail after the last '#' is dropped.
    static TextList HashItems(std::string_view text);
    // An item without its label: the text after its first ':' (an item without ':' whole).
    static std::string ItemWithoutLabel(std::string_view item);
    // An item's label: the text up to and with its first ':' (empty when it has none).
    static std::string ItemLabel(std::string_view item);

    static constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";     // U+FF1A
    static constexpr std::string_view kFullWidthLeftParen = "\xEF\xBC\x88"; // U+FF08
};
