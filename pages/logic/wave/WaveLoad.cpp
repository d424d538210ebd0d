/*
 * Prepares a loaded recording for display by pairing its channels with wave definitions, filling
 * in the missing half of each sample and finding a value range where a channel has none. The
 * device kind decides both which definition table applies and how addresses are compared.
 * CompleteLoadedSamples has to run before EnsureDrawableRange, which reads the scaled values that
 * it fills in for channels without decimals.
 */
#include "pages/logic/wave/WaveLoad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pages/logic/wave/WaveScaling.h"
#include "records/DeviceModels.h"

namespace wave {

namespace {

double PowerOfTen(int decimals) { return std::pow(10.0, std::clamp(decimals, 0, kMaxDecimals)); }

} // namespace

bool MatchesDefinition(const strChannelRec& channel, const strWaveInfRec& definition, int deviceKind)
{
    if (models::UsesRegisterProtocol(deviceKind))
        return channel.AddHi == definition.AddHi && channel.AddLo == definition.AddLo;
    // Here the definition's AddHi holds the whole code, not one byte of it, and AddLo plays no
    // part.
    if (models::UsesExtendedProtocol(deviceKind))
        return channel.Addr == definition.AddHi;
    return false;
}

int FirstMatch(const strChannelRec& channel, std::span<const strWaveInfRec> definitions, int deviceKind)
{
    for (std::size_t i = 0; i < definitions.size(); ++i)
        if (MatchesDefinition(channel, definitions[i], deviceKind))
            return static_cast<int>(i);
    return -1;
}

std::span<const strWaveInfRec> DefinitionsOfKind(int deviceKind, std::span<const strWaveInfRec> registerDefinitions,
                                                 std::span<const strWaveInfRec> extDefinitions)
{
    if (models::UsesRegisterProtocol(deviceKind))
        return registerDefinitions;
    if (models::UsesExtendedProtocol(deviceKind))
        return extDefinitions;
    return {};
}

void RefreshChannelNames(WaveChannels& channels, std::span<const strWaveInfRec> definitions, int deviceKind)
{
    for (strChannelRec& channel : channels) {
        if (channel.bEnabled == 0)
            continue;
        // No break on a match: a later definition overwrites the name, unlike FirstMatch, which
        // stops at the first.
        for (const strWaveInfRec& definition : definitions)
            if (MatchesDefinition(channel, definition, deviceKind))
                channel.Name = definition.Name;
    }
}

void CompleteLoadedSamples(WaveSampleLists& lists, const WaveChannels& channels)
{
    for (std::size_t c = 0; c < lists.size(); ++c) {
        const int decimals = channels[c].MinUnit;
        const double scale = PowerOfTen(decimals);
        for (strListInfor& sample : lists[c]) {
            if (decimals == 0) {
                sample.Value = static_cast<float>(sample.RawValue);
                continue;
            }
            // Rounding absorbs the float's error: 0.7 with one decimal is stored slightly low and
            // scales to 6.9999999, which a plain cast would cut to 6 instead of 7.
            const double raw = std::round(static_cast<double>(sample.Value) * scale);
            // Casting NaN, infinity or a number beyond 32 bits would be undefined behaviour, so
            // such a sample gets raw value 0.
            sample.RawValue = std::isfinite(raw) && std::fabs(raw) < 2147483647.0 ? static_cast<std::int32_t>(raw) : 0;
        }
    }
}

void EnsureDrawableRange(strChannelRec& channel, const WaveSampleList& samples)
{
    if (Drawable(channel) || samples.empty())
        return;
    float low = std::numeric_limits<float>::infinity();
    float high = -low;
    for (const strListInfor& sample : samples) {
        if (!std::isfinite(sample.Value))
            continue;
        low = std::min(low, sample.Value);
        high = std::max(high, sample.Value);
    }
    // Still inverted from the starting infinities, which means that no sample was finite; the
    // channel keeps its range.
    if (low > high)
        return;
    // Samples all at 5 give the range 4 to 6. The top is set first because it is derived from the
    // low value before that is lowered.
    if (high <= low) {
        high = low + 1.0f;
        low -= 1.0f;
    }
    channel.ShowMax = high;
    channel.ShowMin = low;
}

} // namespace wave
