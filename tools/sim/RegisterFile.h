#pragma once
// The simulator's register file: one register per line, "0xADDR VALUE" (address and value in
// hexadecimal with 0x or in decimal), '#' starts a comment, blank lines are skipped.
#include "RegisterMap.h"

#include <istream>
#include <string>

namespace zuntsim {

class RegisterFile {
public:
    // Parses the whole text; on any bad line returns false with a message naming the line and
    // leaves values untouched.
    static bool parse(std::istream& text, RegisterMap::Values& values, std::string& error);
    static bool load(const std::string& path, RegisterMap::Values& values, std::string& error);
};

} // namespace zuntsim
