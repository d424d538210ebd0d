/*
 * Serves the view from cached row and column counts, while cell texts come straight from the
 * content. The counts change only in Sync(), between Qt's begin and end calls, so the view hears
 * of each change.
 */
#include "pages/controls/ListContentModel.h"

ListContentModel::ListContentModel(const ListContent& content, QObject* parent)
    : QAbstractTableModel(parent), content_(content)
{
}

int ListContentModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int ListContentModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ListContentModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(content_.Text(index.row(), index.column()));
}

void ListContentModel::Sync()
{
    if (content_.ColumnCount() != columns_) {
        beginResetModel();
        rows_ = content_.RowCount();
        columns_ = content_.ColumnCount();
        endResetModel();
        revision_ = content_.Revision();
        return;
    }
    // Qt's row ranges are inclusive: growing from 3 to 5 rows announces rows 3 to 4, and shrinking
    // back removes the same two.
    const int rows = content_.RowCount();
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    // An empty table has no valid corner index to report.
    if (content_.Revision() != revision_ && rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1), {Qt::DisplayRole});
    revision_ = content_.Revision();
}
