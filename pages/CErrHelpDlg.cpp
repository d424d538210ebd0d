#include "pages/CErrHelpDlg.h"

CErrHelpDlg::CErrHelpDlg(QWidget* parent) : PagePlaceholder(QStringLiteral("Fault help"), parent) {}

CErrHelpDlg::~CErrHelpDlg() = default;

void CErrHelpDlg::LoadFaultInfo() {}
