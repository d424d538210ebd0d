#pragma once
// What the fuzz targets share: tables with guard rows around the rows handed to the code under
// test, a message-box service that answers without keeping anything, and a way to stop with a
// report that libFuzzer records as a crash (the input is saved as a crash file).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/MessageBoxService.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VURN_FUZZ_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VURN_FUZZ_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif
#endif
#ifndef VURN_FUZZ_POISON
#define VURN_FUZZ_POISON(address, size) ((void)(address), (void)(size))
#define VURN_FUZZ_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace fuzzsupport {

// A property the input broke: printed, then the process aborts so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

// Answers every box with its first button and keeps nothing (a recorder would grow with every
// run). Installs itself while it lives.
class SilentMessageBoxes final : public platform::MessageBoxService {
public:
    SilentMessageBoxes() { platform::setMessageBoxService(this); }
    ~SilentMessageBoxes() override { platform::setMessageBoxService(nullptr); }
    SilentMessageBoxes(const SilentMessageBoxes&) = delete;
    SilentMessageBoxes& operator=(const SilentMessageBoxes&) = delete;

    platform::MsgAnswer show(const platform::MessageRequest& request) override
    {
        ++shown;
        return platform::defaultAnswer(request.buttons);
    }
    std::size_t shown = 0;
};

// A table of rows with kGuardRows rows before and after them. While armed the guard rows are
// poisoned (AddressSanitizer reports any touch at once, with its stack) and a copy of their
// bytes is kept; disarm() checks that they are byte for byte as they were, for the writes
// that a build without AddressSanitizer would not see. Nothing is ever read or written
// through a guard row, so comparing their object bytes is sound for any row type.
template <typename Row>
class GuardedRows {
public:
    static constexpr std::size_t kGuardRows = 2;

    GuardedRows(std::vector<Row> rows, const Row& guard) : count_(rows.size())
    {
        storage_.reserve(rows.size() + 2 * kGuardRows);
        storage_.insert(storage_.end(), kGuardRows, guard);
        for (Row& row : rows)
            storage_.push_back(std::move(row));
        storage_.insert(storage_.end(), kGuardRows, guard);
    }
    ~GuardedRows() { disarmQuietly(); }
    GuardedRows(const GuardedRows&) = delete;
    GuardedRows& operator=(const GuardedRows&) = delete;

    std::size_t size() const { return count_; }
    Row& operator[](std::size_t i) { return storage_[kGuardRows + i]; }
    // Rows [first, first + count) of the table, cut to the rows that exist.
    std::span<Row> rows(std::size_t first, std::size_t count)
    {
        first = first > count_ ? count_ : first;
        count = count > count_ - first ? count_ - first : count;
        return std::span<Row>(storage_.data() + kGuardRows + first, count);
    }
    std::span<Row> all() { return rows(0, count_); }

    void arm()
    {
        before_ = bytes(head());
        after_ = bytes(tail());
        VURN_FUZZ_POISON(head(), guardBytes());
        VURN_FUZZ_POISON(tail(), guardBytes());
        armed_ = true;
    }
    // Fails (aborts) when a guard row changed.
    void disarm(const char* table)
    {
        if (!armed_)
            return;
        disarmQuietly();
        if (bytes(head()) != before_ || bytes(tail()) != after_) {
            std::fprintf(stderr, "a write outside the rows of table %s\n", table);
            fail("guard rows changed");
        }
    }

private:
    std::size_t guardBytes() const { return kGuardRows * sizeof(Row); }
    Row* head() { return storage_.data(); }
    Row* tail() { return storage_.data() + kGuardRows + count_; }
    std::vector<unsigned char> bytes(const Row* at) const
    {
        const auto* first = reinterpret_cast<const unsigned char*>(at);
        return std::vector<unsigned char>(first, first + guardBytes());
    }
    void disarmQuietly()
    {
        if (!armed_)
            return;
        VURN_FUZZ_UNPOISON(head(), guardBytes());
        VURN_FUZZ_UNPOISON(tail(), guardBytes());
        armed_ = false;
    }

    std::size_t count_;
    std::vector<Row> storage_;
    std::vector<unsigned char> before_, after_;
    bool armed_ = false;
};

} // namespace fuzzsupport
