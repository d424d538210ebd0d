#pragma once
// The program's window messages: all WM_USER-based, as the message ids of the Windows
// platform they stand in for, so values stored or logged by either side agree.
#include <cstdint>

namespace platform {

using MessageId = std::uint32_t;

inline constexpr MessageId WM_USER = 0x0400;

inline constexpr MessageId WM_MONITOR_DATA = WM_USER + 30;
inline constexpr MessageId WM_MONITOR_DATA_EXT = WM_USER + 35;
inline constexpr MessageId WM_CAR_CALL = WM_USER + 38;
inline constexpr MessageId WM_HALL_CALL = WM_USER + 39;
inline constexpr MessageId WM_PARAM_DATA = WM_USER + 40;
inline constexpr MessageId WM_PARAM_DATA_EXT = WM_USER + 45;
inline constexpr MessageId WM_WAVE_DATA = WM_USER + 50;
inline constexpr MessageId WM_WAVE_DATA_EXT = WM_USER + 55;
inline constexpr MessageId WM_SET_PROGRESS = WM_USER + 60;
inline constexpr MessageId WM_CHOOSE_BEGIN = WM_USER + 70;
inline constexpr MessageId WM_VALUE_EDITED = WM_USER + 74;
inline constexpr MessageId WM_PLOT_SCROLLED = WM_USER + 80;
inline constexpr MessageId WM_PLOT_CURSOR = WM_USER + 81;
inline constexpr MessageId WM_WAVE_LOADED = WM_USER + 82;
inline constexpr MessageId WM_COMM_LOST = WM_USER + 84;

} // namespace platform
