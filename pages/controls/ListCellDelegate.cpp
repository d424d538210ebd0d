/*
 * Paints a cell straight from the list's content, colour marks and fonts, using the model index
 * only for its row and column. Backgrounds are laid down first, then the text colour is settled,
 * and last the text is wrapped, placed by the ink of its lines and drawn. Wrapping goes through
 * the same ListTextWrap call that ListColumnFit measures with, so the two must keep the same font
 * and margins for fitted texts to appear whole.
 */
#include "pages/controls/ListCellDelegate.h"

#include <QPainter>

#include <algorithm>
#include <optional>
#include <vector>

#include "pages/logic/ListTextWrap.h"
#include "pages/controls/ClistCtrlX.h"
#include "pages/controls/ListLook.h"

ListCellDelegate::ListCellDelegate(const ClistCtrlX& list, QObject* parent) : QStyledItemDelegate(parent), list_(list)
{
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    const ListColorMarks& marks = list_.Content().Colors();
    QRect cell = option.rect;
    if (column == 0)
        cell.adjust(-ListLook::kFirstColumnShift, 0, 0, 0);

    painter->save();
    // The first column's rectangle is widened to the left below, and the clip keeps its fill
    // inside the real cell. The save and restore around it stop clip, font and pen from leaking
    // into the next cell.
    painter->setClipRect(option.rect);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    if (selected) {
        painter->fillRect(cell, option.palette.color(QPalette::Active, QPalette::Highlight));
    } else {
        // Later fills cover earlier ones, so a cell's background wins over its column's, and that
        // over the list's. A selected row shows none of them.
        painter->fillRect(cell, ListLook::ToQColor(list_.BkColor()));
        if (const auto c = marks.ColumnBackground(column))
            painter->fillRect(cell, ListLook::ToQColor(*c));
        if (const auto c = marks.CellBackground(column, row))
            painter->fillRect(cell, ListLook::ToQColor(*c));
    }

    QColor text = selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText)
                           : ListLook::ToQColor(list_.TextColor());
    // The cell's mark replaces the column's, and either replaces the list's text colour.
    std::optional<ColorRef> mark = marks.ColumnText(column);
    if (const auto c = marks.CellText(column, row))
        mark = c;
    if (mark) {
        // A mark keeps its colour on the selection bar, made readable there where it is not.
        text = ListLook::ToQColor(*mark);
        if (selected)
            text = ListLook::ReadableOn(text, option.palette.color(QPalette::Active, QPalette::Highlight));
    }
    // Comes after the marks so that stale grey overrides them; a selected row keeps its colour
    // from above.
    if (list_.Stale() && column > 0 && !selected)
        text = ListLook::kStaleText;

    // The vertical centring follows the line height of the window's own font.
    const int lineHeight = QFontMetrics(list_.font()).height();
    const QFont font = list_.CellFont();
    const QFontMetrics metrics(font);
    const QRect room = cell.adjusted(ListLook::kTextMargin, 0, -ListLook::kTextMargin, 0);
    const WrappedText wrapped = ListTextWrap::WrapCell(
        list_.Content().Text(row, column), room.width(), cell.height(), lineHeight, [&metrics](std::string_view utf8) {
            return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        });
    painter->setFont(font);
    painter->setPen(text);
    const QStringList lines = QString::fromStdString(wrapped.Text).split(QLatin1Char('\n'));
    std::vector<ListTextWrap::LineInk> ink;
    for (const QString& line : lines) {
        const QRect glyphs = metrics.tightBoundingRect(line);
        // Qt counts y downwards from the baseline, so top is negative for ink above it, and bottom
        // is the last row inside the rectangle. A top of -9 and a bottom of 1 give 9 pixels above
        // and 2 below.
        ink.push_back({std::max(0, -glyphs.top()), std::max(0, glyphs.bottom() + 1)});
    }
    const ListTextWrap::LinePlaces places =
        ListTextWrap::PlaceLines(ink, wrapped.TopOffset, cell.height(), metrics.ascent(), metrics.height(), lineHeight);
    int baseline = room.top() + places.FirstBaseline;
    for (int i = 0; i < places.Lines; ++i) {
        // A line wider than its room ends in an ellipsis instead of running out of the cell.
        const bool cutShort = i + 1 == places.Lines && places.Lines < lines.size();
        const QString line = cutShort ? lines[i] + QStringLiteral("\u2026") : lines[i];
        painter->drawText(QPoint(room.left(), baseline), metrics.elidedText(line, Qt::ElideRight, room.width()));
        baseline += places.Pitch;
    }
    painter->restore();
}
