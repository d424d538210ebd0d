#include "pages/CDateOperDlg.h"

CDateOperDlg::CDateOperDlg(QWidget* parent) : PagePlaceholder(QStringLiteral("Data management"), parent) {}

CDateOperDlg::~CDateOperDlg() = default;

void CDateOperDlg::RefreshPage() {}
