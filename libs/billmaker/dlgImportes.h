#pragma once

#include "libs/billmaker/Invoicing.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSet>

#include <functional>

class QLabel;
class QTableView;

namespace billmaker {

// The rows of the amount split as a grid: the columns ID (hidden), Fecha,
// Cliente, Serie, Folio, Subtotal, IVA, Total, Propina and GranTotal; a
// read-only column is shaded E0E0E0. An accepted edit of Total or Propina
// follows ImportesRules; a refused one keeps the cell's previous value.
class ImportesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ID, Fecha, Cliente, Serie, Folio, Subtotal, IVA, Total, Propina, GranTotal, ColumnCount };
    static QString fieldName(int column);

    explicit ImportesModel(QObject* parent = nullptr);

    QList<ImporteRow> rows;
    ImportesRules rules;
    QSet<int> readOnly;
    std::function<void(const QString&)> say;

    void append(const ImporteRow& row);
    Currency suma(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
};

// "Importes a facturar": one row per invoice to issue, with the sums of
// Total, Propina and Gran Total beneath. "Facturar >>" accepts the rows;
// "Cancelar" and the close box give up.
class dlgImportes : public QDialog
{
    Q_OBJECT
public:
    explicit dlgImportes(QWidget* parent = nullptr);

    bool Aceptado = false;
    double TasaImpuesto = 0;
    Currency TotalMaximo;
    Currency PropinaMaxima;

    ImportesModel& model() { return *m_model; }
    QTableView* DBG() const { return m_grid; }
    // Shades the read-only columns and sets the limits into the rules.
    void prepare();

private:
    void refreshSums();

    ImportesModel* m_model;
    QTableView* m_grid;
    QLabel* m_sumTotal;
    QLabel* m_sumPropina;
    QLabel* m_sumGranTotal;
};

} // namespace billmaker
