#pragma once
// The input of the reply fuzzers: which frames to run and what the device answers.
//   byte 0          number of operations - 1 (low two bits: 1 to 4 operations)
//   6 bytes each    an operation: which frame or wrapper, then five bytes of its arguments
//   the rest        the replies, each a length byte and that many bytes, handed out one per
//                   request in order; the device is silent once they are used up
// An input cut short gives fewer operations or replies; every input is a valid one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzsupport {

using Bytes = std::vector<std::uint8_t>;

struct ReplyOperation {
    std::uint8_t frame = 0;
    std::array<std::uint8_t, 5> args{};
};

struct ReplyInput {
    std::vector<ReplyOperation> operations;
    std::vector<Bytes> replies;

    static ReplyInput Parse(const std::uint8_t* data, std::size_t size)
    {
        ReplyInput input;
        if (size == 0)
            return input;
        const std::size_t count = (data[0] & 3u) + 1;
        std::size_t at = 1;
        for (std::size_t i = 0; i < count && at + 6 <= size; ++i, at += 6) {
            ReplyOperation op;
            op.frame = data[at];
            for (std::size_t a = 0; a < op.args.size(); ++a)
                op.args[a] = data[at + 1 + a];
            input.operations.push_back(op);
        }
        while (at < size) {
            const std::size_t length = data[at++];
            const std::size_t taken = length < size - at ? length : size - at;
            input.replies.emplace_back(data + at, data + at + taken);
            at += taken;
        }
        return input;
    }

    Bytes Encode() const
    {
        Bytes out{static_cast<std::uint8_t>(operations.empty() ? 0 : (operations.size() - 1) & 3u)};
        for (const ReplyOperation& op : operations) {
            out.push_back(op.frame);
            out.insert(out.end(), op.args.begin(), op.args.end());
        }
        for (const Bytes& reply : replies) {
            out.push_back(static_cast<std::uint8_t>(reply.size() > 255 ? 255 : reply.size()));
            out.insert(out.end(), reply.begin(),
                       reply.begin() + static_cast<std::ptrdiff_t>(reply.size() > 255 ? 255 : reply.size()));
        }
        return out;
    }
};

} // namespace fuzzsupport
