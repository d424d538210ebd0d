/*
 * Turns a parameter table into an ordered list of transfer steps; nothing is sent from here. The
 * uploads cut the table into read blocks, while the downloads ask Writable which records take part
 * and Sendable whether a value may go out or is refused. Bar positions that are set pass through
 * Forward, whose running maximum starts at 0 for each plan, so plans do not influence one another.
 */
#include "pages/logic/param/TransferPlan.h"

#include <algorithm>

#include "pages/logic/edit/ParamEditorForm.h"

namespace {

bool Writable(const strParamRec& rec) { return rec.Operate != OP_READONLY && rec.Kind != PK_HIDDEN; }

bool IsF1(const strParamRec& rec) { return rec.FunCode.rfind("F1", 0) == 0; }

// The value editor's own rule decides what may be sent.
bool Sendable(const strParamRec& rec, int deviceKind)
{
    return edit::EditorAcceptsValue(deviceKind, rec, rec.CurValue);
}

int Clamp(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, 100)); }

// Keeps the bar from moving back.
int Forward(int& last, int position)
{
    last = std::max(last, Clamp(position));
    return last;
}

} // namespace

int TransferPlan::Percent(long long part, long long whole)
{
    if (whole <= 0)
        return 0;
    // Multiplied before dividing, as part / whole alone would be 0 for a part below the whole:
    // record 50 of 200 gives 5000 / 200 = 25.
    return Clamp(part * 100 / whole);
}

std::vector<TransferPlan::ReadBlock> TransferPlan::RegisterUpload(std::span<const int> groupSizes, int paramCount)
{
    std::vector<ReadBlock> blocks;
    long long start = 0;
    int last = 0;
    // Groups lie back to back and no block crosses from one into the next: sizes 23 and 5 give
    // reads at 0, 10 and 20 (3 records), then at 23 (5 records).
    for (const int size : groupSizes) {
        if (size <= 0)
            continue;
        for (int b = 0; b < size / kBlock; ++b) {
            const long long first = start + static_cast<long long>(b) * kBlock;
            blocks.push_back({static_cast<int>(first), kBlock, Forward(last, Percent(first, paramCount))});
        }
        if (size % kBlock > 0) {
            const long long first = start + static_cast<long long>(size / kBlock) * kBlock;
            blocks.push_back({static_cast<int>(first), size % kBlock, Forward(last, Percent(first, paramCount))});
        }
        start += size;
    }
    return blocks;
}

std::vector<TransferPlan::ReadBlock> TransferPlan::ExtUpload(int paramCount)
{
    std::vector<ReadBlock> blocks;
    int last = 0;
    int i = 0;
    // The strict comparison leaves 1 to 10 records for the closing read: 20 records give two reads
    // of ten, not an empty third.
    for (; i + kBlock < paramCount; i += kBlock)
        blocks.push_back({i, kBlock, Forward(last, i / 10)}); // i x 0.1
    if (paramCount > 0)
        blocks.push_back({i, paramCount - i, Forward(last, static_cast<long long>(i) * 11 / 100)}); // i x 0.11
    return blocks;
}

std::vector<TransferPlan::RegisterWrite> TransferPlan::RegisterDownload(std::span<const strParamRec> table, bool sendF1,
                                                                        int deviceKind)
{
    std::vector<RegisterWrite> writes;
    const int count = static_cast<int>(table.size());
    const auto step = [&](int record, bool write, int progress) {
        const bool refused = write && !Sendable(table[static_cast<std::size_t>(record)], deviceKind);
        writes.push_back({record, write && !refused, refused, progress});
    };
    // Writable is not asked for these four, so a read-only or hidden mark does not hold them back;
    // only Sendable can. Record 0 is not part of this plan.
    for (const int record : {1, 2, 4, 3})
        if (record < count)
            step(record, true, -1);
    int last = 0;
    for (int record = 5; record < count; ++record) {
        const strParamRec& rec = table[static_cast<std::size_t>(record)];
        if (!sendF1 && IsF1(rec))
            continue;
        // A record that is not writable still gets a step, so that the bar moves past it; a
        // skipped F1 record gets none.
        step(record, Writable(rec), Forward(last, Percent(record, count)));
    }
    return writes;
}

std::vector<TransferPlan::PairFrame> TransferPlan::ExtDownload(std::span<const strParamRec> table, int deviceKind)
{
    std::vector<PairFrame> frames;
    const int count = static_cast<int>(table.size());
    const auto take = [&](PairFrame& frame, int record) {
        if (Sendable(table[static_cast<std::size_t>(record)], deviceKind))
            frame.Records.push_back(record);
        else
            frame.Refused.push_back(record);
    };
    const auto leading = [&](std::initializer_list<int> records) {
        PairFrame frame;
        for (const int record : records)
            if (record < count)
                take(frame, record);
        return frame;
    };
    for (PairFrame frame : {leading({0, 1, 2}), leading({4, 3})})
        if (!frame.Records.empty() || !frame.Refused.empty())
            frames.push_back(std::move(frame));

    PairFrame buffered;
    int sent = 0;
    int last = 0;
    for (int record = 5; record < count; ++record) {
        if (!Writable(table[static_cast<std::size_t>(record)]))
            continue;
        // A full frame is closed only when a fifth sendable record turns up, so refused records
        // met before that still join it. The last frame leaves after the loop instead, with its
        // Progress still -1.
        if (static_cast<int>(buffered.Records.size()) == kPairsPerFrame
            && Sendable(table[static_cast<std::size_t>(record)], deviceKind)) {
            ++sent;
            buffered.Progress = Forward(last, sent / 2);
            frames.push_back(std::move(buffered));
            buffered = PairFrame{};
        }
        take(buffered, record);
    }
    if (!buffered.Records.empty() || !buffered.Refused.empty())
        frames.push_back(std::move(buffered));
    return frames;
}
