#pragma once
// What a window shows a person, for the tests that check its pictures: the texts it shows, and
// the ones that do not fit where they are drawn, in its controls and in its table lists.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// The texts of the shown labels, buttons and group boxes under `window`, in no particular order.
inline std::vector<std::string> ShownTexts(const QWidget& window)
{
    std::vector<std::string> texts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.push_back(label->text().toStdString());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.push_back(button->text().toStdString());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            texts.push_back(group->title().toStdString());
    }
    return texts;
}

// The shown texts under `window` that a person cannot read whole: a label line wider or a label
// taller than its control (a label that breaks its lines: the lines it needs), a button, check
// box, radio button or group box whose caption needs more room than it has, a list whose chosen entry is
// wider than its field, and any of these reaching outside the window. Each as "text: what does
// not fit". The push buttons in `wrappingButtons` break their captions into lines at word
// boundaries: theirs must fit the button's contents in the lines it needs.
inline std::vector<std::string> TextsCutOff(const QWidget& window,
                                            const std::vector<const QPushButton*>& wrappingButtons = {})
{
    std::vector<std::string> cut;
    const auto note = [&cut](const QString& text, const QString& what) {
        cut.push_back((text + QStringLiteral(": ") + what).toStdString());
    };
    // A text broken into lines at word boundaries (with these alignment flags) inside `room`.
    const auto noteWrappedIfCut = [&note](const QString& text, const QFontMetrics& metrics, int flags,
                                          const QRect& room) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), flags | Qt::TextWordWrap, text);
        if (needed.width() > room.width() || needed.height() > room.height())
            note(text, QStringLiteral("%1 x %2 of %3 x %4 pixels")
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height()));
    };
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        const QFontMetrics metrics(widget->font());
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                noteWrappedIfCut(text, metrics, static_cast<int>(label->alignment()), room);
                continue;
            }
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString& line : lines)
                if (metrics.horizontalAdvance(line) > room.width())
                    note(line,
                         QStringLiteral("%1 of %2 pixels wide").arg(metrics.horizontalAdvance(line)).arg(room.width()));
            const int height = metrics.height() + (static_cast<int>(lines.size()) - 1) * metrics.lineSpacing();
            if (height > room.height())
                note(text, QStringLiteral("%1 of %2 pixels high").arg(height).arg(room.height()));
        } else if (const auto* wrapping = qobject_cast<const QPushButton*>(widget);
                   wrapping != nullptr
                   && std::find(wrappingButtons.begin(), wrappingButtons.end(), wrapping) != wrappingButtons.end()) {
            text = wrapping->text();
            QStyleOptionButton option;
            option.initFrom(wrapping);
            option.text = text;
            const QRect room = wrapping->style()->subElementRect(QStyle::SE_PushButtonContents, &option, wrapping);
            noteWrappedIfCut(text, metrics, Qt::AlignCenter, room);
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            text = button->text();
            const int needed = metrics.horizontalAdvance(text) + button->style()->pixelMetric(QStyle::PM_ButtonMargin)
                               + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            if (needed > button->width())
                note(text, QStringLiteral("%1 of %2 pixels wide").arg(needed).arg(button->width()));
        } else if (const auto* box = qobject_cast<const QAbstractButton*>(widget)) {
            // A check box or a radio button: its mark, the gap and the caption.
            text = box->text();
            if (box->sizeHint().width() > box->width())
                note(text, QStringLiteral("%1 of %2 pixels wide").arg(box->sizeHint().width()).arg(box->width()));
        } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            text = list->currentText();
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.currentText = text;
            const QRect field =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            if (metrics.horizontalAdvance(text) > field.width())
                note(text,
                     QStringLiteral("%1 of %2 pixels wide").arg(metrics.horizontalAdvance(text)).arg(field.width()));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            text = group->title();
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = text;
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            if (!text.isEmpty() && (label.left() < 0 || label.right() >= group->width()))
                note(text, QStringLiteral("%1 of %2 pixels wide").arg(label.width()).arg(group->width()));
        } else {
            continue;
        }
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!window.rect().contains(inWindow))
            note(text, QStringLiteral("outside the window"));
    }
    return cut;
}

// The texts of a table list that a person cannot read whole: a header label or a cell wider than
// its column (with the margins the list draws beside a text), and a cell lying outside the
// list's visible area. Each as "text: what does not fit".
inline std::vector<std::string> ListTextsCutOff(const QTableWidget& list)
{
    std::vector<std::string> cut;
    const auto note = [&cut](const QString& text, const QString& what) {
        cut.push_back((text + QStringLiteral(": ") + what).toStdString());
    };
    const QStyle* style = list.style();
    const QHeaderView* header = list.horizontalHeader();
    const int headerMargins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int column = 0; column < list.columnCount(); ++column) {
        if (list.isColumnHidden(column))
            continue;
        const int width = list.columnWidth(column);
        if (header->isVisibleTo(&list)) {
            if (const QTableWidgetItem* title = list.horizontalHeaderItem(column)) {
                const int needed = QFontMetrics(header->font()).horizontalAdvance(title->text()) + headerMargins;
                if (needed > width)
                    note(title->text(), QStringLiteral("%1 of %2 pixels wide").arg(needed).arg(width));
            }
        }
        for (int row = 0; row < list.rowCount(); ++row) {
            const QTableWidgetItem* item = list.item(row, column);
            if (item == nullptr || list.isRowHidden(row) || item->text().isEmpty())
                continue;
            const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : list.font();
            const int needed = QFontMetrics(font).horizontalAdvance(item->text()) + cellMargins;
            if (needed > width)
                note(item->text(), QStringLiteral("%1 of %2 pixels wide").arg(needed).arg(width));
            if (!list.viewport()->rect().contains(list.visualItemRect(item)))
                note(item->text(), QStringLiteral("outside the list"));
        }
    }
    return cut;
}

} // namespace testsupport
