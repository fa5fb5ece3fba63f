#pragma once

#include "framework/core/Currency.h"

#include <QDialog>
#include <QString>

#include <optional>

class Currency;
class QTreeWidget;
class QTreeWidgetItem;

namespace pos {

class cAppLogic;

// "Cortesía": courtesy discounts on the lines of an open table account — a
// percentage per line, one for every line, or 100 % for the whole account.
// It lists the account's kitchen-order lines of prepared dishes (recipes)
// and its sale lines of other products, so each dish or article is listed
// once, where its discount reaches the sale (lines with a second discount
// and lines of disabled products are left out) and keeps the percentages on screen; the
// caller reads OKButton and WithChanges and, inside its own transaction,
// calls Update to write them as each changed line's first discount and
// rebuild the sale.
class dlgCortesia : public QDialog
{
    Q_OBJECT
public:
    // `allowWholeCourtesy`: the program can charge a wholly discounted
    // account (a cash register); the waiter terminal cannot.
    dlgCortesia(cAppLogic& logic, bool allowWholeCourtesy, QWidget* parent = nullptr);

    bool OKButton = false;
    bool WithChanges = false;

    // Keeps the sale key and lists its lines.
    void LoadData(qint64 sale);
    // Writes the changed percentages inside the caller's transaction: true
    // when everything was written; on false the caller rolls back and then
    // shows UpdateError (nothing is shown while the transaction is open).
    bool Update();
    // Why the last Update failed ("" after a success).
    QString UpdateError;

    QTreeWidget* lvw() const { return m_list; }

    // The list's columns.
    enum Column { Cantidad, Descripcion, Importe, Descuento, D1original, IClase };

private:
    void percentagePressed(int index);
    void indicatePercentage();
    void wholeAccount();
    void aceptar();
    void cancelar();
    bool ValidarCambios();
    bool HayElementoSeleccionado();
    bool updateOrderLine(qint64 key, double percentage);
    bool updateSaleLine(qint64 key, double percentage);
    // The percentage answered in an input box, read as every box reads a
    // number; nullopt (after saying why) when it does not read.
    std::optional<double> typedPercentage(const std::optional<QString>& answer);
    // The account's global discount on a sale line after its courtesy.
    Currency globalShare(double global, Currency price, Currency courtesy, double quantity);

    cAppLogic& m_logic;
    bool m_allowWholeCourtesy;
    qint64 m_sale = 0;
    QTreeWidget* m_list;
};

} // namespace pos
