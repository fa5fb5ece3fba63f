/*
 * Supplies the table screen with its data and its geometry. The query functions read accounts,
 * sale lines, kitchen orders and extras, and return an empty optional or an empty value when there
 * is no connection. The layout functions are pure arithmetic from given sizes to rectangles, with
 * the smaller ones reused by the larger. The key function maps shortcuts to the command codes of
 * the screen.
 */
#include "pos/shared/tables/TableServiceState.h"

#include "framework/db/Connection.h"
#include "libs/rulecore/SaleTaxes.h"

#include <algorithm>

namespace pos::tableservice {

std::optional<quint32> colorDeStatus(qint64 status)
{
    // Only these two statuses have a colour; for others the empty result leaves the choice to the
    // caller.
    if (status == 1)
        return kColorAbierta;
    if (status == 2)
        return kColorCerrada;
    return std::nullopt;
}

QString NombreColumnaCuenta(qint64 code)
{
    // A code is a position in this array. The names repeat the aliases and the order of the SELECT
    // in cargarCuentas, so a column added or moved there has to change here too.
    static const char* const names[kColumnas] = {
        "Sys_PK",   "Mesero",     "tlvnMesa",   "tlvnPersonas", "tlvnNota",  "Total",    "StatusAdministrativo",
        "Referencia", "ICliente", "Subtotal",   "Descuento1",   "Descuento2", "Impuestos", "Propina",
        "NotasVenta"};
    // The range check comes before the array access, so a negative or too large code gives an
    // empty name, which CuentasAbiertas::campo answers with an invalid value.
    if (code < 0 || code >= kColumnas)
        return {};
    return QString::fromLatin1(names[code]);
}

std::optional<db::Recordset> cargarCuentas(db::Connection* cnn, qint64 centre, qint64 waiter, bool byTable)
{
    if (!cnn)
        return std::nullopt;
    // Sys_PK must stay the first column, because CuentasAbiertas takes its lookup key from there.
    // COALESCE keeps one Null tax from turning the whole tax sum into Null.
    QString sql = QStringLiteral("SELECT Sys_PK, IAgente AS Mesero, tlvnMesa, TlvnPersonas AS tlvnPersonas, "
                       "TlvnNota AS tlvnNota, Total, StatusAdministrativo, Referencia, ICliente, Subtotal, "
                       "Descuento1, Descuento2, "
                       "(COALESCE(Impuesto1, 0) + COALESCE(Impuesto2, 0) + COALESCE(Impuesto3, 0) "
                       "+ COALESCE(Impuesto4, 0)) AS Impuestos, "
                       "ImporteAdicional AS Propina, Notas AS NotasVenta "
                                 "FROM qVentasServicioMesa WHERE ICConsumo = ?");
    QVariantList values{centre};
    // A waiter of 0 or less means accounts of all waiters. The condition and its value are added
    // together so that placeholders and values stay matched.
    if (waiter > 0) {
        sql += QStringLiteral(" AND IAgente = ?");
        values << waiter;
    }
    if (byTable)
        sql += QStringLiteral(" ORDER BY tlvnMesa");
    return cnn->OpenRecordset(sql, values);
}

// The explicit IS NULL test is needed because in SQL a comparison with Null is not true, so <>
// alone would drop the accounts without a centre.
std::optional<QStringList> mesasAjenas(db::Connection* cnn, qint64 centre)
{
    if (!cnn)
        return std::nullopt;
    // An account without a centre belongs to no workstation's centre: it
    // holds its table against everybody.
    std::optional<db::Recordset> rows = cnn->OpenRecordset(
        QStringLiteral("SELECT Sys_PK, tlvnMesa FROM qVentasServicioMesa WHERE ICConsumo IS NULL OR ICConsumo <> ?"),
        {centre});
    // A failed query stays distinguishable from an empty list, which means that no other centre
    // holds a table.
    if (!rows)
        return std::nullopt;
    QStringList tables;
    for (rows->MoveFirst(); !rows->eof(); rows->MoveNext())
        tables << rows->value(1).toString();
    return tables;
}

std::optional<db::Recordset> lineasDeCuenta(db::Connection* cnn, qint64 saleKey)
{
    if (!cnn)
        return std::nullopt;
    // Discounts and taxes of a sale line are amounts for the whole line, so they are not
    // multiplied by the quantity: 3 at 10.00, less 5.00, plus 4.00 tax gives 29.00. Order lines
    // differ, as theirs are per unit.
    return cnn->OpenRecordset(
        QStringLiteral("SELECT DVenta.Sys_PK AS PKDVenta, DVenta.Cantidad, Producto.Descripcion, "
                       "(COALESCE(DVenta.Precio, 0) * COALESCE(DVenta.Cantidad, 0)) - COALESCE(DVenta.Descuento1, 0) "
                       "- COALESCE(DVenta.Descuento2, 0) + COALESCE(DVenta.Impuesto1, 0) "
                       "+ COALESCE(DVenta.Impuesto2, 0) + COALESCE(DVenta.Impuesto3, 0) "
                       "+ COALESCE(DVenta.Impuesto4, 0) AS Importe "
                       "FROM Venta INNER JOIN DVenta ON Venta.Sys_PK = DVenta.FK_Venta_Detalle "
                       "INNER JOIN Producto ON DVenta.IProducto = Producto.Sys_PK WHERE Venta.Sys_PK = ?"),
        {saleKey});
}

std::optional<db::Recordset> ordenesDeCuenta(db::Connection* cnn, qint64 saleKey)
{
    if (!cnn)
        return std::nullopt;
    // The sort by TiempoServicio is what filasDeOrdenes depends on to group courses, with the key
    // settling ties. The inner joins leave out a line whose product or tax row does not exist.
    // Rates are read instead of tax amounts, since the amount is worked out later by importeOrden.
    return cnn->OpenRecordset(
        QStringLiteral("SELECT DOrden.Sys_PK AS PKDOrden, DOrden.Sys_TimeStamp, DOrden.Cantidad, Producto.Descripcion, "
                       "DOrden.Especificaciones, DOrden.Precio, DOrden.D1, DOrden.D2, DOrden.TiempoServicio AS Tiempo, "
                       "cfgImpuesto.I1Venta, cfgImpuesto.I2Venta, cfgImpuesto.I3Venta, cfgImpuesto.I4Venta "
                       "FROM DOrden INNER JOIN Orden ON DOrden.FK_Orden_Detalle = Orden.Sys_PK "
                       "INNER JOIN Venta ON Orden.IVenta = Venta.Sys_PK "
                       "INNER JOIN Producto ON DOrden.IProducto = Producto.Sys_PK "
                       "INNER JOIN cfgImpuesto ON Producto.Impuestos = cfgImpuesto.Sys_PK "
                       "WHERE Venta.Sys_PK = ? ORDER BY DOrden.TiempoServicio, DOrden.Sys_PK"),
        {saleKey});
}

QHash<qint64, QString> adicionalesDeCuenta(db::Connection* cnn, qint64 saleKey, int* failed)
{
    QHash<qint64, QString> texts;
    if (failed)
        *failed = 0;
    if (!cnn)
        return texts;
    // Second level first: each extra's own extras, by the extra's key.
    QHash<qint64, QString> second;
    std::optional<db::Recordset> rows = cnn->OpenRecordset(
        QStringLiteral("SELECT DAdic2.FK_DAdicionales_IAdicionales AS PKAdicional, DAdic2.Cantidad, "
                       "Producto.Descripcion FROM DAdic2 "
                       "INNER JOIN Producto ON DAdic2.IProducto = Producto.Sys_PK "
                       "INNER JOIN DAdicionales ON DAdic2.FK_DAdicionales_IAdicionales = DAdicionales.Sys_PK "
                       "INNER JOIN DOrden ON DAdicionales.FK_DOrden_Adicionales = DOrden.Sys_PK "
                       "INNER JOIN Orden ON DOrden.FK_Orden_Detalle = Orden.Sys_PK "
                       "WHERE Orden.IVenta = ? ORDER BY DAdic2.Sys_PK"),
        {saleKey});
    if (!rows) {
        // The loss of the second level is reported but does not stop the work: the first-level
        // extras are still read and shown without their own extras.
        if (failed)
            *failed = 2;
    } else {
        // Several extras under one parent are joined in key order, each on its own line, indented
        // by two spaces where the first level has one.
        for (rows->MoveFirst(); !rows->eof(); rows->MoveNext())
            second[rows->value(QStringLiteral("PKAdicional")).toLongLong()] +=
                QStringLiteral("\n  +") + rows->value(QStringLiteral("Cantidad")).toString() + QLatin1Char(' ') +
                rows->value(QStringLiteral("Descripcion")).toString();
    }
    rows = cnn->OpenRecordset(
        QStringLiteral("SELECT DAdicionales.Sys_PK, DAdicionales.FK_DOrden_Adicionales AS PKDOrden, "
                       "DAdicionales.Cantidad, Producto.Descripcion FROM DAdicionales "
                       "INNER JOIN Producto ON DAdicionales.IProducto = Producto.Sys_PK "
                       "INNER JOIN DOrden ON DAdicionales.FK_DOrden_Adicionales = DOrden.Sys_PK "
                       "INNER JOIN Orden ON DOrden.FK_Orden_Detalle = Orden.Sys_PK "
                       "WHERE Orden.IVenta = ? ORDER BY DAdicionales.Sys_PK"),
        {saleKey});
    if (!rows) {
        // This overwrites a 2 set above, so 1 means that no extras text at all is returned.
        if (failed)
            *failed = 1;
        return texts;
    }
    // Each extra is followed at once by its own extras, so a line may read "+2 Queso" with "+1
    // Nuez" beneath it, before the next first-level extra begins.
    for (rows->MoveFirst(); !rows->eof(); rows->MoveNext())
        texts[rows->value(QStringLiteral("PKDOrden")).toLongLong()] +=
            QStringLiteral("\n +") + rows->value(QStringLiteral("Cantidad")).toString() + QLatin1Char(' ') +
            rows->value(QStringLiteral("Descripcion")).toString() +
            second.value(rows->value(QStringLiteral("Sys_PK")).toLongLong());
    return texts;
}

// Computes the total of an order line by first turning its per-unit discounts into one for the
// whole line: 3 units with discounts of 2.00 and 0.50 give 7.50. The tax base and the taxes then
// come from the same rules library, and their sum is rounded at the end.
Currency importeOrden(double cantidad, Currency precio, Currency d1, Currency d2, const QStringList& tasas,
                      bool borderZone, int decimals)
{
    // The per-unit discounts of the line, as the sale's own rule reads them.
    rulecore::LineAmounts line{precio, cantidad, (d1 + d2) * cantidad, Currency()};
    std::array<double, 4> rates{0, 0, 0, 0};
    // A rate missing from the list reads as an empty string, and one that taxRate cannot give
    // counts as 0, so the line still gets an amount.
    for (int k = 0; k < 4; ++k)
        rates[k] = rulecore::taxRate(tasas.value(k), borderZone).value_or(0);
    Currency total = rulecore::taxBase(line, decimals);
    for (const Currency& tax : rulecore::lineTaxes(line, rates, decimals))
        total = total + tax;
    return total.round(decimals);
}

QString PrimeraLinea(const QString& text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}

qint64 meseroPorCodigo(db::Connection* cnn, const QString& code)
{
    if (!cnn || code.isEmpty())
        return 0;
    const std::optional<QVariant> key =
        cnn->scalar(QStringLiteral("SELECT Sys_PK FROM Agente WHERE Codigo = ?"), {code});
    // A failed lookup and an empty result both become 0, which codigoDeMesero and the waiter
    // filter of cargarCuentas treat as no waiter.
    return key ? key->toLongLong() : 0;
}

QString codigoDeMesero(db::Connection* cnn, qint64 waiter)
{
    if (!cnn || waiter < 1)
        return {};
    const std::optional<QVariant> code =
        cnn->scalar(QStringLiteral("SELECT Codigo FROM Agente WHERE Sys_PK = ?"), {waiter});
    return code ? code->toString() : QString();
}

QString textoCajaDeCorte(db::Connection* cnn, qint64 cut)
{
    if (!cnn || cut < 1)
        return {};
    const std::optional<QVariant> text = cnn->scalar(
        QStringLiteral("SELECT Caja.Descripcion FROM Corte INNER JOIN Caja ON Corte.ICaja = Caja.Sys_PK "
                       "WHERE Corte.Sys_PK = ?"),
        {cut});
    return text ? text->toString() : QString();
}

QString textoDatosMesa(const QString& table)
{
    QString caption = QStringLiteral("Datos de ") + table;
    // The prefix takes 9 characters, so a table name of 16 fits whole at 25, while one of 17 is
    // cut to 25 characters plus the dots.
    if (caption.size() >= 26)
        caption = caption.left(25) + QStringLiteral("...");
    return caption;
}

// --- layout ---------------------------------------------------------------------------

QList<Rect> botonesBarraMesero(double barWidth)
{
    const double u = barWidth / 9;
    const double notas = 2 * u / 3;
    QList<Rect> rects;
    rects << Rect{25, 0, 1.5 * u, 0};
    // The gap after the first button is 75, not 25: with a bar of 9000, u is 1000, the first
    // button runs from 25 to 1525 and the second starts at 1600.
    rects << Rect{rects.first().width + 100, 0, 1.5 * u, 0};
    for (double w : {u, u, u, u, notas, notas, notas}) {
        // Each left edge is taken from the rectangle before it, so the first two must already be
        // in the list.
        const Rect& previous = rects.last();
        rects << Rect{previous.left + previous.width + 25, 0, w, 0};
    }
    return rects;
}

QList<Rect> botonesBarra(double barWidth)
{
    // The listed widths add up to 11 u. The 40 taken off each share makes room for the 25 gaps:
    // with eleven buttons that is 440 against 300 of gaps.
    const double u = barWidth / kBotonesBarra - 40;
    const double notas = 2 * u / 3;
    const double widths[kBotonesBarra] = {1.5 * u, 1.5 * u, u, u, u, u, u, u, notas, notas, notas};
    QList<Rect> rects;
    double left = 25;
    for (double w : widths) {
        rects << Rect{left, 0, w, 0};
        left += w + 25;
    }
    return rects;
}

QList<Rect> botonesBarra(double barWidth, int count)
{
    if (count == kBotonesBarra)
        return botonesBarra(barWidth);
    QList<Rect> rects;
    if (count < 1)
        return rects;
    // The first two buttons are half as wide again, so the divisor counts an extra half for each,
    // or for the single one when count is 1.
    const double wide = count >= 2 ? 2 : count;
    // Gaps stand before, between and after the buttons. Four buttons in 5125 leave 5000 for 5
    // shares: u is 1000, the widths are 1500, 1500, 1000 and 1000, and the last ends at 5100.
    const double u = (barWidth - 25.0 * (count + 1)) / (count + wide * 0.5);
    double left = 25;
    for (int i = 0; i < count; ++i) {
        const double w = i < 2 ? 1.5 * u : u;
        rects << Rect{left, 0, w, 0};
        left += w + 25;
    }
    return rects;
}

Ventana acomodarVentana(double innerWidth, double innerHeight, double barHeight, double optionsWidth)
{
    Ventana v;
    const double h = innerHeight - 400;
    v.barra = Rect{0, 0, innerWidth - optionsWidth - 250, barHeight};
    // The list takes its width from the bar, so the bar has to be placed first. It ends 100 above
    // the bottom of the options column.
    v.lista = Rect{0, barHeight, v.barra.width, h - barHeight - 100};
    v.opciones = Rect{innerWidth - optionsWidth, 0, optionsWidth, h};
    v.paneles = Rect{0, 0, innerWidth, h};
    return v;
}

PanelCuenta acomodarCuenta(double width, double height, const MedidasCuenta& m)
{
    PanelCuenta p;
    p.lblTotal = Rect{0, 0, width - 30, m.totalHeight};
    p.lblCaja = Rect{0, m.totalHeight, width - m.ticketWidth - 30, m.cajaHeight};
    p.lblNTicket = Rect{p.lblCaja.width, m.totalHeight, m.ticketWidth, m.cajaHeight};
    double top = p.lblNTicket.bottom() + 10;
    // Four rows of two leave the grid its least height above the totals, or
    // the buttons take two rows of four.
    const double rowStep = m.buttonHeight + 30;
    // The test adds up everything that must fit below the labels: four button rows, the smallest
    // grid, a gap of 30 and the totals box.
    p.cuatroColumnas = top + 4 * rowStep + kAltoMinimoGrid + 30 + m.totalBoxHeight > height;
    p.anchoBoton = (width - 3 * 50 - 15) / 4;
    // Integer division makes rows 0 and 1 share one height, and 2 and 3 the next. With a step of
    // 730 the offsets are 0, 0, 730, 730 instead of 0, 730, 1460, 2190.
    for (int r = 0; r < 4; ++r)
        p.filas[r] = top + (p.cuatroColumnas ? r / 2 : r) * rowStep;
    const double gridTop = p.filas[3] + m.buttonHeight + 30;
    // With enough room the totals box ends exactly at the panel's height. Otherwise the grid keeps
    // its minimum and pushes the box further down, which is why the box is placed from the grid's
    // bottom.
    p.grid = Rect{0, gridTop, width, std::max(kAltoMinimoGrid, height - gridTop - m.totalBoxHeight - 30)};
    p.picDTotal = Rect{0, p.grid.bottom() + 30, width, m.totalBoxHeight};
    return p;
}

namespace {
constexpr double kHuecoFlechas = 30;
}

GridConFlechas acomodarFlechas(const Rect& room, double buttonHeight, double arrowWidth)
{
    GridConFlechas g;
    const double gap = kHuecoFlechas;
    g.grid = Rect{room.left, room.top, room.width - arrowWidth - gap, std::max(kAltoMinimoGrid, room.height)};
    // The arrows stand beside the grid: up at its top, down at its bottom.
    g.flechas[0] = Rect{g.grid.right() + gap, room.top, arrowWidth, buttonHeight};
    // Placed from the grid's bottom, not the room's, because a low room still gets a grid of
    // minimum height and the arrow has to follow it.
    g.flechas[1] = Rect{g.grid.right() + gap, g.grid.bottom() - buttonHeight, arrowWidth, buttonHeight};
    return g;
}

FilaOrdenes acomodarFilaOrdenes(const Rect& room, double buttonHeight, double arrowWidth)
{
    FilaOrdenes f;
    const double gap = kHuecoFlechas;
    // Three widths and two gaps of 30 fill the room: 3060 gives buttons of 1000.
    const double wide = (room.width - 2 * gap) / 3;
    double left = room.left;
    for (Rect& b : f.botones) {
        b = Rect{left, room.top, wide, buttonHeight};
        left += wide + gap;
    }
    const double top = room.top + buttonHeight + gap;
    // The grid gets what is left below the buttons, and its arrows line up with the grid, not with
    // the button row.
    const GridConFlechas g =
        acomodarFlechas(Rect{room.left, top, room.width, room.bottom() - top}, buttonHeight, arrowWidth);
    f.grid = g.grid;
    f.flechas[0] = g.flechas[0];
    f.flechas[1] = g.flechas[1];
    return f;
}

Plano acomodarPlano(double width, double height, bool reservarFranja, double zoneCaptionHeight, double legendHeight)
{
    Plano p;
    const double column = width / 6;
    // The strip of split accounts is a tenth of the plan, and never lower
    // than a finger's button.
    const double strip = std::max(height / 10, 720.0 + 50);
    // The strip's minimum of 770 applies to plans lower than 7700; at 10000 it is 1000. Its
    // rectangle is set even when no room is reserved, and then it overlaps the bottom of the table
    // area.
    p.gbExt = Rect{0, height - strip, width, strip};
    p.stripButtonHeight = strip - 50;
    p.flp = Rect{0, 0, width - column, reservarFranja ? height - strip : height};
    p.lblZona = Rect{p.flp.width, 0, column, zoneCaptionHeight};
    // The strip's height is always taken off here, whether or not it is reserved, so the legend
    // below ends 25 above the strip. The floor of 0 prevents a negative height on a low plan.
    p.gbZonas = Rect{p.flp.width, zoneCaptionHeight, column,
                     std::max(0.0, height - zoneCaptionHeight - legendHeight - 25 - strip)};
    p.zoneButtonWidth = column - 50;
    p.picCodigoColor = Rect{p.flp.width, p.gbZonas.bottom(), column, legendHeight};
    return p;
}

// --- keys ---------------------------------------------------------------------------

QString comandoDeTecla(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out so that the exact comparisons below also hold for keypad keys;
    // it is read separately. Any combination such as Ctrl+Alt matches no branch and gives an empty
    // command.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (held == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_F1: return QStringLiteral("9");
        case Qt::Key_F9: return QStringLiteral("2");
        default: return {};
        }
    }
    if (held == Qt::ShiftModifier)
        return key == Qt::Key_F2 ? QStringLiteral("1") : QString();
    if (held == Qt::AltModifier) {
        if (key == Qt::Key_F4)
            return QStringLiteral("10");
        // Alt with a digit counts only on the keypad; the same digit from the main row falls
        // through to the empty result.
        if (keypad) {
            switch (key) {
            case Qt::Key_0: return QStringLiteral("7");
            case Qt::Key_1: return QStringLiteral("3");
            case Qt::Key_2: return QStringLiteral("4");
            case Qt::Key_3: return QStringLiteral("5");
            case Qt::Key_4: return QStringLiteral("6");
            case Qt::Key_5: return QStringLiteral("8");
            default: break;
            }
        }
    }
    return {};
}

} // namespace pos::tableservice
