/*
 * Holds the table mutexes of one or two protocol objects until the LinkTablesLock is destroyed.
 */
#include "LinkTablesLock.h"

#include "devicelink/CDeviceComm.h"

#include <utility>

LinkTablesLock::LinkTablesLock(CDeviceComm* link, CDeviceComm* other)
{
    if (other == link)
        other = nullptr;
    if (link == nullptr)
        std::swap(link, other);
    if (link == nullptr)
        return;
    // Deferred, since std::lock below needs both mutexes not yet held by this object.
    first_ = std::unique_lock(link->TableLock(), std::defer_lock);
    if (other == nullptr) {
        first_.lock();
        return;
    }
    second_ = std::unique_lock(other->TableLock(), std::defer_lock);
    std::lock(first_, second_);
}
