// A small window that asks for a repaint every 2 ms and keeps the longest time between two of
// its paints while armed: how long the program's UI thread leaves a window that needs drawing
// undrawn, whatever the program itself has to draw.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace benchsupport {

class PaintGapProbe : public QWidget {
public:
    PaintGapProbe()
    {
        resize(40, 40);
        show();
        QObject::connect(&ticker_, &QTimer::timeout, this, [this] { update(); });
        ticker_.start(2);
    }
    void Arm()
    {
        armed_ = true;
        last_.start();
        longestMs_ = 0;
        paints_ = 0;
    }
    void Disarm()
    {
        // The stretch from the last paint to the end counts as a gap too.
        Note();
        armed_ = false;
    }
    double LongestGapMs() const { return longestMs_; }
    int Paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!armed_)
            return;
        ++paints_;
        Note();
    }

private:
    void Note()
    {
        longestMs_ = std::max(longestMs_, static_cast<double>(last_.nsecsElapsed()) / 1e6);
        last_.restart();
    }
    QTimer ticker_;
    bool armed_ = false;
    QElapsedTimer last_;
    double longestMs_ = 0;
    int paints_ = 0;
};

} // namespace benchsupport
