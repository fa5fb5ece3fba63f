#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace db { class Connection; }

namespace billmaker {

// The ticket invoicing library: a ticket (a paid, processed sale of kind 6
// not yet invoiced) becomes one or more invoices. Rules that hold in every
// part of it:
//  - amounts are written with the pattern "#.00" (two decimals, no digit
//    before the point below 1: ".50") and read back by turning every ","
//    into "." and taking the leading number, 0 when there is none;
//  - amounts divided among invoices are rounded to two decimals with halves
//    going to the even digit;
//  - no public member throws: a failure is an empty answer ("" or 0).

// The values one SetObjects call gives the whole library (each call
// overwrites them); MontoMinimoEnDinero goes back to 0.01 whenever an
// invoicing object is made.
struct LibraryValues
{
    qint64 divisaPred = 0;
    qint64 caja = 0;
    qint64 corte = 0;
    qint64 cConsumo = 0;
    qint64 agente = 0;
    double montoMinimoEnDinero = 0.01;
};
LibraryValues& libraryValues();

// One invoice to issue.
struct cFact
{
    qint64 ISerie = 0;
    qint64 IFactura = 0; // the saved invoice; 0 until it is saved
    QString Serie;
    // The folio shown; the one saved once the invoice is. Taken as it is
    // only when the person typed it (FolioEscrito): a proposed number gives
    // way to the series' next one at the save.
    qint64 Folio = 0;
    bool FolioEscrito = false;
    qint64 ICliente = 0;
    QString Cliente;
    Currency Subtotal;
    Currency IVA;
    Currency Propina;
    QDate Fecha;
};

// The value as text with every "," turned into "."; "0" when it cannot be
// made text.
QString TextoDecimal(const QVariant& value);
// The leading number of the text after TextoDecimal and leading blanks:
// "1,5" is 1.5, "1,234.50" is 1.234, "abc" and "" are 0.
double leerNumero(const QString& text);
// An amount read back from a box or label as a Currency.
Currency leerMonto(const QString& text);
// The pattern "#.00": 116.00, .50, .00, -.50.
QString formatoMonto(Currency amount);
QString formatoMonto(double amount);
// Half to even to two decimals, computed from the double as it was written.
Currency redondear(double amount);

// The query with its values bound, as a client-side snapshot; nothing when
// there is no connection, the query fails or it finds no row.
std::optional<db::Recordset> AbrirConsulta(db::Connection* cnn, const QString& sql, const QVariantList& values = {});

// A ticket the search lists.
struct TicketFound
{
    qint64 key = 0;
    QString text; // "dd/mmm/yy reference name total"
};
// The tickets that can be invoiced whose reference contains `text` (typed
// "%" and "_" are found as themselves), in Sys_PK order; an empty text lists
// every one. Nothing when the query fails or finds nothing.
// A ticket whose every unit was returned is not offered: what it kept is
// nothing.
std::optional<QList<TicketFound>> buscarTickets(db::Connection* cnn, const QString& text);
// When no ticket that can be invoiced matches: the matching tickets and why
// each is not offered ("T-12: ya facturado como F-1", "cancelado", "aún no
// está cobrado", "devuelto por completo"); empty when no ticket matches.
QString ticketsNoOfrecidos(db::Connection* cnn, const QString& text);
// "05/mar/26": the month in Spanish.
QString fechaCorta(const QDate& date);

// The amounts of the ticket being invoiced.
struct TicketAmounts
{
    QString referencia;
    Currency subtotal;
    Currency descuento1;
    Currency descuento2;
    Currency impuesto[4];
    Currency propina;

    Currency neto() const { return subtotal - descuento1 - descuento2; }
    // Net subtotal plus the first tax.
    Currency total() const { return neto() + impuesto[0]; }
    bool otrosImpuestos() const;
};
// The ticket by key, less what its credit notes took back; nothing when it
// cannot be loaded.
std::optional<TicketAmounts> cargarTicket(db::Connection* cnn, qint64 key);

// The first tax configuration (lowest Sys_PK), 0 when there is none.
qint64 PrimerImpuesto(db::Connection* cnn);

// A customer of the invoice dialog's lists: "Name - RFC [Code]".
QString textoCliente(const QString& nombre, const QString& rfc, const QString& codigo);

} // namespace billmaker
