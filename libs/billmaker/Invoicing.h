#pragma once

#include "framework/folios/FolioService.h"
#include "libs/billmaker/Billmaker.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace db { class Connection; }

namespace billmaker {

// One ticket's amounts divided evenly among n invoices: each invoice's
// total TI = T / n and tip PI = P / n (0 without a tip), its subtotal
// SI = TI / (1 + rate) and its taxes II = TI - SI; every division rounded to
// two decimals with halves to the even digit. The last invoice takes what
// rounding left over (116.00 among three: 38.67, 38.67 and 38.66), so the
// invoices add up to the ticket exactly.
struct Division
{
    Currency total;
    Currency propina;
    Currency subtotal;
    Currency impuesto;
    // The last invoice's share.
    Currency ultimoTotal;
    Currency ultimaPropina;
    Currency ultimoSubtotal;
    Currency ultimoImpuesto;
};
Division dividir(Currency total, Currency propina, double tasa, int n);

// The folio manager of the invoicing: a thin face of the folio service. The
// next folio is only the number proposed on screen; the folio is taken
// inside the caller's transaction when it is saved, unique per series and
// number, and the series' counter never moves backwards.
class FolioManager
{
public:
    struct FolioObj
    {
        qint64 seriesKey = 0;
        QString serie;
        qint64 number = 0;
        folios::Series series;
        folios::Folio saved;
        QString lastErrorDescription;
    };

    // The number the next folio of that series would take now; 0 when the
    // series is not known.
    qint64 nextFolio(db::Connection* cnn, int documento, const QString& serie);
    // A folio of that series and number, not yet recorded (number 0: the
    // series' next number, taken when it is saved); nothing when the series
    // is not known or not active.
    std::optional<FolioObj> createFolio(db::Connection* cnn, int documento, const QString& serie, qint64 folio);
    // The same on a series read already (the invoices of one press read
    // their series once); nothing when it is not active.
    static std::optional<FolioObj> createFolio(const folios::Series& series, qint64 folio);
    // Records the folio (only inside a transaction); false with
    // lastErrorDescription when the number chosen was given already or the
    // series does not allow it.
    bool save(db::Connection* cnn, FolioObj& folio);
    // The series' counter is at least the saved number already.
    bool advanceCounter(FolioObj& folio, bool);
    static QString folioText(const FolioObj& folio);
};

// The concept every invoice carries: product "<FTVN>" in line "<FTV>",
// made the first time they are missing (outside any transaction). The
// product's key and unit; nothing, with the message to show, when it
// cannot be made.
struct Concepto
{
    qint64 key = 0;
    QString unidad;
};
std::optional<Concepto> conceptoFacturacion(db::Connection* cnn, qint64 divisa, QString* message);

// Creates the invoices of one press in one transaction that starts by
// claiming the ticket (its invoicing status moves from 1 to 3 only while it
// is a paid, processed ticket): per invoice a folio, a Venta of kind 4 and
// its one line with the concept and the detail text. True when every
// invoice was saved and the transaction committed; each record then holds
// its invoice's key. Otherwise everything of the press is rolled back but
// the concept, and `message` says why. `invoiceSaved`, when given, hears of
// each invoice saved inside the still open transaction (its position, from 1).
bool GenerarFacturas(db::Connection* cnn, qint64 ticket, const QString& texto, QList<cFact>& facturas,
                     FolioManager& folios, QString* message, const std::function<void(int)>& invoiceSaved = {});

// The rows of the amount split: one invoice each.
struct ImporteRow
{
    int id = 0;
    QDate fecha;
    QString cliente;
    QString serie;
    qint64 folio = 0;
    Currency subtotal;
    Currency iva;
    Currency total;
    Currency propina;
    Currency granTotal;
};

// The rules of the amount split after one cell was edited: a row's total
// sets its subtotal, taxes and grand total; a tip its grand total; the sum
// of totals (of tips) may not exceed the confirmed amount: the edited row
// is lowered by the excess. A total of 0 or less, or a negative tip, is
// refused and the row keeps its previous value. Each returns the message to
// show, or "".
struct ImportesRules
{
    double tasa = 0;
    Currency totalMaximo;
    Currency propinaMaxima;

    QString editTotal(QList<ImporteRow>& rows, int row, Currency value) const;
    QString editPropina(QList<ImporteRow>& rows, int row, Currency value) const;
    void setTotal(ImporteRow& r, Currency value) const;
};
// "$ #,#.00": "$ 1,116.00".
QString formatoLimite(Currency amount);

} // namespace billmaker
