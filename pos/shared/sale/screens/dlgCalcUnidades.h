#pragma once

#include "pos/shared/sale/UnitCalculator.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace db { class Connection; }

namespace pos {

// The unit calculator ("Calculadora de unidades de medida"): a quantity in
// one of a product's units, shown and returned in its base unit. Every
// call starts with Result 0, so a cancel never returns an earlier result.
class dlgCalcUnidades : public QDialog
{
    Q_OBJECT
public:
    explicit dlgCalcUnidades(db::Connection* connection, QWidget* parent = nullptr);

    qint64 PKProd = 0;
    double Result = 0;

    // Loads the product PKProd and lists its units.
    void ShowData();
    // The whole call as the script makes it: product, quantity, the dialog,
    // the result.
    double Calcular(qint64 product, double quantity);

    QComboBox* fUnidad() const { return m_unit; }
    QLineEdit* fCantidad() const { return m_quantity; }
    QLabel* lblFactor() const { return m_factor; }
    QLabel* lblPzas() const { return m_result; }

    void Recalcular();
    void Aceptar();
    void Cancelar();

private:
    double quantity() const;
    int unit() const;

    db::Connection* m_connection;
    UnitCalculator m_calculator;
    QLabel* m_product;
    QComboBox* m_unit;
    QLineEdit* m_quantity;
    QLabel* m_factor;
    QLabel* m_result;
};

} // namespace pos
