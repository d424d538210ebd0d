#pragma once
// The texts of the main window's caption bar.
#include <string>

namespace caption {

inline constexpr const char* kProduct = "VURN V1.11";
inline constexpr const char* k40FloorSuffix = " ----- Nonstandard: 40 floors";

// "VURN V1.11 ------ Device: <model>" and the motor suffix: " ----- Engine: Sync" for motor
// type 2, " ----- Engine: Asynchronous" for 1, nothing for any other value. A kind without a
// model word gives the product name alone.
std::string ForConnection(int kind, int engineType);

} // namespace caption
