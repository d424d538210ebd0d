#pragma once
// Shows a ListContent in a Qt item view. The content changes behind the model's back (the
// fillers write it directly); Sync() then tells the view what changed.
#include <QAbstractTableModel>

#include "pages/logic/ListContent.h"

class ListContentModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListContentModel(const ListContent& content, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Rows added or removed at the end, then every cell repainted. A change of the column
    // count resets the model.
    void Sync();

private:
    const ListContent& content_;
    int rows_ = 0;
    int columns_ = 0;
    unsigned long revision_ = 0;
};
