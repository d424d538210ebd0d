#pragma once
// The handovers of the five tab pages, one per page: each owns its page and writes the fields of
// it that the main window fills, at the moments app/shell/PageHandover.h names.
#include <memory>

#include "app/shell/PageHandover.h"

std::unique_ptr<PageHandover> MakeMonitorHandover(int tab);
std::unique_ptr<PageHandover> MakeParamHandover(int tab);
std::unique_ptr<PageHandover> MakeWaveHandover(int tab);
std::unique_ptr<PageHandover> MakeDataHandover(int tab);
// The fault help keeps the kind found at connect: the 40-floor switch does not reach it.
std::unique_ptr<PageHandover> MakeHelpHandover(int tab);
