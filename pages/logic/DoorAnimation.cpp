/*
 * Steps the door picture between closed and open. OnDoorState handles each pass and OnTick each
 * timer tick; they share the frame and the last resting state, which sets the direction.
 */
#include "pages/logic/DoorAnimation.h"

int DoorAnimation::StateOfDoorCode(int doorCode)
{
    if (doorCode == 1 || doorCode == 3)
        return kMoving;
    if (doorCode == 2)
        return kOpen;
    return kClosed;
}

void DoorAnimation::OnDoorState(int state)
{
    if (state == kClosed) {
        wasOpen_ = false;
        armed_ = true;
        frame_ = kClosedFrame;
        timerRunning_ = false;
    } else if (state == kOpen) {
        wasOpen_ = true;
        armed_ = true;
        frame_ = kOpenFrame;
        timerRunning_ = false;
    } else if (state == kMoving && armed_) {
        timerRunning_ = true;
        armed_ = false;
    }
}

int DoorAnimation::OnTick(int state)
{
    if (state == kMoving) {
        // The frame from before the step is returned, so a run from closed draws 0 first, then 1,
        // and holds at 11.
        const int shown = frame_;
        if (wasOpen_) {
            if (frame_ > kClosedFrame)
                --frame_;
        } else if (frame_ < kOpenFrame) {
            ++frame_;
        }
        return shown;
    }
    frame_ = state == kOpen ? kOpenFrame : kClosedFrame;
    return frame_;
}
