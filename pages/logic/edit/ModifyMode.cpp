/*
 * Maps a record's operate mode to its display text and to whether it may be changed now; only the
 * stopped mode looks at `running`.
 */
#include "pages/logic/edit/ModifyMode.h"

#include "records/Enums.h"

namespace edit {

ModifyMode ModifyModeOf(int operate, bool running, const UiTextTable* texts)
{
    switch (operate) {
    case OP_ANYTIME:
        return {UiText(texts, kUiOperateAnytime), true};
    case OP_STOPPED:
        return {UiText(texts, kUiOperateStopped), !running};
    case OP_READONLY:
        return {UiText(texts, kUiOperateReadOnly), false};
    default:
        return {};
    }
}

} // namespace edit
