#pragma once
// The records and wave data that the TXT fuzz targets read into and their seeds are written
// from: a small parameter table carrying both kinds of key (function codes for the register
// models, identifiers for ZUNT0920), and a four-channel recording.
#include <string>
#include <vector>

#include "records/Enums.h"
#include "records/Records.h"
#include "records/WaveRecords.h"

namespace fuzzsupport {

inline std::vector<strParamRec> txtParamRecords()
{
    std::vector<strParamRec> records;
    for (int group = 0; group < 4; ++group)
        for (int code = 0; code < 12; ++code) {
            strParamRec r;
            r.FunCode = "F" + std::to_string(group) + "-" + (code < 10 ? "0" : "") + std::to_string(code);
            r.Id = 100 * group + code;
            r.Kind = code % 5;
            r.Operate = code % 3;
            r.MinUnit = code % 4;
            r.CurValue = group * 1000 + code;
            r.bNotAvailable = code == 7 ? 1 : 0;
            records.push_back(r);
        }
    return records;
}

inline WaveChannels txtWaveChannels()
{
    WaveChannels channels;
    for (int i = 0; i < kWaveChannelCount; ++i) {
        strChannelRec& c = channels[static_cast<std::size_t>(i)];
        c.bEnabled = i < 3 ? 1 : 0;
        c.AddHi = 0x30;
        c.AddLo = static_cast<std::uint8_t>(16 + i);
        c.Addr = 0x1000 + i;
        c.MinUnit = i % 3;
        c.ChannelNo = i;
        c.ShowMax = 100.0f * (i + 1);
        c.ShowMin = -10.0f;
        c.Name = i == 1 ? "速度" : "Channel " + std::to_string(i);
        c.UnitName = i == 1 ? "m/s" : "A";
    }
    return channels;
}

inline WaveSampleLists txtWaveSamples(const WaveChannels& channels, int count)
{
    WaveSampleLists lists;
    for (int i = 0; i < kWaveChannelCount; ++i)
        for (int k = 0; k < count; ++k) {
            strListInfor s;
            s.Time = 100 * (k + 1);
            s.RawValue = k * (i + 1) - 20;
            s.Value =
                static_cast<float>(s.RawValue) / (channels[static_cast<std::size_t>(i)].MinUnit == 0 ? 1.0f : 10.0f);
            lists[static_cast<std::size_t>(i)].push_back(s);
        }
    return lists;
}

} // namespace fuzzsupport
