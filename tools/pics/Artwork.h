#pragma once
// The program's pictures, drawn from scratch: the login picture, the main window's background
// and title strip, the monitor's shaft and car-and-door frames, the waveform plot background and
// the main window's caption images.
#include <QImage>

namespace artwork {

QImage LoginPicture();     // 700 x 420
QImage MainBackground();   // 1000 x 624
QImage TitleStripLeft();   // 250 x 50
QImage TitleStripRight();  // 750 x 50
QImage Shaft();            // 124 x 583
QImage CarDoor(int frame); // 68 x 70; frame 0 closed .. 11 fully open
QImage WaveBackground();   // 700 x 500
QImage MinimiseImage();    // 21 x 21
QImage CloseImage();       // 21 x 21

} // namespace artwork
