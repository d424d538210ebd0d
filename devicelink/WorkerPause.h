#pragma once
// Holds the polling worker for the length of one write on the UI thread: suspends it (once it
// is parked between two exchanges), waits 10 ms, and on leaving the scope waits 10 ms and
// resumes it, on every path. With no worker it only waits.
//
//     {
//         WorkerPause pause(m_pRegComm->GetThread());
//         result = m_pRegComm->WriteRegister(1, address, 0x60, 0x00);
//     }
//
// Not to be used while holding the protocol object's table lock: the worker may be waiting
// for that lock and could then never reach the point where it parks.
class CCommThread;

class WorkerPause {
public:
    explicit WorkerPause(CCommThread* worker);
    ~WorkerPause();
    WorkerPause(const WorkerPause&) = delete;
    WorkerPause& operator=(const WorkerPause&) = delete;

    static constexpr int kSettleMs = 10;

private:
    CCommThread* worker_;
};
