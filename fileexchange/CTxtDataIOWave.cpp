// The TXT wave file of CTxtDataIO.
#include "CTxtDataIO.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

#include "records/DeviceModels.h"
#include "fileexchange/TxtLines.h"
#include "fileexchange/UiTextBox.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

using platform::formatFixed;
using platform::formatInt;

namespace {

// ReadTxtLine strips both characters again, so the reader compares and cuts lines without them.
constexpr const char* kLineEnd = "\r\n";
// The writer clamps to this limit, while ReadWaveTxt refuses a channel whose MinUnit lies above
// it.
constexpr int kMaxDecimals = 5;

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// MinUnit serves as the count of decimals; a value of -2 formats with 0 decimals and 9 with 5.
int decimalsOf(const strChannelRec& channel) { return std::clamp(channel.MinUnit, 0, kMaxDecimals); }

// The fields stand in the order ReadWaveTxt takes them: name, MinUnit, lower limit, upper limit,
// two address fields, unit. With MinUnit 2, limits 0 and 50, AddHi 112 and AddLo 16, the middle
// reads "_2_0.00_50.00_112_16_".
std::string channelLine(int model, const strChannelRec& channel)
{
    const int decimals = decimalsOf(channel);
    std::string line = channel.Name + "_" + formatInt(channel.MinUnit) + "_" + formatFixed(channel.ShowMin, decimals)
                       + "_" + formatFixed(channel.ShowMax, decimals) + "_";
    // Both branches write exactly two fields, so the unit name keeps its place whatever the
    // protocol; the reader skips the second one for the extended protocol.
    if (models::UsesExtendedProtocol(model))
        line += formatInt(channel.Addr) + "_111";
    else
        line += formatInt(channel.AddHi) + "_" + formatInt(channel.AddLo);
    return line + "_" + channel.UnitName;
}

// A channel without decimals carries its sample in RawValue, any other in Value; ReadWaveTxt fills
// the same member by the same distinction.
std::string sampleText(const strChannelRec& channel, const strListInfor& sample)
{
    if (decimalsOf(channel) == 0)
        return formatInt(sample.RawValue);
    return formatFixed(sample.Value, decimalsOf(channel));
}

// A wave file names its family: it fits a page whose model is of that family.
bool modelAccepts(int pageModel, int fileModel)
{
    return models::IsKnown(pageModel) && fileModel == models::FamilyOf(pageModel);
}

// The number that starts `offset` characters after the line's first colon; 0 without one.
std::int32_t numberAfterColon(const std::string& line, std::size_t offset)
{
    // For "TimeUnit: 100", offset 2 lands on the 1, and offset 1 on the blank, which LeadingInt
    // skips. The size test comes first because substr throws when its start lies past the end.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon + offset > line.size())
        return 0;
    return LeadingInt(std::string_view(line).substr(colon + offset));
}

// The text from `start` up to the next '_', moving start past it; the rest when there is none.
std::string_view takeField(std::string_view line, std::size_t& start)
{
    // A start of size + 1 marks the line as used up, while start == size still yields one empty
    // field after a final '_'. For "a_b" the calls give "a", then "b" with start at 4, then empty
    // fields.
    if (start > line.size())
        return {};
    const std::size_t at = line.find('_', start);
    const std::string_view field =
        line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    start = at == std::string_view::npos ? line.size() + 1 : at + 1;
    return field;
}

bool isByte(std::int32_t value) { return value >= 0 && value <= 255; }

bool fitsInt32(long long value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

bool CTxtDataIO::WriteLineChs(const std::string& text, std::ostream& file)
{
    // Conversion goes to a local string first, so a text that fails adds nothing to the stream.
    std::string converted;
    if (!platform::utf8ToCp936(text, converted))
        return false;
    converted += kLineEnd;
    file.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    return file.good();
}

bool CTxtDataIO::WriteWaveTxt(int model, const WaveChannels& channels, const strWaveTiming& timing,
                              const WaveSampleLists& lists, std::ostream& file)
{
    const std::string word(models::WaveWord(model));
    if (word.empty())
        return false;
    const std::tm now = localTime();

    // These indexes fix the order of both the channel lines and the sample columns. The file does
    // not store them: channels 0 and 3 in use are read back as channels 0 and 1.
    std::vector<std::size_t> inUse;
    for (std::size_t c = 0; c < channels.size(); ++c)
        if (channels[c].bEnabled == 1)
            inUse.push_back(c);
    // Channels in use hold equally many samples; should one hold fewer, no row reads past it.
    std::size_t rows = inUse.empty() ? 0 : std::numeric_limits<std::size_t>::max();
    for (const std::size_t c : inUse)
        rows = std::min(rows, lists[c].size());

    // The file is built whole in code page 936 first, so a text that cannot be converted
    // leaves the stream untouched.
    std::ostringstream out;
    // Lines of plain ASCII have the same bytes in code page 936, so they skip the conversion and
    // cannot fail on it.
    const auto ascii = [&out](const std::string& line) { out << line << kLineEnd; };
    const auto chs = [this, &out](const std::string& line) { return WriteLineChs(line, out); };
    ascii(kWaveSignature);
    ascii("");
    ascii(word);
    ascii("");
    ascii("");
    bool converted =
        chs("Day: " + formatInt(now.tm_year + 1900) + "_" + twoDigits(now.tm_mon + 1) + "_" + twoDigits(now.tm_mday));
    converted =
        converted && chs("Time: " + twoDigits(now.tm_hour) + "_" + twoDigits(now.tm_min) + "_" + twoDigits(now.tm_sec));
    ascii("");
    ascii("TimeUnit: " + formatInt(timing.TimeUnit));
    ascii("StartTime: " + formatInt(timing.StartTime));
    ascii("EndTime: " + formatInt(timing.EndTime));
    ascii("");
    ascii("Channel Num: " + formatInt(static_cast<long long>(inUse.size())));
    for (const std::size_t c : inUse)
        converted = converted && chs(channelLine(model, channels[c]));
    if (!converted)
        return false;
    ascii("");
    for (std::size_t r = 0; r < rows; ++r) {
        std::string row;
        // The blank also follows the last value, because FieldsBefore drops text that no separator
        // closes.
        for (const std::size_t c : inUse)
            row += sampleText(channels[c], lists[c][r]) + " ";
        ascii(row);
    }
    out << "End";
    const std::string whole = out.str();
    file.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    // Flushing before good() lets a write error that was still buffered show in the result.
    file.flush();
    return file.good();
}

// Everything is parsed into local copies and handed over at the very end, so a refused file leaves
// the caller's model, timing, channels and lists as they were. With check set, the file must suit
// the given model; without it, the model is taken from the file.
bool CTxtDataIO::ReadWaveTxt(bool check, int& model, WaveChannels& channels, strWaveTiming& timing,
                             WaveSampleLists& lists, std::istream& file)
{
    std::vector<std::string> lines;
    std::string line;
    std::string utf8;
    if (!ReadTxtLine(file, line) || !platform::cp936ToUtf8(line, utf8) || utf8 != kWaveSignature) {
        ShowUiTextBox(m_pSoftLanguage, kUiNotWaveFile);
        return false;
    }
    lines.push_back(utf8);
    const auto refuse = [this]() {
        ShowUiTextBox(m_pSoftLanguage, kUiNotWaveFile);
        return false;
    };
    bool sawEnd = false;
    // Index of the first sample row, known once the channel count (line 13) is read.
    std::size_t firstRow = std::numeric_limits<std::size_t>::max();
    while (ReadTxtLine(file, line)) {
        // Decoded before it is cut, so that a second byte 0x5F of a Chinese character is
        // never taken for a separator.
        if (!platform::cp936ToUtf8(line, utf8))
            return refuse();
        lines.push_back(utf8);
        if (lines.size() == 13)
            firstRow = 14 + static_cast<std::size_t>(std::clamp(numberAfterColon(lines[12], 1), 0, kWaveChannelCount));
        if (lines.size() > firstRow && lines.back() == "End") {
            sawEnd = true;
            break;
        }
    }
    // This guards the fixed indexes used below, up to the count in lines[12].
    if (lines.size() < 14)
        return refuse();

    const int fileModel = models::FromWaveWord(lines[2]);
    if (check && !modelAccepts(model, fileModel)) {
        ShowUiTextBox(m_pSoftLanguage, kUiWaveFileOtherModel);
        return false;
    }
    // A checked file names just the family, so the page keeps its own, more exact model.
    const int newModel = check ? model : fileModel;

    strWaveTiming newTiming = timing;
    newTiming.TimeUnit = numberAfterColon(lines[8], 2);
    newTiming.PixelTime = newTiming.TimeUnit;
    newTiming.StartTime = numberAfterColon(lines[9], 2);
    newTiming.ViewStart = newTiming.StartTime;
    newTiming.EndTime = numberAfterColon(lines[10], 2);
    newTiming.ViewEnd = newTiming.EndTime;
    if (newTiming.TimeUnit <= 0 || newTiming.TimeUnit > 100000)
        return refuse();
    // The derived times are worked out in 64 bits: a start time near either end of the 32-bit
    // range must give a refusal, not a wrapped time axis.
    const long long delay = (static_cast<long long>(newTiming.StartTime) - newTiming.TimeUnit) / 100;
    // With StartTime 5000 and TimeUnit 100, delay is (5000 - 100) / 100 = 49 and divisionTime is
    // 10000.
    const long long divisionTime = static_cast<long long>(newTiming.TimeUnit) * 100;
    if (!fitsInt32(delay) || !fitsInt32(divisionTime))
        return refuse();
    newTiming.Delay = static_cast<std::int32_t>(delay);
    newTiming.DivisionCount = 7;
    newTiming.DivisionTime = static_cast<std::int32_t>(divisionTime);

    // Here the count is tested unclamped. The minimum of 15 + count lines is 13 header lines, the
    // channels, the empty line and "End"; the row arithmetic below relies on it to stay above
    // zero.
    const std::int32_t count = numberAfterColon(lines[12], 1);
    if (count < 0 || count > kWaveChannelCount || lines.size() < 15 + static_cast<std::size_t>(count) || !sawEnd)
        return refuse();
    const std::size_t n = static_cast<std::size_t>(count);

    // Starting from the caller's channels keeps the members the file does not carry, and all
    // entries from n on.
    WaveChannels newChannels = channels;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view text = lines[13 + i];
        strChannelRec& channel = newChannels[i];
        std::size_t at = 0;
        takeField(text, at); // the name is not read back
        channel.bEnabled = 1;
        channel.ChannelNo = static_cast<std::int32_t>(i);
        channel.MinUnit = LeadingInt(takeField(text, at));
        channel.ShowMin = static_cast<float>(LeadingDouble(takeField(text, at)));
        channel.ShowMax = static_cast<float>(LeadingDouble(takeField(text, at)));
        if (channel.MinUnit < 0 || channel.MinUnit > kMaxDecimals)
            return refuse();
        if (models::UsesExtendedProtocol(newModel)) {
            channel.Addr = LeadingInt(takeField(text, at));
            takeField(text, at);
        } else {
            const std::int32_t high = LeadingInt(takeField(text, at));
            const std::int32_t low = LeadingInt(takeField(text, at));
            // The range is tested before the casts, which would otherwise turn 256 into 0.
            if (!isByte(high) || !isByte(low))
                return refuse();
            channel.AddHi = static_cast<std::uint8_t>(high);
            channel.AddLo = static_cast<std::uint8_t>(low);
            // Low bytes 16 to 20 select index 0 to 4, so 18 gives 2; any other low byte leaves the
            // index unchanged.
            if (low >= 16 && low <= 20)
                channel.WaveInfIndex = low - 16;
        }
        // The unit is the whole rest of the line, so a '_' inside it survives. When the fields ran
        // out, at is size + 1 and substr would throw.
        channel.UnitName = at <= text.size() ? std::string(text.substr(at)) : std::string();
    }

    // Line 14 + n is the empty line; the rows follow up to "End" (the last line read).
    const std::size_t firstSample = 14 + n;
    const std::size_t rows = lines.size() - 1 - firstSample;
    // TimeUnit is positive, so the last row has the latest time and testing it covers all rows:
    // start 0, unit 100 and 3 rows end at 200.
    if (rows > 0 && !fitsInt32(newTiming.StartTime + static_cast<long long>(rows - 1) * newTiming.TimeUnit))
        return refuse();

    WaveSampleLists newSamples;
    for (std::size_t l = firstSample; l + 1 < lines.size(); ++l) {
        const std::size_t r = l - firstSample;
        const auto fields = FieldsBefore(lines[l], ' ');
        // Each channel gets one sample per row even when the row is short, since FieldAt then
        // gives an empty text that reads as 0.
        for (std::size_t i = 0; i < n; ++i) {
            strListInfor sample;
            sample.Time =
                static_cast<std::int32_t>(newTiming.StartTime + static_cast<long long>(r) * newTiming.TimeUnit);
            if (newChannels[i].MinUnit != 0) {
                sample.Value = static_cast<float>(LeadingDouble(FieldAt(fields, i)) + 0.00005);
                sample.RawValue = 0;
            } else {
                sample.RawValue = LeadingInt(FieldAt(fields, i));
                sample.Value = 0.0f;
            }
            newSamples[i].push_back(sample);
        }
    }

    // Nothing can be refused from here on.
    model = newModel;
    timing = newTiming;
    channels = newChannels;
    // Samples are appended, so those already in the caller's lists stay in front.
    for (std::size_t i = 0; i < n; ++i)
        lists[i].insert(lists[i].end(), newSamples[i].begin(), newSamples[i].end());
    return true;
}
