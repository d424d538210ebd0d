/*
 * Decides by key alone for Esc and Space; Return and Enter depend on the caller's mode.
 */
#include "widgets/SwallowedKeys.h"

#include <Qt>

bool IsSwallowedKey(int key, EnterKey enterKey)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Space:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enterKey == EnterKey::Swallowed;
    default:
        return false;
    }
}
