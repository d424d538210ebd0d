#include "pages/controls/CHeadCtrlX.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "pages/logic/ListTextWrap.h"
#include "pages/controls/ListLook.h"

CHeadCtrlX::CHeadCtrlX(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setFont(ListLook::ListFont(fontHeight_, fontWidth_));
    // A narrower or wider column can change how many lines its title takes.
    connect(this, &QHeaderView::sectionResized, this, [this] { TitlesChanged(); });
}

void CHeadCtrlX::TitlesChanged()
{
    updateGeometry();
    emit geometriesChanged(); // the list lays its rows out below the header's new height
    viewport()->update();
}

void CHeadCtrlX::SetTitles(std::vector<std::string> titles, std::string alignments)
{
    titles_ = std::move(titles);
    alignments_ = std::move(alignments);
    TitlesChanged();
}

void CHeadCtrlX::SetBackground(ColorRef color, int flag)
{
    red_ = RedOf(color);
    green_ = GreenOf(color);
    blue_ = BlueOf(color);
    flag_ = flag;
    viewport()->update();
}

void CHeadCtrlX::SetHeightFactor(float factor)
{
    heightFactor_ = factor > 0.0f ? factor : 1.0f;
    updateGeometry();
}

void CHeadCtrlX::SetFontHW(int height, int width)
{
    fontHeight_ = height;
    fontWidth_ = width;
    setFont(ListLook::ListFont(fontHeight_, fontWidth_));
    updateGeometry();
}

void CHeadCtrlX::SetTextColor(ColorRef color)
{
    textColor_ = color;
    viewport()->update();
}

int CHeadCtrlX::PlainHeight() const
{
    // One line of the title font with a pixel above and below, as a report list's header is
    // laid out; the style's larger section padding would make the lists' rows overflow the
    // places the pages give them.
    return QFontMetrics(font()).height() + 2;
}

QSize CHeadCtrlX::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    const int factored = static_cast<int>(static_cast<float>(PlainHeight()) * heightFactor_);
    // A title broken into lines is read whole: the header grows to its lines, a pixel above and below.
    const int lines = MostTitleLines();
    const int wrapped = lines > 1 ? lines * QFontMetrics(font()).height() + 2 : 0;
    size.setHeight(std::max(factored, wrapped));
    return size;
}

QRect CHeadCtrlX::TitleRoom(int logicalIndex, const QRect& section) const
{
    const std::size_t index = static_cast<std::size_t>(logicalIndex);
    const char alignment = index < alignments_.size() ? alignments_[index] : '1';
    QRect room = section.adjusted(ListLook::kTextMargin, 0, -ListLook::kTextMargin, 0);
    if (alignment == '0')
        room.adjust(ListLook::kHeaderAlignInset, 0, 0, 0);
    else if (alignment == '2')
        room.adjust(0, 0, -ListLook::kHeaderAlignInset, 0);
    return room;
}

WrappedText CHeadCtrlX::WrappedTitle(int logicalIndex, int roomWidth, int sectionHeight) const
{
    const std::size_t index = static_cast<std::size_t>(logicalIndex);
    const std::string title = index < titles_.size() ? titles_[index] : std::string();
    const QFontMetrics metrics(ListLook::ListFont(fontHeight_, fontWidth_));
    return ListTextWrap::WrapHeader(
        title, roomWidth, sectionHeight, metrics.height(), [&metrics](std::string_view utf8) {
            return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        });
}

int CHeadCtrlX::MostTitleLines() const
{
    int most = 1;
    for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i))
            continue;
        const int room = TitleRoom(i, QRect(0, 0, sectionSize(i), 0)).width();
        const std::string text = WrappedTitle(i, room, 0).Text;
        most = std::max(most, 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    }
    return most;
}

void CHeadCtrlX::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    const QColor background(red_, green_, blue_);
    // The leftmost pixel column stays unfilled: it separates the items.
    painter->fillRect(rect.adjusted(1, 0, 0, 0), background);

    painter->setFont(ListLook::ListFont(fontHeight_, fontWidth_));
    painter->setPen(ListLook::ToQColor(textColor_));

    const std::size_t index = static_cast<std::size_t>(logicalIndex);
    const char alignment = index < alignments_.size() ? alignments_[index] : '1';
    const Qt::Alignment horizontal = alignment == '0'   ? Qt::AlignLeft
                                     : alignment == '2' ? Qt::AlignRight
                                                        : Qt::AlignHCenter;
    QRect textRect = TitleRoom(logicalIndex, rect);
    const WrappedText wrapped = WrappedTitle(logicalIndex, textRect.width(), rect.height());
    textRect.setTop(rect.top() + wrapped.TopOffset);
    painter->setClipRect(rect);
    painter->drawText(textRect, static_cast<int>(horizontal | Qt::AlignTop), QString::fromStdString(wrapped.Text));
    painter->restore();
}

void CHeadCtrlX::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (count() == 0)
        return;
    // The strip beyond the last column takes the header colour as well.
    const int last = logicalIndex(count() - 1);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    if (right + 1 >= viewport()->width())
        return;
    QPainter painter(viewport());
    painter.fillRect(QRect(right + 1, 0, viewport()->width() - right - 1, viewport()->height()),
                     QColor(red_, green_, blue_));
}
