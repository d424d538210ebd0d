#pragma once
// Looking up the UI-text table from the Qt side: entry n of the table, or an empty text when the
// table is not there yet or has no entry n.
#include <QString>

#include <string>
#include <vector>

QString UiText(const std::vector<std::string>* table, int index);
