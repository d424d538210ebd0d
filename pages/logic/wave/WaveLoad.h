#pragma once
// What a loaded recording needs before it is shown: its samples completed (a stored sample
// carries either its raw value or its scaled value), its channels matched to the wave
// definitions of its model, and a usable value range for a channel that no definition knows.
#include <span>

#include "records/Records.h"
#include "records/WaveRecords.h"

namespace wave {

// A definition describes the channel's device value: kinds 1, 2 and 4 by both register bytes,
// kind 3 by the 32-bit code; no definition matches for any other kind.
bool MatchesDefinition(const strChannelRec& channel, const strWaveInfRec& definition, int deviceKind);
// The first matching definition in table order, or -1.
int FirstMatch(const strChannelRec& channel, std::span<const strWaveInfRec> definitions, int deviceKind);

// The definitions of a kind: the register table for kinds 1, 2 and 4, the kind-3 table for
// kind 3, none for any other kind.
std::span<const strWaveInfRec> DefinitionsOfKind(int deviceKind, std::span<const strWaveInfRec> registerDefinitions,
                                                 std::span<const strWaveInfRec> extDefinitions);

// Every enabled channel takes the name of the last definition that matches it; a channel
// without a match keeps its name.
void RefreshChannelNames(WaveChannels& channels, std::span<const strWaveInfRec> definitions, int deviceKind);

// Samples of a channel without decimals carry their raw value, the others their scaled value:
// each gets the other one too, so that drawing (value) and cursor (raw for 0 decimals) agree
// with a live recording.
void CompleteLoadedSamples(WaveSampleLists& lists, const WaveChannels& channels);

// A channel left with no usable range (the top not above the bottom, or not finite) takes the
// span of its samples, widened by one unit when they are all equal; channels with a range keep it.
void EnsureDrawableRange(strChannelRec& channel, const WaveSampleList& samples);

} // namespace wave
