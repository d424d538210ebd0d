#pragma once
// How a record may be changed, as both value editors show it: the text for its operate mode
// and whether it may be changed now (a record changed only while the device stands still may
// not be while it runs; a read-only record or an unknown mode never).
#include <string>
#include <utility>

#include "records/UiTextCatalogue.h"

namespace edit {

struct ModifyMode {
    std::string text; // empty for an unknown operate mode
    bool editable = false;
};

ModifyMode ModifyModeOf(int operate, bool running, const UiTextTable* texts);

// Sets an editor form's modifyMode text and editable flag.
template <typename Form>
void SetModifyMode(Form& form, int operate, bool running, const UiTextTable* texts)
{
    ModifyMode mode = ModifyModeOf(operate, running, texts);
    form.modifyMode = std::move(mode.text);
    form.editable = mode.editable;
}

} // namespace edit
