#pragma once
// Draws one cell of the owner-drawn list: background by list, column and cell, text colour by
// selection, control, column and cell, the list font, and a too-wide text broken once.
#include <QStyledItemDelegate>

class ClistCtrlX;

class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListCellDelegate(const ClistCtrlX& list, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ClistCtrlX& list_;
};
