#pragma once
// The file names the pages propose when they save a document: a prefix of the model and the
// local date and time without leading zeros, such as ZUNT0612-ParamDate-2027-2-3--9-5.
#include <ctime>
#include <string>

namespace documents {

// year-month-day--hour-minute, each number in "%d".
std::string DatePart(const std::tm& local);
// A parameter document of a device kind (1-4); empty for any other kind.
std::string ParamFileName(int deviceKind, const std::tm& local);
// A TXT wave file of a device kind (kinds 2 and 4 share their prefix); empty for any other kind.
std::string WaveFileName(int deviceKind, const std::tm& local);

// The local time now.
std::tm LocalNow();

} // namespace documents
