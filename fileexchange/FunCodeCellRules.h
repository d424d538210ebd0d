#pragma once
// How the device-model import turns the cells of a function-code workbook into the values of
// the model's tables: text cleaning, register addresses from function codes, decimal counts
// of minimum units and the split of a setting range.
#include <string>
#include <vector>

namespace funcode {

// Every blank and line feed removed.
std::string Cleaned(const std::string& text);
// Only the line feeds removed.
std::string LfRemoved(const std::string& text);
// Only the blanks removed.
std::string BlanksRemoved(const std::string& text);
// a-z as A-Z; every other character as it is.
std::string Upper(const std::string& text);

// The full-width characters the workbooks may hold in place of the narrow ones.
enum FullWidth : unsigned { kTilde = 1, kFullStop = 2, kColon = 4 };
// '～' as '~', '．' as '.', '：' as ':', for the ones named in which.
std::string NarrowFullWidth(const std::string& text, unsigned which);

// A parameter code "HH-DD": register high byte from the two hexadecimal digits, low byte the
// two decimal digits as they are written. A monitor code "HH-HH": both bytes hexadecimal.
// False for any other shape (an empty code included).
bool ParamAddress(const std::string& funCode, std::string& high, std::string& low);
bool MonitorAddress(const std::string& funCode, std::string& high, std::string& low);

// What DecimalCount gives for a unit that no count stands for.
inline constexpr int kUnitTooFine = -1;    // a number finer than 0.0001
inline constexpr int kUnitNotANumber = -2; // a text with a '.' that is no number
// The number of decimals a minimum-unit text stands for: no '.' gives 0; "0.1" 1 up to
// "0.0001" 4, and any unit of 0.1 or more with a '.' 1; else kUnitTooFine or kUnitNotANumber.
int DecimalCount(const std::string& unit);

// A setting range "low<separator>high": the parts before and after the first separator; a
// part that names another function code (holds an 'F') becomes "0" below and "65535" above.
// Without the separator: an empty low part and the whole text as the high part.
void SplitRange(const std::string& area, const std::string& separator, std::string& low, std::string& high);

// The text read as an integer; a text that is no integer reads 0.
int KindNumber(const std::string& text);

// The amend time as the workbook's Infor sheet gives it, every "." as "_".
std::string WorkbookAmendTime(const std::string& cell);
// The amend time a model is registered with. A date (eight digits yyyyMMdd, or year, month
// and day apart by '.', '_', '-' or '/', a time of day after them by ':' or the same marks)
// takes the form of the shipped rows, "yyyy-MM-dd hh:mm:ss", with 00:00:00 when it gives no
// time; any other text, an empty one too, is kept as the workbook has it.
std::string RegistrationAmendTime(const std::string& workbookText);

} // namespace funcode
