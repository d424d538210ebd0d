#pragma once
// The UI thread's hold on the tables a running worker writes: the table lock of each protocol
// object given. A read of a worker's table outside its data message (a drawing, an editor
// opening on a row, a test looking at the values) holds one while it reads and copies what it
// keeps beyond that. The two locks are taken together, so a hold never deadlocks with a worker
// that holds one of them. Never hold one across a modal loop, a wait for the worker, a
// suspension of the worker or an exchange: the worker waits for it before its next decode.
#include <mutex>

class CDeviceComm;

class LinkTablesLock {
public:
    // Null objects are skipped, and the same object given twice is locked once.
    explicit LinkTablesLock(CDeviceComm* link, CDeviceComm* other = nullptr);

private:
    std::unique_lock<std::mutex> first_;
    std::unique_lock<std::mutex> second_;
};
