/*
 * Turns product rows into lines of an order and renders those lines as text. Adding a line reads
 * the product's key from a source row, settles which production centre prepares it, then has
 * m_pricing work out the amounts before they are stored on the line. The order itself is
 * m_pricing.ComandaCol, which adding, changing quantities and the repeat check all share.
 * Questions and messages for the user go through the callbacks refuse, chooseAmong and
 * composeVariable, each tested before it is called. The text functions use "\r" as their only row
 * break, and the row count relies on that.
 */
#include "controls/fingerkit/comanda/OrderBuilder.h"

#include "controls/fingerkit/modif/IndicationsText.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"

#include <cmath>

namespace fingerkit {

namespace {

QString quantityText(double quantity)
{
    return vb::Format(quantity, QString());
}

QString money(Currency amount)
{
    return vb::Format(QVariant::fromValue(amount), QStringLiteral("$ #.00"));
}

// A line's indications as its row shows them, each on a line of its own
// ("\r" between them): the options chosen and the notes.
QString notes(const QString& text)
{
    return modif::NotasMostradas(text).replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

// An extra's indications on the lines under it.
QString notesUnder(const QString& text)
{
    // The leading break is added only when there is something to show, so an extra without notes
    // leaves no blank row.
    const QString shown = notes(text);
    return shown.isEmpty() ? shown : QLatin1Char('\r') + shown;
}

// Reads a key from a cell that may hold a Currency or text. A number too large for 32 bits, or one
// that is not a number at all, gives 0, which callers treat as no key; the range test must come
// before the cast.
qint32 keyOfCell(const QVariant& value)
{
    const double number = value.metaType() == QMetaType::fromType<Currency>() ? value.value<Currency>().toDouble()
                                                                               : vb::Val(value.toString());
    return std::abs(number) < 2147483647.0 ? static_cast<qint32>(vb::CLng(number)) : 0;
}

} // namespace

QString nombreTiempo(int tiempo)
{
    switch (tiempo) {
    case 1: return QStringLiteral("1er. Tiempo");
    case 2: return QStringLiteral("2do. Tiempo");
    case 3: return QStringLiteral("3er. Tiempo");
    // Every other number takes the same ending, so 4 gives "4to. Tiempo".
    default: return QStringLiteral("%1to. Tiempo").arg(tiempo);
    }
}

QString TextoLineaComanda(const cItemAB& line, bool detalle)
{
    const tImporteAB total = line.ImporteTotal();
    const Currency amount = cItemAB::fImporte(total);
    // The unit price is derived from the total, so it includes whatever ImporteTotal counts: 30
    // for a quantity of 2 shows 15 each. A zero quantity shows a zero unit price instead of
    // dividing by it.
    const Currency unit = total.Cantidad != 0 ? amount / total.Cantidad : Currency();
    // Cut before the asterisks are added, so a long description cannot push the modified mark out
    // of the text.
    QString text = line.Descripcion.size() > 35 ? line.Descripcion.left(35) : line.Descripcion;
    if (line.Modificado())
        text += QStringLiteral("***");
    text += QLatin1Char('\r') + quantityText(total.Cantidad) + QStringLiteral(" X ") + money(unit)
            + QStringLiteral(" = ") + money(amount);
    if (detalle) {
        QString detail;
        // Extras go two levels deep: each element gets a "+" row, and its own parts follow on rows
        // starting with " +".
        if (const auto elements = line.AdicionalesCol()) {
            for (const auto& element : *elements) {
                if (!detail.isEmpty())
                    detail += QLatin1Char('\r');
                detail += QLatin1Char('+') + quantityText(element->ImporteBase().Cantidad) + QLatin1Char(' ')
                          + element->Descripcion + notesUnder(element->Notas);
                if (const auto inner = element->AdicionalesCol())
                    for (const auto& part : *inner)
                        detail += QStringLiteral("\r +") + quantityText(part->ImporteBase().Cantidad)
                                  + QLatin1Char(' ') + part->Descripcion + notesUnder(part->Notas);
            }
        }
        if (const QString shown = notes(line.Notas); !shown.isEmpty()) {
            if (!detail.isEmpty())
                detail += QLatin1Char('\r');
            detail += shown;
        }
        if (!detail.isEmpty())
            text += QLatin1Char('\r') + detail;
    }
    if (line.Tiempo > 0)
        text += QLatin1Char('\r') + nombreTiempo(line.Tiempo);
    // Notes have already had their "\n" turned into "\r", so this only drops stray ones, such as
    // the second half of a "\r\n" in a description. lineasDeTexto would not count them.
    text.remove(QLatin1Char('\n'));
    return text;
}

// Counts rows the way the text is built, ignoring one trailing break: "a\rb\r" splits into three
// parts but counts as 2. Empty text still counts as 1.
int lineasDeTexto(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('\r'));
    int count = static_cast<int>(parts.size());
    if (count > 1 && parts.last().isEmpty())
        --count;
    return count;
}

// The one code is bound four times, to match any of the three barcodes or the product code. More
// than one product may match, and the ordering keeps the result stable. A missing or closed
// connection gives no recordset, which differs from an empty one.
std::optional<db::Recordset> buscarCodigo(db::Connection* connection, const QString& code)
{
    if (!connection || !connection->isOpen())
        return std::nullopt;
    return connection->OpenRecordset(
        QStringLiteral("SELECT qProdTlvn.* FROM qProdTlvn INNER JOIN Producto ON qProdTlvn.Sys_PK = Producto.Sys_PK "
                       "WHERE qProdTlvn.IClase >= 2 AND qProdTlvn.IClase <= 4 AND (Producto.CodBar1 = ? "
                       "OR Producto.CodBar2 = ? OR Producto.CodBar3 = ? OR Producto.Codigo = ?) "
                       "ORDER BY qProdTlvn.Sys_PK"),
        {code, code, code, code});
}

// Column order matters here: ElegirCentroProduccion takes the centre's key from field 1.
std::optional<db::Recordset> centrosDeProducto(db::Connection* connection, qint32 consumptionCentre,
                                               qint32 product)
{
    if (!connection || !connection->isOpen())
        return std::nullopt;
    return connection->OpenRecordset(
        QStringLiteral("SELECT CProduccion.Descripcion, CProduccion.Sys_PK FROM qProdCPCC "
                       "INNER JOIN CProduccion ON qProdCPCC.ICentrosProduccion = CProduccion.Sys_PK "
                       "WHERE qProdCPCC.IConsumo = ? AND qProdCPCC.IProductos = ? "
                       "ORDER BY CProduccion.Codigo, CProduccion.Sys_PK"),
        {consumptionCentre, product});
}

// Returns the centre's key, or 0 when none could be settled, and AgregarLinea then adds nothing. A
// single centre is taken without asking; only several lead to chooseAmong.
qint32 OrderBuilder::ElegirCentroProduccion(qint32 PKProducto, db::Connection* connection)
{
    auto centres = centrosDeProducto(connection, m_pricing.PK_CConsumo, PKProducto);
    if (!centres)
        return 0;
    if (centres->RecordCount() == 0) {
        if (refuse) {
            // The connection is known to be usable here, since centrosDeProducto returned a
            // recordset. If the name can't be read, the message shows the key instead.
            const std::optional<QVariant> name =
                connection->scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {PKProducto});
            refuse(QStringLiteral("No se puede ordenar %1: ningún centro de producción de este centro de consumo "
                                  "lo prepara. Asígnele un centro de producción en el catálogo.")
                       .arg(name ? name->toString() : QString::number(PKProducto)));
        }
        return 0;
    }
    if (centres->RecordCount() == 1)
        return static_cast<qint32>(centres->field(1).asLong());
    if (!chooseAmong)
        return 0;
    return keyOfCell(chooseAmong(*centres));
}

void OrderBuilder::fill(cItemAB& line, int Row, const ProductSource& source) const
{
    line.PKProducto = keyOfCell(source.getItem(Row, c_Sys_PK));
    line.PKLinea = keyOfCell(source.getItem(Row, c_ILinea));
    line.Descripcion = source.getItem(Row, c_Descripcion).toString();
    // The source row is kept because CambiarCantidadLinea needs it to price the line again.
    line.IndexArray = Row;
    line.Tiempo = TiempoActual;
    line.FactorEstandar = 1;
    line.UnidadEstandar = source.getItem(Row, c_Unidad).toString();
}

// Returns the line's position in the order, counted from 1, or 0 when nothing was added. A centre
// below 1 means none was chosen beforehand.
int OrderBuilder::AgregarLinea(int Row, double Cantidad, const ProductSource& source, qint32 centre,
                               db::Connection* connection)
{
    if (!m_pricing.ComandaCol)
        m_pricing.ComandaCol = std::make_shared<cItemABCol>();
    cItemABCol& lines = *m_pricing.ComandaCol;
    const qint32 product = keyOfCell(source.getItem(Row, c_Sys_PK));

    // A product with variables gets a line of its own and is never merged. It joins the order only
    // after it has been composed and has a centre, so giving up at either step leaves no half-made
    // line behind.
    if (keyOfCell(source.getItem(Row, c_Variables)) != 0) {
        auto line = std::make_shared<cItemAB>();
        fill(*line, Row, source);
        line->setModificado(true);
        m_pricing.CopiarPreciosImpuestos(Row, *line, &source);
        line->setImporteBase(m_pricing.ImporteVenta(Row, Cantidad, Currency(), -1, &source));
        if (!composeVariable || !composeVariable(*line))
            return 0;
        if (centre < 1)
            centre = ElegirCentroProduccion(product, connection);
        if (centre < 1)
            return 0;
        line->CProduccion = centre;
        lines.Add(line);
        return lines.Count();
    }

    int position = m_pricing.BuscarProdInCol(product, Currency::fromUnits(-1), true);
    std::shared_ptr<cItemAB> line = position > 0 ? lines.Item(position) : nullptr;
    // An existing line absorbs the new quantity unless a different centre was asked for; with no
    // centre given, it keeps the one it has.
    if (line && (centre < 1 || line->CProduccion == centre)) {
        tImporteAB merged;
        merged.Cantidad = line->ImporteBase().Cantidad + Cantidad;
        // Only the quantity matters at this point, as the amounts are replaced below. Adding 1 to
        // a line of 2 stores 3, and ImporteVenta then prices all 3 rather than just the addition.
        line->setImporteBase(merged);
    } else {
        line = std::make_shared<cItemAB>();
        fill(*line, Row, source);
        tImporteAB amounts;
        amounts.Cantidad = Cantidad;
        line->setImporteBase(amounts);
        // Every product is prepared or served somewhere: with no centre
        // chosen on the bar it goes where the catalogue sends it.
        if (centre < 1) {
            centre = ElegirCentroProduccion(product, connection);
            if (centre < 1)
                return 0;
        }
        line->CProduccion = centre;
        lines.Add(line);
        position = lines.Count();
    }
    m_pricing.CopiarPreciosImpuestos(Row, *line, &source);
    tImporteAB priced = m_pricing.ImporteVenta(Row, line->ImporteBase().Cantidad, Currency(), -1, &source);
    // With limits in use, the price depends on the quantity of the product across the order, so
    // the whole is priced first and then scaled to this line's share. The line must already hold
    // its new quantity and be in the order by now.
    if (m_pricing.UsarLimites) {
        const double whole = m_pricing.CantidadComandados(product);
        m_pricing.EscalarImporte(m_pricing.ImporteVenta(Row, whole, Currency(), -1, &source), priced);
    }
    line->setImporteBase(priced);
    // A merged line did not pass through fill this time, so these are set again for both cases.
    line->FactorEstandar = 1;
    line->UnidadEstandar = source.getItem(Row, c_Unidad).toString();
    return position;
}

bool OrderBuilder::ProductoRepetido(const cItemAB& line) const
{
    int count = 0;
    if (m_pricing.ComandaCol)
        for (const auto& other : *m_pricing.ComandaCol)
            if (other->PKProducto == line.PKProducto)
                ++count;
    // The line itself is among those counted when it belongs to the order, hence more than one.
    return count > 1;
}

// Adds delta to the line's quantity and reprices it. Returns false, leaving the line untouched, if
// the position has no line or a reduction would bring it to zero or below: 1 with a delta of -1 is
// refused.
bool OrderBuilder::CambiarCantidadLinea(int position, double delta)
{
    cItemAB* line = m_pricing.line(position);
    if (!line)
        return false;
    const tImporteAB old = line->ImporteBase();
    const double quantity = old.Cantidad + delta;
    if (delta < 0 && quantity <= 0)
        return false;
    tImporteAB priced;
    if (m_pricing.UsarLimites) {
        // The line alone, unless it is its product's only plain line.
        const double pricing = line->Modificado() || ProductoRepetido(*line)
                                   ? quantity
                                   : m_pricing.CantidadComandados(line->PKProducto) + delta;
        priced = m_pricing.ImporteVenta(line->IndexArray, pricing, Currency(), position);
        // The price may have been asked for the product's quantity, so the line's own is put back.
        priced.Cantidad = quantity;
    } else {
        priced.Cantidad = quantity;
        // Without limits the old amounts are scaled to the new quantity, so the line keeps its
        // current price rather than taking a fresh one from the source.
        m_pricing.EscalarImporte(old, priced);
    }
    line->setImporteBase(priced);
    return true;
}

} // namespace fingerkit
