#pragma once

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

// Routines the touch controls and dialogs of this library share. None of
// them reports an error to its caller or shows anything: a failure ends in
// the neutral result each one states.
namespace fingerkit {

// Seconds after which a touch dialog closes itself, 0 for never: the
// workstation setting POSVAR/dialogtimeout ("45" when not set), read anew
// on every call. A fraction rounds half to even; a negative number gives 0,
// and so does a text that is not a number within -32768 ... 32767.
qint16 DialogTimeout();

// The rule DialogTimeout applies to the setting's text.
qint16 dialogTimeoutFromText(const QString& text);

// Texto in a field of Ancho characters, filled with the first character of
// Relleno: Alineacion 0 left, 1 right, 2 centred (both sides get half the
// fill, rounded half to even, so an odd difference gives one character more
// or less than Ancho). A text longer than Ancho is cut to its first Ancho
// characters whatever the alignment; an empty Relleno leaves the text as it
// is; any other alignment, or a negative width, gives "".
QString AlinearTexto(const QString& Texto, qint16 Ancho, qint16 Alineacion, const QString& Relleno);

// Raises an event through a script's event proxy (its RaiseEvent(name,
// data)); nothing when there is no proxy.
void raiseThrough(QObject* proxy, const QString& eventName, const QString& data);

// Runs a query on the connection and gives its rows; nothing when the
// connection is missing or closed or the database refuses the statement.
// Values from outside go in `values`, bound to the statement's "?" marks.
std::optional<db::Recordset> AbrirRecordset(db::Connection* Conexion, const QString& SQL,
                                            const QVariantList& values = {});

// The field's value on the current row with its own type; Empty (an invalid
// QVariant) when there is no current row, the field is Null or unknown.
QVariant ValorCampo(const db::Recordset& Datos, const QString& Campo);

// The customer's fiscal address (the one its Domicilio1 names) as one text:
// street, neighbourhood, postcode, city, state, country, then phones and
// notes on lines of their own, each part left out when blank. "" when the
// query cannot run; "Sin domicilio fiscal." when the customer, its address
// or the address's city, state or country is missing.
QString DomicilioFiscalTexto(qint32 PKCliente, db::Connection* Conexion);

// Texto after a prefix of, in this order, a comma (Coma), a full stop
// (Punto), CR LF (SaltoLinea) and a blank (Espacio). With OmitirVacio a text
// that is empty or only blanks gives "" with no prefix.
QString AgregarTexto(const QString& Texto, bool Espacio, bool Coma, bool Punto, bool SaltoLinea, bool OmitirVacio);

// The shared business functions' two discount conversions under the
// library's percentage method: the discount amount of a percentage of
// Importe, and the complement to 100 of a discount amount's percentage.
// 0 when the conversion has no answer.
double AmountConversionA(double Importe, double Porcentaje);
double AmountConversionB(double Importe, double Porcentaje);

} // namespace fingerkit
