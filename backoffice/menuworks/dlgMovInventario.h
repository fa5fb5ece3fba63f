#pragma once

#include "backoffice/menuworks/StockDocument.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace db { class Connection; }

namespace menuworks {

// A stock receipt or a physical count as one document: the warehouse, a
// reference, and one row per product (the product, the unit the quantity
// is in, the stock the warehouse holds now, the quantity received or
// counted and, on a receipt, the cost of one unit). "Guardar" records it
// (stock::record) and closes; what was refused is told and the document
// stays open with nothing stored.
class dlgMovInventario : public QDialog
{
    Q_OBJECT
public:
    dlgMovInventario(stock::Kind kind, db::Connection* cnn, QWidget* parent = nullptr);

    // Puts the product on the first row (an editor's product).
    void SetProduct(qint64 product);
    // The movement recorded (0 until then, or when a count changed nothing).
    qint64 movement() const { return m_movement; }

private:
    void addRow();
    void removeRow();
    void productChosen(int row);
    void unitChosen(int row);
    void showStockOf(int row);
    void save();
    qint64 warehouse() const;
    QComboBox* comboAt(int row, int column) const;
    QLineEdit* boxAt(int row, int column) const;

    stock::Kind m_kind;
    db::Connection* m_cnn;
    QComboBox* m_warehouse;
    QLineEdit* m_notes;
    QTableWidget* m_rows;
    QList<QPair<qint64, QString>> m_products;
    qint64 m_movement = 0;
};

} // namespace menuworks
