#include "pages/logic/ListKinds.h"

#include <array>

namespace {

constexpr std::array<ListColumnLayout, 7> kKind0{{{135, 70}, {136, 150}, {137, 120}, {138, 120}, {139, 60}, {140, 120}, {141, 75}}};
constexpr std::array<ListColumnLayout, 8> kKind1{{{135, 70}, {142, 100}, {136, 100}, {143, 60}, {144, 60}, {138, 145}, {140, 145}, {141, 75}}};
constexpr std::array<ListColumnLayout, 5> kKind2{{{136, 85}, {143, 65}, {144, 110}, {138, 150}, {140, 150}}};
constexpr std::array<ListColumnLayout, 3> kKind3{{{136, 150}, {143, 70}, {144, 110}}};
constexpr std::array<ListColumnLayout, 4> kKind4{{{136, 70}, {143, 57}, {138, 160}, {140, 160}}};
constexpr std::array<ListColumnLayout, 4> kKind5{{{136, 70}, {145, 57}, {138, 160}, {140, 160}}};
constexpr std::array<ListColumnLayout, 3> kKind6{{{142, 110}, {136, 120}, {143, 80}}};
constexpr std::array<ListColumnLayout, 2> kKind10{{{146, 118}, {138, 118}}};
constexpr std::array<ListColumnLayout, 6> kKind20{{{147, 75}, {22, 100}, {23, 80}, {58, 150}, {59, 190}, {300, 90}}};
constexpr std::array<ListColumnLayout, 6> kKind21{{{135, 60}, {136, 155}, {137, 100}, {138, 177}, {140, 177}, {141, 80}}};

} // namespace

std::span<const ListColumnLayout> ListKinds::Columns(int kind)
{
    switch (kind) {
    case kParamGroup: return kKind0;
    case kExtTerminalGroup: return kKind1;
    case kTerminalFirst: return kKind2;
    case kTerminalSecondThird: return kKind3;
    case kTerminalSecondKind1: return kKind4;
    case kTerminalThirdKind1: return kKind5;
    case kExtBitList: return kKind6;
    case kMonitor: return kKind10;
    case kSavedRecords: return kKind20;
    case kSavedValues: return kKind21;
    default: return {};
    }
}
