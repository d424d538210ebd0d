#pragma once
// How a number cell reads as text everywhere in the program: like printf's "%.15g",
// whatever the process locale is.
#include <string>

namespace platform {

std::string formatCellNumber(double value);

} // namespace platform
