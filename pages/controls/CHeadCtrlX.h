#pragma once
// The grey header of the owner-drawn list: paints its own titles in the list font, wraps a
// title that is too wide at its blanks, and is taller than a plain header by a factor, or as
// tall as the lines of its most wrapped title where that is taller still.
#include <QHeaderView>
#include <string>
#include <vector>

#include "pages/logic/ListColor.h"
#include "pages/logic/ListTextWrap.h"

class CHeadCtrlX : public QHeaderView {
    Q_OBJECT
public:
    explicit CHeadCtrlX(QWidget* parent = nullptr);

    // Column titles and their alignments ('0' left, '1' centre, '2' right).
    void SetTitles(std::vector<std::string> titles, std::string alignments);
    const std::vector<std::string>& Titles() const { return titles_; }

    void SetBackground(ColorRef color, int flag);
    void SetHeightFactor(float factor);
    void SetFontHW(int height, int width);
    void SetTextColor(ColorRef color);

    ColorRef Background() const { return Rgb(red_, green_, blue_); }
    // The height a plain header of the same font would have.
    int PlainHeight() const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The title of a column as it is broken for the room its section gives it.
    WrappedText WrappedTitle(int logicalIndex, int roomWidth, int sectionHeight) const;
    QRect TitleRoom(int logicalIndex, const QRect& section) const;
    int MostTitleLines() const;
    void TitlesChanged();

    std::vector<std::string> titles_;
    std::string alignments_;
    int red_ = 200;
    int green_ = 200;
    int blue_ = 200;
    int flag_ = 0; // kept as the owner set it; painting does not use it
    float heightFactor_ = 1.0f;
    int fontHeight_ = 12;
    int fontWidth_ = 0;
    ColorRef textColor_ = kMarkBlack;
};
