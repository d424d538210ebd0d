#pragma once
// What the whole-table transfers of the parameter page do, in order, and where the progress
// bar stands after each step: the upload's read blocks and the download's writes. Positions
// are whole percents, 0 to 100, and never go back.
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"

class TransferPlan {
public:
    static constexpr int kBlock = 10;        // records per read
    static constexpr int kPairsPerFrame = 4; // kind 3: pairs per write frame after the first two

    struct ReadBlock {
        int First = 0;    // index of the block's first record
        int Count = 0;    // records read
        int Progress = 0; // bar position after the read
    };
    // Kinds 1, 2, 4: each group in blocks of ten and one block of the rest; the position is
    // the block's first index against the table size.
    static std::vector<ReadBlock> RegisterUpload(std::span<const int> groupSizes, int paramCount);
    // Kind 3: bulk reads of ten from index 0 while a further ten remain beyond them, then one
    // read of the 1 to 10 that are left.
    static std::vector<ReadBlock> ExtUpload(int paramCount);

    // A record due to be written whose current value the value editor would refuse for it
    // (outside its range, or no 16-bit word at all) is refused instead: nothing is sent for
    // it, and the page lists it with the device's refusals. Every other value goes out as it
    // stands.
    struct RegisterWrite {
        int Record = 0;
        bool Write = true;    // false: nothing is sent for the record, only the bar moves
        bool Refused = false; // its value is refused (and not written)
        int Progress = -1;    // bar position after the record; -1 leaves the bar
    };
    // Kinds 1, 2, 4: records 1, 2, 4 and 3 first, then from 5 on every record that is neither
    // read-only nor hidden; with sendF1 false the records coded "F1..." from 5 on are skipped.
    static std::vector<RegisterWrite> RegisterDownload(std::span<const strParamRec> table, bool sendF1, int deviceKind);

    struct PairFrame {
        std::vector<int> Records; // sent in the frame; a frame without records is not sent
        std::vector<int> Refused; // met while the frame was filled, their values refused
        int Progress = -1;        // bar position after the frame; -1 leaves the bar
    };
    // Kind 3: records 0, 1, 2 in one frame, 4 and 3 in the next, then the writable records
    // from 5 on four to a frame; refused records take no place in a frame.
    static std::vector<PairFrame> ExtDownload(std::span<const strParamRec> table, int deviceKind);

    // A position in whole percents from part / whole, held to 0..100.
    static int Percent(long long part, long long whole);
};
