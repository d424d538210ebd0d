/*
 * Compares UTF-16 code units with fixed ASCII ranges, so accented letters, full-width digits and
 * surrogate halves are refused in both modes; the user-name mode adds a few signs.
 */
#include "app/admin/InputCharRules.h"

#include <QStringView>

bool InputCharRules::Accepts(QChar c, InputCharMode mode)
{
    const char16_t u = c.unicode();
    const bool letter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    const bool digit = u >= u'0' && u <= u'9';
    if (letter || digit)
        return true;
    return mode == InputCharMode::UserName && QStringView(u"-_@$&%#").contains(c);
}

bool InputCharRules::AcceptsAll(const QString& text, InputCharMode mode)
{
    for (const QChar c : text)
        if (!Accepts(c, mode))
            return false;
    return true;
}
