#pragma once

#include "framework/core/Currency.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace db { class Connection; }

namespace receivables {

// What a credit sale leaves owing.
struct Cargo
{
    qint64 cliente = 0;
    QDateTime fecha;
    QDateTime vencimiento;
    QString referencia;
    QString concepto;
    Currency importe;
    double tipoCambio = 1;
    int tipoDocumento = 0;  // the kind of the document charged (6 ticket, 4 invoice)
    qint64 folio = 0;       // FoliosDocumentos key; 0 none
    qint64 documento = 0;   // Venta key of the document charged
};

// The receivables logic: customer charges (DCxC rows) and their balances.
//
// Rules:
// - A charge is one DCxC row whose Saldo starts as its Importe; payments
//   applied later (AplCxC) lower the Saldo. Status 99 marks a cancelled
//   charge, which counts in no balance.
// - A charge needs a customer that exists and an amount above 0; the
//   reference and concept are cut to their column sizes.
// - A customer's balance is the sum of the Saldo of their charges that are
//   not cancelled, in the base currency.
// - Amounts whose difference is below the tolerance count as equal; the
//   tolerance is the installation's smallest amount ("QJCA000").
// - Every operation clears LastErrCode and LastErrDescrip first and leaves
//   them set when it fails. It runs inside the caller's transaction.
class LBCXC : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int LastErrCode MEMBER LastErrCode)
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
public:
    explicit LBCXC(QObject* parent = nullptr);

    // Not owned.
    void SetObjects(db::Connection* dataAccess);

    // The key of the new charge, or nothing.
    std::optional<qint64> NuevoCargo(const Cargo& cargo);
    // The customer's balance, or nothing when it cannot be read.
    std::optional<Currency> SaldoCliente(qint64 cliente);

    // The smallest amount that counts; what it keeps is what it reports.
    Currency Tolerancia() const { return m_tolerance; }
    void SetTolerancia(Currency tolerance) { m_tolerance = tolerance < Currency() ? Currency() : tolerance; }

    int LastErrCode = 0;
    QString LastErrDescrip;

private:
    bool fail(int code, const QString& text);
    bool failFromDatabase(const QString& context);

    QPointer<db::Connection> m_connection;
    Currency m_tolerance;
};

enum ReceivableError {
    ErrNoConnection = 35001,
    ErrNoCustomer = 35002,
    ErrAmount = 35003,
};

} // namespace receivables
