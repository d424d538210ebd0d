/*
 * Passes the looked-up text through fromStdString, which reads it as UTF-8.
 */
#include "UiText.h"

QString QtUiText(const UiTextTable* table, int index) { return QString::fromStdString(UiText(table, index)); }
