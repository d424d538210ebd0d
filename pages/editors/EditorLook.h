#pragma once
// The look the value editors share: caption labels in blue on white, drawn on the dialog's
// own background.
class CStaX;
class QWidget;

CStaX* MakeEditorCaption(QWidget* parent);
