// The UI thread's hold on the protocol objects' tables: which table locks it holds, and that it
// lets them go when it ends.
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "devicelink/LinkTablesLock.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

// Whether another thread (a worker about to decode) could take the object's table lock now.
bool FreeForAnotherThread(CDeviceComm& link)
{
    return std::async(std::launch::async,
                      [&link] {
                          const bool taken = link.TableLock().try_lock();
                          if (taken)
                              link.TableLock().unlock();
                          return taken;
                      })
        .get();
}

} // namespace

TEST(LinkTablesLockTest, HoldsTheTableLockOfEachObjectGivenAndFreesThemAtItsEnd)
{
    CRegisterComm reg;
    CExtComm ext;
    struct Case {
        const char* what;
        CDeviceComm* link;
        CDeviceComm* other;
        bool regHeld;
        bool extHeld;
    };
    // clang-format off
    const Case cases[] = {
        {"both objects",            &reg,    &ext,    true,  true},
        {"the other order",         &ext,    &reg,    true,  true},
        {"one object",              &reg,    nullptr, true,  false},
        {"only the second given",   nullptr, &ext,    false, true},
        {"the same object twice",   &ext,    &ext,    false, true},
        {"none",                    nullptr, nullptr, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<LinkTablesLock> hold;
        hold.emplace(c.link, c.other);
        EXPECT_EQ(FreeForAnotherThread(reg), !c.regHeld);
        EXPECT_EQ(FreeForAnotherThread(ext), !c.extHeld);
        hold.reset();
        EXPECT_TRUE(FreeForAnotherThread(reg));
        EXPECT_TRUE(FreeForAnotherThread(ext));
    }
}

TEST(LinkTablesLockTest, WaitsForAWorkerThatHoldsOneOfTheLocksAndTakesBothOnceItIsDone)
{
    CRegisterComm reg;
    CExtComm ext;
    // A worker in the middle of a decode into the extended object's tables.
    std::unique_lock decoding(ext.TableLock());
    std::promise<void> held;
    auto ui = std::async(std::launch::async, [&] {
        const LinkTablesLock hold(&reg, &ext);
        held.set_value();
    });
    std::future<void> heldNow = held.get_future();
    EXPECT_EQ(heldNow.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "the hold does not start while the worker decodes";
    decoding.unlock();
    EXPECT_EQ(heldNow.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ui.get();
    EXPECT_TRUE(FreeForAnotherThread(reg));
    EXPECT_TRUE(FreeForAnotherThread(ext));
}
