#pragma once

#include "framework/db/Connection.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QTableWidget;

namespace menuworks {

// "Existencias": how much of one product each warehouse holds, read-only,
// from the view qryExistenciasByAlmacen in the view's order (by warehouse).
// The product editors open it from their stock button for a stored product.
// It changes nothing itself; given a recorder, "Registrar entrada"
// (cmdEntrada) and "Inventario físico" (cmdInventario) open those documents
// on the product and the grid shows the stock they left. "&Cerrar" or the
// close box closes it. A product without stock, or a query that cannot run,
// leaves the grid empty without a message.
class dlgExistencias : public QDialog
{
    Q_OBJECT
public:
    explicit dlgExistencias(QWidget* parent = nullptr);

    // The caption above the grid (the product's description), the product's
    // key and the connection the rows are read from.
    void SetObject(const QString& sCad, qint64 PK, db::Connection* Cnn);

    QTableWidget* grid() const { return m_grid; }

    // Records a stock document of that kind (1 receipt, 2 count) on the
    // product; true when one was recorded.
    using Recorder = std::function<bool(int kind)>;
    void SetRecorder(Recorder recorder);

private:
    void loadRows();

    QPointer<db::Connection> m_cnn;
    qint64 m_key = 0;
    QLabel* m_label;
    QTableWidget* m_grid;
    Recorder m_recorder;
    QWidget* m_documents = nullptr;
};

} // namespace menuworks
