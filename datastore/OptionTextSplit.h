#pragma once
// Cutting the '#'-terminated option cells of the model tables into their items.
#include <string>
#include <vector>

// A parameter's option cell as one text per value: NULs and line feeds removed, full-width
// colons made ':', items end at '#' (the tail after the last '#' is dropped), each item has
// full-width '(' made '(' and is cut before its first '('.
std::vector<std::string> SplitParamOptionText(const std::string& text);

// The '#'-terminated pieces of a cell, whole; the tail after the last '#' is dropped.
std::vector<std::string> HashTerminatedItems(const std::string& text);
// A piece without its label: the text after its first ':' (a piece without ':' whole).
std::string ItemWithoutLabel(const std::string& piece);
// A piece's label: the text up to and with its first ':' (empty when it has none).
std::string ItemLabel(const std::string& piece);
