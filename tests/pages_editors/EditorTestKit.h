#pragma once
// What the editor tests share: a modal run without a nested loop, key presses, UI-text tables
// in both languages, and looks at what an editor shows a person.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/UiTextCatalogue.h"

namespace editortest {

inline void open(QDialog& dialog)
{
    dialog.setModal(true);
    dialog.show();
    QCoreApplication::processEvents();
}

inline void press(QWidget* target, Qt::Key key)
{
    QTest::keyClick(target, key);
    QCoreApplication::processEvents();
}

// A click with the mouse on the square of a check box, and what it set off handled.
inline void clickBox(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
    QCoreApplication::processEvents();
}

// Acts on the next modal dialog of type Dialog once it is up (polling the event loop), for
// code that runs a dialog with DoModal. `runs()` tells how many dialogs it acted on; it stops
// acting when it goes out of scope.
template <class Dialog>
class ModalScript {
public:
    explicit ModalScript(std::function<void(Dialog&)> act) : act_(std::move(act)), timer_(std::make_unique<QTimer>())
    {
        QObject::connect(timer_.get(), &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                dialog != nullptr && dialog->isVisible()) {
                ++runs_;
                act_(*dialog);
            }
        });
        timer_->start(5);
    }
    int runs() const { return runs_; }

private:
    std::function<void(Dialog&)> act_;
    std::unique_ptr<QTimer> timer_;
    int runs_ = 0;
};

// The texts of the shown labels and buttons under `dialog`, in no particular order.
inline std::vector<std::string> ShownTexts(const QWidget& dialog)
{
    std::vector<std::string> texts;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&dialog))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.push_back(label->text().toStdString());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.push_back(button->text().toStdString());
    }
    return texts;
}

// The shown texts under `dialog` that a person cannot read whole: a label line wider or a
// label taller than its control (a label that breaks its lines: the lines it needs), a check box or a button whose
// caption needs more room than it has, a list whose chosen entry is wider than its field, and any of these reaching
// outside the dialog. Each as "text: what does not fit".
inline std::vector<std::string> TextsCutOff(const QWidget& dialog)
{
    std::vector<std::string> cut;
    const auto note = [&cut](const QString& text, const QString& what) {
        cut.push_back((text + QStringLiteral(": ") + what).toStdString());
    };
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&dialog))
            continue;
        const QFontMetrics metrics(widget->font());
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const QRect needed = metrics.boundingRect(
                    QRect(0, 0, room.width(), 10000), static_cast<int>(label->alignment()) | Qt::TextWordWrap, text);
                if (needed.width() > room.width() || needed.height() > room.height())
                    note(text, QStringLiteral("%1 x %2 of %3 x %4 pixels")
                                   .arg(needed.width())
                                   .arg(needed.height())
                                   .arg(room.width())
                                   .arg(room.height()));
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
        } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
            text = box->text();
            if (box->sizeHint().width() > box->width())
                note(text, QStringLiteral("%1 of %2 pixels wide").arg(box->sizeHint().width()).arg(box->width()));
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            text = button->text();
            const int needed = metrics.horizontalAdvance(text) + button->style()->pixelMetric(QStyle::PM_ButtonMargin)
                               + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            if (needed > button->width())
                note(text, QStringLiteral("%1 of %2 pixels wide").arg(needed).arg(button->width()));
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
        } else {
            continue;
        }
        const QRect inDialog(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        if (!dialog.rect().contains(inDialog))
            note(text, QStringLiteral("outside the dialog"));
    }
    return cut;
}

// The built-in English texts.
inline const UiTextTable& EnglishTexts()
{
    static const UiTextTable texts(std::begin(kBuiltInUiTexts), std::end(kBuiltInUiTexts));
    return texts;
}

// The Chinese column of the seed table for the texts the editors show.
inline const UiTextTable& ChineseTexts()
{
    static const UiTextTable texts = [] {
        UiTextTable t = EnglishTexts();
        const std::pair<int, const char*> rows[] = {
            {20, "关闭并继续"},  {135, "功能码"}, {137, "取值范围"},   {138, "当前值"},     {140, "出厂值"},
            {141, "修改方式"},   {142, "分组"},   {149, "参数名"},     {150, "月"},         {151, "日"},
            {152, "时"},         {153, "分"},     {155, "随时可改"},   {156, "停机可改"},   {157, "只读"},
            {160, "常闭"},       {161, "常开"},   {165, "高电平有效"}, {166, "低电平有效"}, {225, "参数组"},
            {227, "修改并下载"}, {240, "第一项"}, {241, "第二项"},     {242, "选项"},
        };
        for (const auto& [index, text] : rows)
            t[static_cast<std::size_t>(index)] = text;
        return t;
    }();
    return texts;
}

} // namespace editortest
