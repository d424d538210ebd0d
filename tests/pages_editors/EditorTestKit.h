#pragma once
// What the editor tests share: a modal run without a nested loop, key presses, and UI-text
// tables in both languages.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QStyle>
#include <QStyleOptionButton>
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
