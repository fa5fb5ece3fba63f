#pragma once

#include "framework/db/Connection.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace catalogkit {

// "Estadísticas": a small window of one product's sales by month, newest
// month first: the quantity sold and its amount (quantity by price) on the
// tickets and invoices that were not cancelled. Given the connection and
// the product's key, Display shows it as a window of its own (no owner);
// it closes itself with "&Cerrar" and is gone once closed. A product
// never sold says so.
class ProductStatistics : public QWidget
{
    Q_OBJECT
public:
    explicit ProductStatistics(QWidget* parent = nullptr);

    void SetConnection(db::Connection* cnn) { m_cnn = cnn; }
    void SetProduct(qint64 key) { m_key = key; }
    // Reads the sales and shows the window.
    Q_INVOKABLE void Display();

    QTableWidget* grid() const { return m_grid; }

private:
    void load();

    QPointer<db::Connection> m_cnn;
    qint64 m_key = 0;
    QLabel* m_product;
    QLabel* m_none;
    QTableWidget* m_grid;
};

} // namespace catalogkit
