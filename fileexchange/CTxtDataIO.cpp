/*
 * Writes parameter records as a text file and reads such a file back. Reading takes two calls on
 * one stream: ReadParamTxtHead consumes the first five lines and ReadParamTxtBody goes on from
 * there to "End". Models with the extended protocol have their own line format, keyed by Id; the
 * others are keyed by function code, with the motor type choosing between rows that share a code.
 * Writer and reader depend on the same line positions and field order, so they have to be changed
 * together.
 */
#include "CTxtDataIO.h"

#include <cstdio>
#include <optional>

#include "records/DeviceModels.h"
#include "fileexchange/ParamRecordFilter.h"
#include "fileexchange/TxtLines.h"
#include "fileexchange/UiTextBox.h"
#include "platform/NumberText.h"

using platform::formatInt;

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string twoDigits(int value)
{
    // Sixteen bytes hold any 32-bit int with its sign and terminator; 7 gives "07".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string motorLine(int engine)
{
    // ReadParamTxtHead takes only the leading digit back; the words after it are for people.
    switch (engine) {
    case ENGINE_ASYNC:
        return "1:Engine Asynchronous motor";
    case ENGINE_SYNC:
        return "2:Sync motor";
    default:
        return "0:Engine NULL";
    }
}

bool writesRecord(int model, int engine, const strParamRec& record)
{
    // Here the motor type plays no part; the record's own operate and kind values decide.
    if (models::UsesExtendedProtocol(model))
        return record.Operate != OP_READONLY && record.Kind != PK_HIDDEN;
    return IsWrittenForMotor(record, engine);
}

std::string recordLine(int model, const strParamRec& record)
{
    // A record with Id 17 and value 250 starts "17,0,250,", and one marked not available is
    // "17,1,0,0". The value is field 2 here but field 1 in the other format, which is where
    // ReadParamTxtBody looks for it.
    if (models::UsesExtendedProtocol(model)) {
        if (record.bNotAvailable)
            return formatInt(record.Id) + ",1,0,0";
        return formatInt(record.Id) + ",0," + formatInt(record.CurValue) + "," + formatInt(record.MinUnit);
    }
    return record.FunCode + "," + formatInt(record.CurValue) + "," + formatInt(record.MinUnit) + ","
           + formatInt(record.Operate);
}

bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The text as one line: every run of CR and LF becomes one space.
std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            out += text[i];
            continue;
        }
        out += ' ';
        // Stops on the last character of the run, and the outer loop's increment then steps past
        // it: "a", CR LF, CR LF, "b" becomes "a b".
        while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n'))
            ++i;
    }
    return out;
}

// The first line that ReadParamTxtBody reads (the one after the motor line), and the lines
// before the first record line that it passes over.
constexpr int kFirstBodyLine = 6;
// In a file from WriteParamTxt these are an empty line, "Data:", "Time:", an empty line and the
// column heading.
constexpr int kBodyHeadLines = 5;
// As much of a refused line as a message shows.
constexpr std::size_t kExcerptLength = 60;

std::string excerpt(std::string_view line)
{
    // A line of 60 characters is shown whole; one of 61 is cut to 60 and gets the dots.
    return line.size() <= kExcerptLength ? std::string(line) : std::string(line.substr(0, kExcerptLength)) + "...";
}

// A record line's value: a whole number that a parameter word holds, or the mark of a value
// never read as the writer writes it.
std::optional<std::int32_t> paramValueOf(std::string_view field)
{
    const std::optional<long long> value = WholeNumber(field);
    // Tested while still a long long, so that a huge number cannot wrap into the valid range in
    // the cast below; 65536 is refused.
    if (!value || !(FitsParamWord(*value) || *value == kValueNotRead))
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// The value and not-available flag of one record while a file is read.
struct PendingValue {
    std::int32_t value;
    std::uint8_t notAvailable;
};

} // namespace

std::tm CTxtDataIO::localTime() const
{
    if (m_localTime)
        return m_localTime();
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct, not a static buffer shared between threads.
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

bool CTxtDataIO::WriteParamTxt(int model, int engine, const std::string& text, const std::vector<strParamRec>& records,
                               std::ostream& file)
{
    const std::string word(models::ParamWord(model));
    if (word.empty())
        return false;
    // The refusals come before any output, so a refused call leaves the stream untouched. Extended
    // models are exempt because their lines carry the Id and not the function code.
    for (const strParamRec& record : records)
        if (writesRecord(model, engine, record) && !models::UsesExtendedProtocol(model)
            && holdsLineBreak(record.FunCode))
            return false;
    // Taken once, so that the date and time lines describe the same moment.
    const std::tm now = localTime();
    std::string out;
    out += std::string(kParamSignature) + kLineEnd;
    out += kLineEnd;
    out += word + kLineEnd;
    out += oneLine(text) + kLineEnd;
    out += motorLine(engine) + kLineEnd;
    out += kLineEnd;
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 are written as 2000 and 01.
    out += "Data: " + formatInt(now.tm_year + 1900) + "_" + twoDigits(now.tm_mon + 1) + "_" + twoDigits(now.tm_mday)
           + kLineEnd;
    out += "Time: " + twoDigits(now.tm_hour) + "_" + twoDigits(now.tm_min) + "_" + twoDigits(now.tm_sec) + kLineEnd;
    out += kLineEnd;
    out += std::string(models::UsesExtendedProtocol(model) ? "//ID   Pwd   Value   UintNum  "
                                                           : "//FunCode  Value  UintNum  ")
           + kLineEnd;
    for (const strParamRec& record : records)
        if (writesRecord(model, engine, record))
            out += recordLine(model, record) + kLineEnd;
    // ReadParamTxtBody takes this line as proof that the file is complete.
    out += "End";
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Flushed before the state is tested, so that an error in passing on buffered bytes still
    // turns the result false.
    file.flush();
    return file.good();
}

bool CTxtDataIO::ReadParamTxtHead(int& model, int& engine, std::string& text, std::istream& file, bool* cutShort)
{
    // Cleared at the start, so after a false result it tells a short file from a wrong first line.
    if (cutShort != nullptr)
        *cutShort = false;
    std::string line;
    if (!ReadTxtLine(file, line) || line != kParamSignature) {
        ShowPlainBox("Title Err");
        return false;
    }
    // Held in locals so that a file ending among these lines leaves the caller's variables alone.
    std::string modelLine;
    std::string textLine;
    std::string motor;
    // The first of these reads drops the empty second line of the file.
    if (!ReadTxtLine(file, line) || !ReadTxtLine(file, modelLine) || !ReadTxtLine(file, textLine)
        || !ReadTxtLine(file, motor)) {
        if (cutShort != nullptr)
            *cutShort = true;
        return false;
    }
    // An unknown model word does not fail the call; the caller's model stays, so it should hold a
    // sensible value beforehand.
    if (const int found = models::FromParamWord(modelLine, true); models::IsKnown(found))
        model = found;
    text = textLine;
    if (!motor.empty() && motor[0] >= '0' && motor[0] <= '2')
        engine = motor[0] - '0';
    return true;
}

bool CTxtDataIO::ReadParamTxtBody(int model, int engine, std::vector<strParamRec>& records, std::istream& file)
{
    std::string line;
    // The lines are passed over by count, without a look at their content.
    for (int skipped = 0; skipped < kBodyHeadLines; ++skipped)
        if (!ReadTxtLine(file, line)) {
            ShowPlainBox(UiText(m_pSoftLanguage, kUiParamFileCutShort));
            return false;
        }
    // For an unknown model the call ends here with true: no record is changed and "End" is not
    // looked for.
    if (!models::IsKnown(model))
        return true;

    // Starts from the present values, so a record that the file does not mention gets its own
    // value back in the final copy.
    std::vector<PendingValue> pending;
    pending.reserve(records.size());
    for (const strParamRec& record : records)
        pending.push_back({record.CurValue, record.bNotAvailable});

    const bool extended = models::UsesExtendedProtocol(model);
    int lineNumber = kFirstBodyLine + kBodyHeadLines - 1; // the last line passed over
    bool sawEnd = false;
    std::string firstBadLine; // "line <n>: <text>" of the first value refused
    while (ReadTxtLine(file, line)) {
        ++lineNumber;
        if (line == "End") {
            sawEnd = true;
            break;
        }
        const auto fields = FieldsBefore(line, ',');
        if (extended ? fields.empty() : FieldAt(fields, 0).empty())
            continue; // no record line
        // A value the file cannot mean (not a whole number, or none a parameter word holds)
        // refuses the whole file: it would reach the controller cut to 16 bits. The reading
        // goes on to "End": in a file cut short, the last line may be a cut one.
        const std::optional<std::int32_t> value = paramValueOf(FieldAt(fields, extended ? 2 : 1));
        if (!value) {
            if (firstBadLine.empty())
                firstBadLine =
                    UiText(m_pSoftLanguage, kUiLineWord) + " " + formatInt(lineNumber) + ": " + excerpt(line);
            continue;
        }
        // The value was checked before this search, so a bad value refuses the file even if its
        // line matches no record. The search stops at the first match.
        std::optional<std::size_t> target;
        if (extended) {
            const std::int32_t id = LeadingInt(fields[0]);
            for (std::size_t i = 0; i < records.size() && !target; ++i)
                if (records[i].Id == id)
                    target = i;
            // A line for an Id that the table lacks is ignored.
            if (!target)
                continue;
            PendingValue& slot = pending[*target];
            if (LeadingInt(FieldAt(fields, 1)) != 0) {
                // A flag other than 0 marks the record not available and sets its value to 0,
                // whatever value the line carries.
                slot = {0, 1};
            } else if (!slot.notAvailable) {
                // Reached only while the record counts as available; a mark from the table or from
                // an earlier line is not lifted by a flag of 0. If an Id is repeated with flag 0,
                // the last value stands.
                slot.value = *value;
            }
        } else {
            // The code must match exactly. A code without a fitting row is ignored, and of several
            // lines for one row the last counts.
            const std::string_view key = FieldAt(fields, 0);
            for (std::size_t i = 0; i < records.size() && !target; ++i)
                if (records[i].FunCode == key && TakesValueForMotor(records[i], engine))
                    target = i;
            if (target)
                pending[*target].value = *value;
        }
    }
    // Tested before the bad value, because a cut last line can look like one and the missing end
    // is then the real cause.
    if (!sawEnd) {
        ShowPlainBox(UiText(m_pSoftLanguage, kUiParamFileCutShort));
        return false;
    }
    if (!firstBadLine.empty()) {
        ShowPlainBox(UiText(m_pSoftLanguage, kUiParamFileBadValue) + "\n" + firstBadLine);
        return false;
    }
    // The only place where the records change, reached after both refusals; pending has one entry
    // per record in the same order.
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].CurValue = pending[i].value;
        records[i].bNotAvailable = pending[i].notAvailable;
    }
    return true;
}
