#pragma once
// Where the pages put their modeless progress box (CShowOnlyDlg). As a bar the box is 340 x 130
// above the primary screen's centre, whatever page owns it and wherever the main window stands.
// As the list of the items a download could not write it is 340 x 180, a little lower and to the
// right of a centre: the screen's for the extended protocol's collection, the page's for the
// register protocol's refusals.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace ProgressBoxPlacement {

// The screen the places are measured on; the usual screen size when there is none.
inline QRect ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

inline QRect BarArea(const QRect& screen) { return {screen.width() / 2 - 170, screen.height() / 2 - 200, 340, 130}; }

inline QRect TextArea(const QRect& screen) { return {screen.width() / 2 - 100, screen.height() / 2 - 120, 340, 180}; }

// The box gets that size (its own fixed size is the template's) and stands at that place.
inline void Place(QWidget& box, const QRect& area)
{
    box.setFixedSize(area.size());
    box.move(area.topLeft());
}

inline void PlaceAsBar(QWidget& box) { Place(box, BarArea(ScreenArea())); }

inline void PlaceAsText(QWidget& box) { Place(box, TextArea(ScreenArea())); }

// `pageSize` is the page's client size as its owner lays it out.
inline void PlaceAsTextOnPage(QWidget& box, const QWidget& page, const QSize& pageSize)
{
    const QRect onPage = TextArea(QRect(QPoint(0, 0), pageSize));
    Place(box, QRect(page.mapToGlobal(onPage.topLeft()), onPage.size()));
}

} // namespace ProgressBoxPlacement
