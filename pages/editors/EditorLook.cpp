/*
 * Builds the editors' caption labels, owned by the given parent and showing their text literally,
 * without rich text.
 */
#include "pages/editors/EditorLook.h"

#include "pages/logic/ListColor.h"
#include "pages/label/CStaX.h"

CStaX* MakeEditorCaption(QWidget* parent)
{
    auto* caption = new CStaX(parent);
    caption->SetColors(Rgb(0, 0, 255), Rgb(255, 255, 255));
    caption->SetParentBrush(std::nullopt); // transparent
    caption->setTextFormat(Qt::PlainText);
    return caption;
}
