#pragma once
// What the editor tests share: a modal run without a nested loop, key presses, and UI-text
// tables in both languages for the screenshots.
#include <QCoreApplication>
#include <QDialog>
#include <QTest>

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
            {20, "关闭并继续"},   {135, "功能码"},     {137, "取值范围"},
            {138, "当前值"},      {140, "出厂值"},     {141, "修改方式"},
            {142, "分组"},        {149, "参数名"},     {150, "月"},
            {151, "日"},          {152, "时"},         {153, "分"},
            {155, "随时可改"},    {156, "停机可改"},   {157, "只读"},
            {160, "常闭"},        {161, "常开"},       {165, "高电平有效"},
            {166, "低电平有效"},  {225, "参数组"},     {227, "修改并下载"},
            {240, "第一项"},      {241, "第二项"},     {242, "选项"},
        };
        for (const auto& [index, text] : rows)
            t[static_cast<std::size_t>(index)] = text;
        return t;
    }();
    return texts;
}

} // namespace editortest
