// Draws the program's pictures into the folder given on the command line.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

#include "Artwork.h"

namespace {

// The null format lets Qt choose it from the name's suffix; quality -1 means its default. A
// failure is told here and left to the caller to count.
bool save(const QDir& dir, const char* name, const QImage& image, int quality = -1)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (image.save(path, nullptr, quality))
        return true;
    std::fprintf(stderr, "vurn_pics: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the pictures are made, since drawing text with QFont needs it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vurn_pics <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath makes missing parent folders too and succeeds if the folder is already there.
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "vurn_pics: cannot make %s\n", argv[1]);
        return 1;
    }
    // &= has no short circuit, so one failed file does not stop the rest, but the exit status is
    // still 1.
    bool ok = true;
    ok &= save(dir, "LoadPic.jpg", artwork::LoginPicture(), 92);
    ok &= save(dir, "MostBk.jpg", artwork::MainBackground(), 92);
    ok &= save(dir, "TitlBk_1.jpg", artwork::TitleStripLeft(), 95);
    ok &= save(dir, "TitlBk_2.jpg", artwork::TitleStripRight(), 95);
    ok &= save(dir, "Shaft.png", artwork::Shaft());
    ok &= save(dir, "WaveBk.png", artwork::WaveBackground());
    ok &= save(dir, "Minimise.png", artwork::MinimiseImage());
    ok &= save(dir, "Close.png", artwork::CloseImage());
    for (int frame = 0; frame < 12; ++frame) {
        // Two digits with a leading zero: CarDoor00.png to CarDoor11.png.
        const QByteArray name = QStringLiteral("CarDoor%1.png").arg(frame, 2, 10, QLatin1Char('0')).toLatin1();
        ok &= save(dir, name.constData(), artwork::CarDoor(frame));
    }
    return ok ? 0 : 1;
}
