#pragma once
// The fonts of the dialogs and captions, by the Windows names they stand in for. "Arial" is
// served by its metric twin where the system has no Arial; Chinese texts fall back to a CJK face.
#include <QFont>

// "Arial" 11 point: the caption titles.
QFont CaptionFont();
// "MS Shell Dlg" 8: the small dialogs' controls.
QFont ShellDlgFont();
// "Microsoft Sans Serif" 12: the progress and notice dialog.
QFont SansSerif12Font();
