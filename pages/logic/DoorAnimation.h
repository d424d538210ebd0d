#pragma once
// The car doors of the shaft picture: twelve frames from closed (0) to open (11), stepped
// every 100 ms while the controller reports the doors moving.
class DoorAnimation {
public:
    static constexpr int kTickMs = 100;
    static constexpr int kClosedFrame = 0;
    static constexpr int kOpenFrame = 11;
    enum : int { kClosed = 0, kMoving = 1, kOpen = 2 };

    // The painter's door state for a door code of the status word: 1 and 3 moving, 2 open,
    // anything else closed.
    static int StateOfDoorCode(int doorCode);

    // The door state of a pass. Closed or open set the frame and stop the timer; moving
    // starts the timer once after the doors were last seen closed or open.
    void OnDoorState(int state);
    // One timer tick with the painter's door state; returns the frame to draw. While moving,
    // the frame then steps towards closed when the doors were open, towards open otherwise.
    int OnTick(int state);

    int Frame() const { return frame_; }
    bool TimerRunning() const { return timerRunning_; }

private:
    bool wasOpen_ = false;
    bool armed_ = false;
    bool timerRunning_ = false;
    int frame_ = kClosedFrame;
};
