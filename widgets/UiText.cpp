#include "UiText.h"

QString UiText(const std::vector<std::string>* table, int index)
{
    if (table == nullptr || index < 0 || static_cast<std::size_t>(index) >= table->size())
        return {};
    return QString::fromStdString((*table)[static_cast<std::size_t>(index)]);
}
