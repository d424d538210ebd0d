#pragma once
// A kind-3 protocol object on a pty whose far end an ExtDevicePlayer plays on the fake clock,
// answered by a small model controller (ExtDevice) unless a test answers itself; with a
// message queue as the workers' notify window and a message-box recorder.
#include "ExtDevicePlayer.h"
#include "RegisterLinkFixture.h"
#include "WorkerLinkFixture.h"
#include "devicelink/CExtComm.h"
#include "tests/support/PlaceholderUiTexts.h"

#include <array>
#include <map>
#include <set>

namespace testsupport {

// A controller of kind 3 that answers every frame the link sends from its own values.
struct ExtDevice {
    std::map<std::uint16_t, std::uint16_t> idValues;  // 0x84 lists; 0x85 writes store here
    std::set<std::uint16_t> missingIds;               // 0x84: status 0xFFFF
    std::map<std::uint16_t, std::uint16_t> positions; // 0x89: value at a position
    std::uint16_t bulkMask = 0;
    std::array<std::uint8_t, 11> status{};    // 0x82 bytes 3..13
    std::array<std::uint16_t, 7> carCalls{};  // 0x91 read of 0x07CA (4 used)
    std::array<std::uint16_t, 7> hallCalls{}; // 0x91 read of 0x07C9
    std::map<std::uint16_t, std::array<std::uint16_t, 7>> pages;
    std::uint32_t value32 = 0;
    std::uint16_t password = 1234;
    // 0x87 cache replies in turn: state, progress; values are the channel codes + 1000 * k.
    std::vector<std::pair<std::uint8_t, std::uint16_t>> cacheStates;
    std::size_t cacheReplies = 0;
    // 0x87 sub-code 1: answered as the wave read (values from byte 8) rather than as the
    // monitor's read of the same request (values from byte 4).
    bool realTimeWaveRead = false;

    std::uint16_t idValue(std::uint16_t id) const
    {
        const auto found = idValues.find(id);
        return found == idValues.end() ? static_cast<std::uint16_t>(id + 1) : found->second;
    }

    Bytes respond(const Bytes& request)
    {
        const std::uint8_t address = request[0];
        Bytes reply{address, request[1]};
        switch (request[1]) {
        case wire::kExtReadList:
            for (std::size_t at = 2; at + 2 < request.size(); at += 2) {
                const std::uint16_t id = wordAt(request, at);
                wire::appendWord(reply, idValue(id));
                wire::appendWord(reply, missingIds.count(id) ? 0xFFFF : 0);
            }
            break;
        case wire::kExtPositionRead: {
            const std::uint16_t first = wordAt(request, 2);
            for (std::uint16_t i = 0; i < request[4]; ++i)
                wire::appendWord(reply, positions.count(first + i) ? positions.at(first + i) : 0);
            wire::appendWord(reply, bulkMask);
            break;
        }
        case wire::kExtWriteValues:
            for (std::size_t at = 2; at + 4 < request.size(); at += 4)
                idValues[wordAt(request, at)] = wordAt(request, at + 2);
            return request; // the echo
        case wire::kExtPassword:
            return withCrc(
                {address, wire::kExtPassword, static_cast<std::uint8_t>(wordAt(request, 4) == password ? 1 : 0), 0});
        case wire::kExtFaultReset:
            return withCrc({address, wire::kExtFaultReset, 0, 0});
        case wire::kExtPage: {
            if (request[2] == 0x02)
                return withCrc({address, wire::kExtPage, 0, 0});
            const std::uint16_t reg = wordAt(request, 4);
            std::array<std::uint16_t, 7> words{};
            if (reg == wire::kExtCarCallRegister)
                words = carCalls;
            else if (reg == wire::kExtHallCallRegister)
                words = hallCalls;
            else if (pages.count(reg))
                words = pages.at(reg);
            reply.insert(reply.end(), {0x01, 0x00});
            for (const std::uint16_t word : words)
                wire::appendWord(reply, word);
            break;
        }
        case wire::kExtSampling: {
            const std::uint8_t subCode = request[2];
            if (subCode == 1) {
                // The wave read finds its values from byte 8, the monitor's read from byte 4.
                reply.insert(reply.end(), {0x01, 0x00});
                if (realTimeWaveRead)
                    reply.insert(reply.end(), 4, 0);
                for (std::size_t slot = 0; slot < 4; ++slot)
                    wire::appendWord(reply, idValue(wordAt(request, 8 + 2 * slot)));
                if (!realTimeWaveRead)
                    reply.insert(reply.end(), 4, 0);
                break;
            }
            const auto [state, progress] = cacheReplies < cacheStates.size()
                                               ? cacheStates[cacheReplies]
                                               : std::pair<std::uint8_t, std::uint16_t>{4, 0};
            ++cacheReplies;
            reply.insert(reply.end(), {state, 0});
            wire::appendWord(reply, progress);
            reply.insert(reply.end(), 2, 0);
            for (std::size_t channel = 0; channel < 4; ++channel)
                wire::appendWord(reply,
                                 static_cast<std::uint16_t>(wordAt(request, 8 + 2 * channel) + 1000 * cacheReplies));
            break;
        }
        case wire::kExtStatus:
            reply.push_back(0);
            reply.insert(reply.end(), status.begin(), status.end());
            break;
        case wire::kExtValue32:
            reply.insert(reply.end(), {request[2], request[3]});
            wire::appendWord(reply, static_cast<std::uint16_t>(value32 >> 16));
            wire::appendWord(reply, static_cast<std::uint16_t>(value32 & 0xFFFF));
            reply.insert(reply.end(), 10, 0);
            break;
        default:
            return {};
        }
        return withCrc(reply);
    }
};

class ExtLinkTest : public WorkerLinkTest<CExtComm, ExtDevicePlayer> {
protected:
    ExtLinkTest() : WorkerLinkTest(PlaceholderUiTexts()) {}

    // The model device answers; `answer` may replace the reply to a request (nullopt: keep it).
    ExtDevicePlayer& play(ExtDevicePlayer::WaitRule rule,
                          std::function<std::optional<Bytes>(std::size_t, const Bytes&)> answer = {})
    {
        player.reset();
        player.emplace(pty, clock, std::move(rule), [this, answer](std::size_t index, const Bytes& request) {
            if (answer)
                if (std::optional<Bytes> replaced = answer(index, request))
                    return *replaced;
            return device.respond(request);
        });
        return *player;
    }

    // Holds the worker when it sends request `index`.
    void holdAtRequest(std::size_t index)
    {
        player->onRequest([this, index](std::size_t i, const Bytes&) {
            if (i == index)
                hold.arriveAndWait();
        });
    }

    std::vector<platform::WindowMessage> messagesWithId(platform::MessageId id) const
    {
        std::vector<platform::WindowMessage> found;
        for (const platform::WindowMessage& m : queue.posted())
            if (m.id == id)
                found.push_back(m);
        return found;
    }

    ExtDevice device;
};

} // namespace testsupport
