/*
 * Turns one paid ticket into one or more saved invoices and keeps the amounts behind them
 * consistent. dividir computes equal shares, ImportesRules corrects a share that is edited, and
 * GenerarFacturas writes the result. It first finds or makes the billing product; then, in one
 * transaction, it claims the ticket, and each invoice takes a folio through FolioManager and is
 * stored with a single line. A failure returns false with a message before the commit, so ticket,
 * folios and invoices stand or fall together. The keys come from libraryValues(), which must be
 * filled beforehand.
 */
#include "libs/billmaker/Invoicing.h"

#include "framework/db/ConflictRetry.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"

#include <QHash>

namespace billmaker {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Rounds one share and lets the last invoice absorb the remainder, so n - 1 shares plus the last
// add up to the total exactly. For 100.00 with a tip of 10.00, a rate of 0.16 and n = 3, a share
// is 33.33 with tip 3.33, subtotal 28.73 and tax 4.60; the last is 33.34 with tip 3.34, subtotal
// 28.74 and tax 4.60.
Division dividir(Currency total, Currency propina, double tasa, int n)
{
    Division d;
    // Also keeps the divisions below from dividing by zero.
    if (n < 1)
        return d;
    d.total = redondear(total.toDouble() / n);
    d.propina = propina > Currency() ? redondear(propina.toDouble() / n) : Currency();
    d.subtotal = redondear(d.total.toDouble() / (1 + tasa));
    // The tax is the difference and not a rounded product, so subtotal plus tax gives the total to
    // the cent.
    d.impuesto = d.total - d.subtotal;
    // With n = 1 this is zero, and the last share is the whole total.
    const Currency others = d.total * (n - 1);
    d.ultimoTotal = total - others;
    d.ultimaPropina = propina > Currency() ? propina - d.propina * (n - 1) : Currency();
    d.ultimoSubtotal = redondear(d.ultimoTotal.toDouble() / (1 + tasa));
    d.ultimoImpuesto = d.ultimoTotal - d.ultimoSubtotal;
    return d;
}

// Looks at the coming number without taking it, so another terminal may still get it first. 0
// stands for no connection, an unknown series or no number available.
qint64 FolioManager::nextFolio(db::Connection* cnn, int documento, const QString& serie)
{
    if (!cnn)
        return 0;
    folios::FolioService service(*cnn);
    std::optional<folios::Series> s = service.seriesByCode(documento, serie);
    if (!s)
        return 0;
    return service.peekNext(s->key).value_or(0);
}

// Stores nothing: the object only describes a request. A folio of 0 asks save() for the series'
// next number, a positive one asks for that very number.
std::optional<FolioManager::FolioObj> FolioManager::createFolio(db::Connection* cnn, int documento,
                                                                const QString& serie, qint64 folio)
{
    if (!cnn || folio < 0)
        return std::nullopt;
    folios::FolioService service(*cnn);
    const std::optional<folios::Series> s = service.seriesByCode(documento, serie);
    if (!s)
        return std::nullopt;
    return createFolio(*s, folio);
}

std::optional<FolioManager::FolioObj> FolioManager::createFolio(const folios::Series& series, qint64 folio)
{
    // Both overloads end here, so this one check refuses an inactive series for either of them.
    if (!series.activo || folio < 0)
        return std::nullopt;
    FolioObj f;
    f.seriesKey = series.key;
    f.serie = series.serie;
    f.number = folio;
    // Keeping the series lets save() and the later invoices of the same press do without another
    // read.
    f.series = series;
    return f;
}

bool FolioManager::save(db::Connection* cnn, FolioObj& folio)
{
    if (!cnn) {
        folio.lastErrorDescription = QStringLiteral("No hay conexión.");
        return false;
    }
    folios::FolioService service(*cnn);
    // A folio made from a series read already takes its number without
    // reading the series again. Without a number of its own it takes the
    // series' next one here, inside the caller's transaction: of two
    // terminals at once, the second waits for the first's commit and takes
    // the number after it.
    const bool known = folio.series.key > 0 && folio.series.key == folio.seriesKey;
    std::optional<folios::Folio> saved;
    if (folio.number == 0) {
        saved = known ? service.prepare(folio.series, folios::Factura) : service.prepare(folio.seriesKey, folios::Factura);
        // A prepared folio counts only once it has been saved; otherwise it is dropped and the
        // error path below runs.
        if (saved && !service.save(*saved))
            saved.reset();
    } else {
        saved = known ? service.create(folio.series, folio.number) : service.create(folio.seriesKey, folio.number);
    }
    if (!saved) {
        folio.lastErrorDescription = service.lastErrDescrip;
        return false;
    }
    // advanceCounter() and folioText() read this member, so they are meaningful only after a
    // successful save().
    folio.saved = *saved;
    return true;
}

// Moves no counter itself: the number is taken in save(), and this only confirms that a stored
// folio is there. The flag is ignored.
bool FolioManager::advanceCounter(FolioObj& folio, bool)
{
    return folio.saved.saved();
}

QString FolioManager::folioText(const FolioObj& folio)
{
    return folios::FolioService::text(folio.saved);
}

// Finds or makes the hidden product "<FTVN>" that the invoice lines refer to, along with its
// product line "<FTV>". Each failed insert is followed by a second look, since another terminal
// may have stored the same code first. message is written only when nothing is returned, and it
// must not be null.
std::optional<Concepto> conceptoFacturacion(db::Connection* cnn, qint64 divisa, QString* message)
{
    // Made once, read at every press: its key and unit are all it needs.
    if (const std::optional<db::Recordset> made = AbrirConsulta(
            cnn, QStringLiteral("SELECT Sys_PK, Unidad FROM Producto WHERE Codigo = ?"), {QStringLiteral("<FTVN>")}))
        return Concepto{made->field(0).asLong(), made->field(1).asString()};
    entities::Producto product;
    product.setADOCnn(cnn);
    // Stays 0 unless another terminal's line is used; in the other cases the key comes from line
    // itself, whether loaded or just added.
    qint64 lineKey = 0;
    entities::Linea line;
    line.setADOCnn(cnn);
    if (!line.LoadFromADOCByCodigo(QStringLiteral("<FTV>"), cnn, 1)) {
        line.AddNew();
        line.setADOCnn(cnn);
        line.set(QStringLiteral("Codigo"), QStringLiteral("<FTV>"));
        line.set(QStringLiteral("Clase"), 4);
        line.set(QStringLiteral("Descripcion"), QStringLiteral("CONCEPTOS PARA FACTURACION"));
        line.set(QStringLiteral("Visible"), false);
        // Another terminal may have made it meanwhile: its code is unique.
        if (!line.Update()) {
            entities::Linea other;
            other.setADOCnn(cnn);
            if (!other.LoadFromADOCByCodigo(QStringLiteral("<FTV>"), cnn, 1)) {
                *message = QStringLiteral("No se puede agregar el concepto/línea para facturar");
                return std::nullopt;
            }
            lineKey = other.Sys_PK();
        }
    }
    if (!lineKey)
        lineKey = line.Sys_PK();
    product.AddNew();
    product.setADOCnn(cnn);
    product.set(QStringLiteral("Codigo"), QStringLiteral("<FTVN>"));
    product.set(QStringLiteral("Descripcion"), QStringLiteral("CONSUMO DE ALIMENTOS"));
    product.set(QStringLiteral("IClase"), 3);
    product.set(QStringLiteral("ITipo"), 1);
    product.set(QStringLiteral("Unidad"), QStringLiteral("PZA"));
    product.set(QStringLiteral("FactorB"), 1.0);
    product.set(QStringLiteral("Visible"), false);
    product.set(QStringLiteral("MetodoValuacion"), 99);
    product.setReferenceKey(QStringLiteral("IDivisa"), divisa);
    product.setReferenceKey(QStringLiteral("Impuestos"), PrimerImpuesto(cnn));
    product.setReferenceKey(QStringLiteral("ILinea"), lineKey);
    if (!product.Update()) {
        entities::Producto other;
        other.setADOCnn(cnn);
        // The unit is read from the product that was stored, as it need not be the one set above.
        if (other.LoadFromADOCByCodigo(QStringLiteral("<FTVN>"), cnn, 1))
            return Concepto{other.Sys_PK(), other.text(QStringLiteral("Unidad"))};
        *message = QStringLiteral("No se puede agregar el concepto para facturar");
        return std::nullopt;
    }
    return Concepto{product.Sys_PK(), QStringLiteral("PZA")};
}

// Answers true only after the commit; otherwise message says why. On success each entry of
// facturas carries its stored folio number and invoice key. The callback runs before the commit,
// so it reports progress and not a final result.
bool GenerarFacturas(db::Connection* cnn, qint64 ticket, const QString& texto, QList<cFact>& facturas,
                     FolioManager& folios, QString* message, const std::function<void(int)>& invoiceSaved)
{
    const auto fail = [message](const QString& text) {
        *message = text;
        return false;
    };
    if (!cnn)
        return fail(QStringLiteral("Ocurrió un error al guardar la nueva factura.") + kCrLf
                    + QStringLiteral("No hay conexión."));
    // A press with no invoice would mark the ticket invoiced with nothing
    // to show for it.
    if (facturas.isEmpty())
        return fail(QStringLiteral("No hay facturas que expedir para el ticket."));
    const LibraryValues& values = libraryValues();
    // Runs ahead of the transaction opened below, so a product made here is not part of what that
    // transaction undoes.
    std::optional<Concepto> concepto = conceptoFacturacion(cnn, values.divisaPred, message);
    if (!concepto)
        return false;
    // What every invoice takes from the workstation, read before the
    // transaction opens.
    Currency rate = Currency::fromUnits(1);
    // The rate stays 1 when the currency's row is missing or cannot be read.
    if (std::optional<db::Recordset> d = AbrirConsulta(cnn, QStringLiteral("SELECT TCambio FROM Divisa WHERE Sys_PK = ?"),
                                                       {values.divisaPred}))
        rate = d->field(0).asCurrency();
    // Stays 0 when no CConsumo row is found.
    qint64 almacen = 0;
    if (std::optional<db::Recordset> c = AbrirConsulta(cnn, QStringLiteral("SELECT IAlmacen FROM CConsumo WHERE Sys_PK = ?"),
                                                       {values.cConsumo}))
        almacen = c->field(0).asLong();

    // The invoices take numbers from the series row every terminal takes
    // from: a press another terminal's write undid (its commit refused on a
    // cluster) is made again whole.
    return db::conflictretry::retried(*cnn, [&]() -> bool {
        // Each attempt runs this body from the top: it opens a new transaction, claims the ticket
        // again and starts with no series read and a count of 0. The progress callback can
        // therefore begin again at 1.
        db::Transaction tx(*cnn);
        if (!tx.ok())
            return fail(QStringLiteral("Ocurrió un error al guardar la nueva factura.") + kCrLf + cnn->lastErrorText());
        // The ticket is claimed first: of two terminals invoicing it at once,
        // only one changes the row.
        qint64 claimed = 0;
        // The WHERE clause repeats the status conditions of the search, so check and change are
        // one statement. A ticket that was invoiced or cancelled since it was listed matches no
        // row, and claimed is 0.
        if (!cnn->Execute(QStringLiteral("UPDATE Venta SET StatusFacturacion = 3 WHERE Sys_PK = ? AND Documento = 6 "
                                         "AND StatusAdministrativo = 3 AND StatusFinanciero = 2 AND StatusFacturacion = 1"),
                          {ticket}, &claimed))
            return fail(QStringLiteral("Ocurrió un error al modificar el status del ticket de origen") + kCrLf
                        + cnn->lastErrorText());
        if (claimed != 1)
            return fail(QStringLiteral("Ocurrió un error al modificar el status del ticket de origen") + kCrLf
                        + QStringLiteral("El ticket ya fue facturado o cambió de estado."));

        int invoicesSaved = 0;
        // Each series of the press is read once, by its first invoice.
        QHash<QString, folios::Series> seriesRead;
        for (cFact& f : facturas) {
            // A folio typed in is taken as typed, where the series allows it;
            // the one proposed on screen is only shown: the series' next number
            // is taken when the invoice is saved.
            const qint64 chosen = f.FolioEscrito ? f.Folio : 0;
            std::optional<FolioManager::FolioObj> folio;
            if (const auto known = seriesRead.constFind(f.Serie); known != seriesRead.cend()) {
                folio = FolioManager::createFolio(*known, chosen);
            } else {
                folio = folios.createFolio(cnn, folios::Factura, f.Serie, chosen);
                if (folio)
                    seriesRead.insert(f.Serie, folio->series);
            }
            if (!folio)
                return fail(QStringLiteral("Ocurrió un error al crear el folio"));
            if (!folios.save(cnn, *folio))
                return fail(QStringLiteral("Ocurrió un error al establecer el folio de la nueva factura (") + f.Serie
                            + QString::number(f.Folio) + QLatin1Char(')') + kCrLf + folio->lastErrorDescription);
            if (!folios.advanceCounter(*folio, true))
                return fail(QStringLiteral("Error al incrementar el contador de folios"));
            // Replaces the number shown on screen with the stored one. FolioEscrito stays as it
            // was, so a repeated attempt still asks for the next number instead of insisting on
            // this one.
            f.Folio = folio->saved.number;

            entities::Venta invoice;
            invoice.setADOCnn(cnn);
            invoice.AddNew();
            // The invoice points at its folio, which is why the folio is saved first: it needs a
            // key by now.
            invoice.setReferenceKey(QStringLiteral("IFolio"), folio->saved.key);
            invoice.set(QStringLiteral("Documento"), 4);
            invoice.set(QStringLiteral("Referencia"), FolioManager::folioText(*folio));
            // The day the user left in the grid, at the time the invoice is
            // made: the printed invoice shows when it was issued.
            invoice.set(QStringLiteral("Fecha"), QDateTime(f.Fecha, QTime::currentTime()));
            invoice.setReferenceKey(QStringLiteral("ICliente"), f.ICliente);
            invoice.setMoney(QStringLiteral("Subtotal"), f.Subtotal);
            invoice.setMoney(QStringLiteral("Impuesto1"), f.IVA);
            // The tip is kept apart from subtotal and tax, in the same column cargarTicket reads
            // it from.
            invoice.setMoney(QStringLiteral("ImporteAdicional"), f.Propina);
            invoice.setReferenceKey(QStringLiteral("IAgente"), values.agente);
            invoice.setReferenceKey(QStringLiteral("ICaja"), values.caja);
            invoice.setReferenceKey(QStringLiteral("ICorte"), values.corte);
            invoice.setReferenceKey(QStringLiteral("ICConsumo"), values.cConsumo);
            invoice.setReferenceKey(QStringLiteral("IDivisa"), values.divisaPred);
            invoice.setMoney(QStringLiteral("TipoCambio"), rate);
            // The administrative value 3 here and the financial value 2 below are the ones the
            // claim requires of a paid ticket.
            invoice.set(QStringLiteral("StatusAdministrativo"), 3);
            invoice.set(QStringLiteral("StatusEntrega"), 0);
            invoice.set(QStringLiteral("StatusFacturacion"), 0);
            invoice.set(QStringLiteral("StatusFinanciero"), 2);
            // The cast gives null when the new element is not a DVenta; the return then leaves the
            // transaction uncommitted.
            auto* line = qobject_cast<entities::DVenta*>(invoice.Detalle()->NewElement(0));
            if (!line)
                return fail(QStringLiteral("Ocurrió un error al guardar la nueva factura."));
            // One unit at the full subtotal, so the line's price and tax equal the invoice's own
            // amounts.
            line->set(QStringLiteral("Cantidad"), 1.0);
            line->setReferenceKey(QStringLiteral("IProducto"), concepto->key);
            line->set(QStringLiteral("Unidad"), concepto->unidad);
            line->setMoney(QStringLiteral("Precio"), f.Subtotal);
            line->setMoney(QStringLiteral("Impuesto1"), f.IVA);
            line->set(QStringLiteral("Factor"), 1.0);
            line->set(QStringLiteral("Status"), 0);
            line->setReferenceKey(QStringLiteral("IAlmacen"), almacen);
            line->setReferenceKey(QStringLiteral("ICConsumo"), values.cConsumo);
            line->set(QStringLiteral("Notas"), texto);
            if (!invoice.Update())
                return fail(QStringLiteral("Ocurrió un error al guardar la nueva factura.") + kCrLf
                            + invoice.lastErrDescrip);
            f.IFactura = invoice.Sys_PK();
            // The callback is optional, and calling an empty std::function would throw.
            if (invoiceSaved)
                invoiceSaved(++invoicesSaved);
        }
        // The error text is read while tx is still alive, since its destructor runs only after the
        // return value is built.
        if (!tx.commit())
            return fail(QStringLiteral("Ocurrió un error al guardar la nueva factura.") + kCrLf + cnn->lastErrorText());
        return true;
    });
}

// Takes the value as tax included: at a rate of 0.16, 116.00 splits into 100.00 and 16.00. The tax
// is the difference, so the two parts add up to the total again.
void ImportesRules::setTotal(ImporteRow& r, Currency value) const
{
    r.total = value;
    r.subtotal = redondear(value.toDouble() / (tasa + 1));
    r.iva = value - r.subtotal;
    r.granTotal = r.total + r.propina;
}

// Applies the value first, then takes any excess over totalMaximo off this row alone. With a limit
// of 100 and rows of 60 and 40, entering 75 in the first makes a sum of 115, so 15 comes off and
// the row is back at 60. An empty answer means that the value was accepted or that the row is out
// of range.
QString ImportesRules::editTotal(QList<ImporteRow>& rows, int row, Currency value) const
{
    if (row < 0 || row >= rows.size())
        return QString();
    // Refused before anything is changed, so the row keeps its old amounts.
    if (value <= Currency())
        return QStringLiteral("No se puede facturar un importe cercano a cero");
    setTotal(rows[row], value);
    Currency sum;
    for (const ImporteRow& r : rows)
        sum += r.total;
    if (sum <= totalMaximo)
        return QString();
    setTotal(rows[row], rows[row].total - (sum - totalMaximo));
    return QStringLiteral("El total de todas las facturas no puede ser mayor a: ") + formatoLimite(totalMaximo);
}

// Follows the same steps as editTotal for the tips, but accepts 0. With a limit of 10 and tips of
// 4 and 6, entering 7 in the first makes 13, and the excess of 3 brings it back to 4. Subtotal and
// tax do not depend on the tip and stay untouched.
QString ImportesRules::editPropina(QList<ImporteRow>& rows, int row, Currency value) const
{
    if (row < 0 || row >= rows.size())
        return QString();
    if (value < Currency())
        return QStringLiteral("No se puede expedir la factura con una propina negativa");
    ImporteRow& r = rows[row];
    r.propina = value;
    r.granTotal = r.total + r.propina;
    Currency sum;
    for (const ImporteRow& each : rows)
        sum += each.propina;
    if (sum <= propinaMaxima)
        return QString();
    r.propina -= sum - propinaMaxima;
    // Computed a second time because the first result still included the excess.
    r.granTotal = r.total + r.propina;
    return QStringLiteral("El total de propinas de todas las facturas no puede ser mayor a: ")
           + formatoLimite(propinaMaxima);
}

QString formatoLimite(Currency amount)
{
    QString text = formatoMonto(amount);
    // The sign is taken off before grouping; left in place, -123456.00 would become
    // "-,123,456.00".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Works leftwards from the point, so an insertion does not shift the positions still to come.
    // In 1234567.80 the point is at 7 and commas go in at 4 and 1, giving "1,234,567.80". The test
    // i > 0 keeps 123.00 from starting with a comma.
    for (qsizetype i = point - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    return QStringLiteral("$ ") + (negative ? QStringLiteral("-") : QString()) + text;
}

} // namespace billmaker
