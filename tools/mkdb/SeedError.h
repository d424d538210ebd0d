#pragma once
// A reason the seed database cannot be built; the message names the file and, where it
// applies, the line.
#include <stdexcept>
#include <string>

class SeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
