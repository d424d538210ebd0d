// libFuzzer target of the TXT wave file reader: any bytes as a file, read with and without
// the model check. The reader must not crash; a refused file changes nothing, and an accepted
// one fills only the channels it names, appending the same number of samples to each.
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "TxtFiles.h"
#include "fileexchange/CTxtDataIO.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

// The lengths are compared first, which keeps every index into b in range. A sample's Value is not
// compared, so a difference there alone goes unnoticed.
bool sameSamples(const WaveSampleList& a, const WaveSampleList& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Time != b[i].Time || a[i].RawValue != b[i].RawValue)
            return false;
    return true;
}

bool sameChannel(const strChannelRec& a, const strChannelRec& b)
{
    return a.bEnabled == b.bEnabled && a.AddHi == b.AddHi && a.AddLo == b.AddLo && a.Addr == b.Addr
           && a.MinUnit == b.MinUnit && a.Name == b.Name && a.UnitName == b.UnitName;
}

// Reads the bytes once into copies of the fixtures, so that each output starts from a known state
// and the two calls per input do not affect each other.
void readOnce(const std::string& bytes, bool check, int givenModel)
{
    using fuzzsupport::require;
    static const WaveChannels originalChannels = fuzzsupport::txtWaveChannels();
    static const WaveSampleLists originalSamples = fuzzsupport::txtWaveSamples(originalChannels, 3);

    CTxtDataIO io;
    io.m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
    std::istringstream file(bytes);
    int model = givenModel;
    WaveChannels channels = originalChannels;
    strWaveTiming timing;
    // A marker that the refusal check looks for: a reader that wrote the time unit before refusing
    // would replace the 77.
    timing.TimeUnit = 77;
    WaveSampleLists lists = originalSamples;
    const bool read = io.ReadWaveTxt(check, model, channels, timing, lists, file);
    if (!read) {
        require(model == givenModel && timing.TimeUnit == 77, "a refused file changed the model or timing");
        for (std::size_t i = 0; i < channels.size(); ++i)
            require(sameChannel(channels[i], originalChannels[i]) && sameSamples(lists[i], originalSamples[i]),
                    "a refused file changed a channel or its samples");
        return;
    }
    require(timing.TimeUnit > 0, "an accepted file with a time unit of 0 or less");
    std::size_t added = 0;
    bool first = true;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        require(lists[i].size() >= originalSamples[i].size(), "samples lost");
        require(channels[i].MinUnit >= 0 && channels[i].MinUnit <= 5, "decimals out of range");
        // Each list starts with three samples and the reader appends to them, so a channel that
        // ends with 8 samples gained 5.
        const std::size_t grown = lists[i].size() - originalSamples[i].size();
        if (grown == 0)
            continue;
        // The first channel that grew sets the number for the later ones; channels that gained
        // nothing are skipped. Growth of 5, 0, 5 passes, growth of 5, 4 fails.
        require(first || grown == added, "channels got different numbers of samples");
        first = false;
        added = grown;
        // The size check above guarantees that the list is at least as long as the original range;
        // only the times are compared here.
        require(std::equal(originalSamples[i].begin(), originalSamples[i].end(), lists[i].begin(),
                           [](const strListInfor& a, const strListInfor& b) { return a.Time == b.Time; }),
                "the samples before the file's were changed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzsupport::SilentMessageBoxes boxes;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes take both paths, and each call gets its own stream, so the second read starts
    // at the first byte again.
    readOnce(bytes, false, DM_ZUNT0612);
    readOnce(bytes, true, DM_ZUNT0920);
    return 0;
}
