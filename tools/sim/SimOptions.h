#pragma once
// The command line of the zuntsim program.
#include "SimController.h"

#include <string>
#include <vector>

namespace zuntsim {

struct SimOptions {
    SimConfig config;
    bool showHelp = false;

    // Parses the arguments after the program name; false with a message on a bad one.
    // A register file named with --registers is read here.
    static bool parse(const std::vector<std::string>& arguments, SimOptions& options, std::string& error);
    static const char* usage();
};

} // namespace zuntsim
