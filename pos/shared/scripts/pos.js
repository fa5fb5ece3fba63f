// Default script of the point of sale: the hooks and the layout of every
// printed document. The program calls these functions by name with keys and
// amounts as numbers and texts as strings; they print through "Impresora"
// and read the database through "ThisCnn" with bound parameters.

var ANCHO = 40; // characters per line of the ticket printer

// --- helpers -----------------------------------------------------------------

function consulta(sql, params) {
    return ThisCnn.OpenRecordset(sql, params || []);
}

function valor(rs, campo) {
    var v = rs.Fields(campo);
    return v === null || v === undefined ? "" : v;
}

function numero(v) {
    var n = Number(v);
    return isNaN(n) ? 0 : n;
}

function dinero(v) {
    return Impresora.FormatoDinero(Impresora.Redondear(numero(v), -1));
}

function linea(texto) {
    var partes = Impresora.getTextMultiLine(String(texto), ANCHO, 0).split("\r\n");
    for (var i = 0; i < partes.length; i++)
        Impresora.Texto(partes[i].replace(/ +$/, ""));
}

function centrado(texto) {
    Impresora.Texto(Impresora.AligTextInString(String(texto), ANCHO, 2, " "));
}

function separador() {
    Impresora.Texto(Impresora.SetChr(ANCHO, "-"));
}

// A label on the left and an amount on the right of one line.
function importe(etiqueta, v) {
    var monto = dinero(v);
    Impresora.Texto(Impresora.AligTextInString(etiqueta, ANCHO - monto.length, 0, " ") + monto);
}

function encabezado(titulo) {
    Impresora.SetPos(500, 1);
    Impresora.Negrita(true);
    centrado(titulo);
    Impresora.Negrita(false);
    separador();
}

function fin() {
    separador();
    Impresora.Terminar();
}

// --- hooks -------------------------------------------------------------------

function evAlIniciar() {}
function evInicioSesion(usuario, caja, cajero) {}
function evAlProcesarVenta(venta) {}
function evAlRealizarCorte(corte) { return 0; }
function evAXInput(control, evento, datos) {}

// --- sale documents --------------------------------------------------------

function lineasVenta(pkVenta) {
    var rs = consulta("SELECT d.Cantidad, d.Precio, d.Descuento1, d.Descuento2, p.Descripcion " +
                      "FROM DVenta d LEFT JOIN Producto p ON p.Sys_PK = d.IProducto " +
                      "WHERE d.FK_Venta_Detalle = ? ORDER BY d.Sys_PK", [pkVenta]);
    while (rs && !rs.EOF) {
        // Each line at its price before taxes: the lines add up to the
        // subtotal, from which the discounts, taxes and tip lead to the total.
        var cantidad = numero(valor(rs, "Cantidad"));
        linea(cantidad + " " + valor(rs, "Descripcion"));
        importe("", cantidad * numero(valor(rs, "Precio")));
        rs.MoveNext();
    }
}

function totalVenta(rs) {
    return numero(valor(rs, "Subtotal")) - numero(valor(rs, "Descuento1")) - numero(valor(rs, "Descuento2")) +
        numero(valor(rs, "Impuesto1")) + numero(valor(rs, "Impuesto2")) + numero(valor(rs, "Impuesto3")) +
        numero(valor(rs, "Impuesto4")) + numero(valor(rs, "ImporteAdicional"));
}

function impuestosVenta(rs) {
    return numero(valor(rs, "Impuesto1")) + numero(valor(rs, "Impuesto2")) + numero(valor(rs, "Impuesto3")) +
        numero(valor(rs, "Impuesto4"));
}

// The sale's amounts as the account panel breaks them down; a discount and a
// tip are printed when there is one.
function totalesVenta(rs) {
    importe("Subtotal", valor(rs, "Subtotal"));
    var descuento = numero(valor(rs, "Descuento1")) + numero(valor(rs, "Descuento2"));
    if (descuento > 0)
        importe("Descuento", descuento);
    importe("Impuestos", impuestosVenta(rs));
    var propina = numero(valor(rs, "ImporteAdicional"));
    if (propina > 0)
        importe("Propina", propina);
    importe("TOTAL", totalVenta(rs));
}

function imprimirTicket(pkVenta, texto, cambio, efectivo, cheques, tarjetas, vales, depositos, credito, domicilio) {
    var rs = consulta("SELECT * FROM Venta WHERE Sys_PK = ?", [pkVenta]);
    if (!rs || rs.EOF)
        return;
    encabezado("TICKET");
    if (cambio === -1)
        centrado("*** COPIA ***");
    linea("Referencia: " + valor(rs, "Referencia"));
    if (texto !== "" && texto !== valor(rs, "Referencia"))
        linea(texto);
    linea("Fecha: " + valor(rs, "Fecha"));
    if (domicilio) {
        var cli = consulta("SELECT c.Nombre, c.Telefonos, d.Direccion, d.Colonia, d.CodPos FROM Cliente c " +
                           "LEFT JOIN Domicilio d ON d.Sys_PK = c.Domicilio1 WHERE c.Sys_PK = ?",
                           [numero(valor(rs, "ICliente"))]);
        if (cli && !cli.EOF) {
            linea("Cliente: " + valor(cli, "Nombre"));
            linea("Entregar en: " + valor(cli, "Direccion") + " " + valor(cli, "Colonia") + " " + valor(cli, "CodPos"));
            linea("Tel.: " + valor(cli, "Telefonos"));
        }
    }
    separador();
    lineasVenta(pkVenta);
    separador();
    totalesVenta(rs);
    var formas = [["Efectivo", efectivo], ["Cheques", cheques], ["Tarjetas", tarjetas], ["Vales", vales],
                  ["Depositos", depositos], ["Credito", credito]];
    for (var i = 0; i < formas.length; i++)
        if (formas[i][1] > 0)
            importe(formas[i][0], formas[i][1]);
    if (cambio > 0)
        importe("Cambio", cambio);
    centrado("Gracias por su preferencia");
    fin();
}

function Ticket(pkVenta, texto, a1, a2, a3, a4, a5, a6, a7) {
    imprimirTicket(pkVenta, texto, a1, a2, a3, a4, a5, a6, a7, false);
}

function TicketDom(pkVenta, texto, a1, a2, a3, a4, a5, a6, a7) {
    imprimirTicket(pkVenta, texto, a1, a2, a3, a4, a5, a6, a7, true);
}

function Factura(pkVenta) {
    var rs = consulta("SELECT v.*, c.Nombre, c.RFC FROM Venta v LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente " +
                      "WHERE v.Sys_PK = ?", [pkVenta]);
    if (!rs || rs.EOF)
        return;
    encabezado("FACTURA");
    linea("Referencia: " + valor(rs, "Referencia"));
    linea("Cliente: " + valor(rs, "Nombre"));
    linea("RFC: " + valor(rs, "RFC"));
    separador();
    lineasVenta(pkVenta);
    separador();
    totalesVenta(rs);
    fin();
}

// --- kitchen orders ----------------------------------------------------------

function cabeceraOrden(pkOrden, titulo) {
    var rs = consulta("SELECT o.Referencia, o.FechaPedido, v.tlvnMesa, a.Nombre AS Mesero, c.Descripcion AS Centro " +
                      "FROM Orden o LEFT JOIN Venta v ON v.Sys_PK = o.IVenta " +
                      "LEFT JOIN Agente a ON a.Sys_PK = o.IAgente " +
                      "LEFT JOIN CProduccion c ON c.Sys_PK = o.ICProduccion WHERE o.Sys_PK = ?", [pkOrden]);
    if (!rs || rs.EOF)
        return false;
    encabezado(titulo);
    linea("Centro: " + valor(rs, "Centro"));
    linea("Mesa: " + valor(rs, "tlvnMesa"));
    linea("Mesero: " + valor(rs, "Mesero"));
    linea("Orden: " + valor(rs, "Referencia"));
    separador();
    return true;
}

function extras(pkDOrden) {
    var rs = consulta("SELECT a.Cantidad, a.Notas, p.Descripcion FROM DAdicionales a " +
                      "LEFT JOIN Producto p ON p.Sys_PK = a.IProducto WHERE a.FK_DOrden_Adicionales = ? " +
                      "ORDER BY a.Sys_PK", [pkDOrden]);
    while (rs && !rs.EOF) {
        linea("   + " + numero(valor(rs, "Cantidad")) + " " + valor(rs, "Descripcion") + " " + valor(rs, "Notas"));
        rs.MoveNext();
    }
}

function lineaOrden(rs) {
    linea(numero(valor(rs, "Cantidad")) + " " + valor(rs, "Descripcion"));
    if (valor(rs, "Especificaciones") !== "")
        linea("   * " + valor(rs, "Especificaciones"));
    extras(numero(valor(rs, "Sys_PK")));
}

function lineasOrden(sql, key) {
    var rs = consulta("SELECT d.Sys_PK, d.Cantidad, d.Especificaciones, p.Descripcion FROM DOrden d " +
                      "LEFT JOIN Producto p ON p.Sys_PK = d.IProducto WHERE " + sql + " ORDER BY d.Sys_PK", [key]);
    while (rs && !rs.EOF) {
        lineaOrden(rs);
        rs.MoveNext();
    }
}

function ImprimirOrden(pkOrden) {
    if (!cabeceraOrden(pkOrden, "ORDEN"))
        return;
    lineasOrden("d.FK_Orden_Detalle = ?", pkOrden);
    fin();
}

function ImprimirOrdenCancelada(pkOrden) {
    if (!cabeceraOrden(pkOrden, "ORDEN CANCELADA"))
        return;
    lineasOrden("d.FK_Orden_Detalle = ?", pkOrden);
    fin();
}

function imprimirCambioLinea(pkDOrden, texto, titulo) {
    var rs = consulta("SELECT FK_Orden_Detalle FROM DOrden WHERE Sys_PK = ?", [pkDOrden]);
    if (!rs || rs.EOF || !cabeceraOrden(numero(valor(rs, "FK_Orden_Detalle")), titulo))
        return;
    lineasOrden("d.Sys_PK = ?", pkDOrden);
    linea(texto);
    fin();
}

function ImprimirDOrdenCancelado(pkDOrden, texto) {
    imprimirCambioLinea(pkDOrden, texto, "CANCELADO");
}

function ImprimirDOrdenModificado(pkDOrden, texto) {
    imprimirCambioLinea(pkDOrden, texto, "MODIFICADO");
}

function ImprimirNotasLibres(pkCentro, mesa, mesero, notas) {
    var rs = consulta("SELECT Descripcion FROM CProduccion WHERE Sys_PK = ?", [pkCentro]);
    encabezado("NOTAS");
    linea("Centro: " + (rs && !rs.EOF ? valor(rs, "Descripcion") : ""));
    linea("Mesa: " + mesa);
    linea("Mesero: " + mesero);
    separador();
    linea(notas);
    fin();
}

// --- cash documents ----------------------------------------------------------

// The sections of the cash count that this workstation prints: switches of
// the workstation settings ("1" on, "0" or missing off).
function opcionArqueo(clave) {
    if (typeof NodeVars === "undefined" || !NodeVars)
        return false;
    return numero(NodeVars.Get("Tolvena", "POSVAR", clave, "0")) !== 0;
}

// A date and time as dd/mm/aaaa hh:mm.
function fechaHora(d) {
    function dos(n) { return (n < 10 ? "0" : "") + n; }
    return dos(d.getDate()) + "/" + dos(d.getMonth() + 1) + "/" + d.getFullYear() + " " +
        dos(d.getHours()) + ":" + dos(d.getMinutes());
}

// The tickets that are sales of the cut: paid (in cash, by card or on
// credit) and not cancelled. An open account not yet paid is no sale: it
// counts in the cut in which it is paid.
var VENTA_DEL_CORTE = "v.ICorte = ? AND v.Documento = 6 AND v.StatusAdministrativo <> 99 AND v.StatusFinanciero <> 0";
var VENTAS_CORTE = "FROM Venta v WHERE " + VENTA_DEL_CORTE;
var TOTAL_VENTA = "(COALESCE(v.Subtotal, 0) - COALESCE(v.Descuento1, 0) - COALESCE(v.Descuento2, 0) + " +
    "COALESCE(v.Impuesto1, 0) + COALESCE(v.Impuesto2, 0) + COALESCE(v.Impuesto3, 0) + " +
    "COALESCE(v.Impuesto4, 0) + COALESCE(v.ImporteAdicional, 0))";
var IMPORTE_LINEA = "d.Cantidad * (COALESCE(d.Precio, 0) - COALESCE(d.Descuento1, 0) - COALESCE(d.Descuento2, 0))";

// Sold quantity and amount grouped by a description (product, line,
// department) of the cut's ticket lines.
function detalleArqueo(pkCorte, titulo, descripcion, union) {
    var rs = consulta("SELECT " + descripcion + " AS Descripcion, SUM(d.Cantidad) AS Cantidad, " +
                      "SUM(" + IMPORTE_LINEA + ") AS Importe FROM DVenta d " +
                      "JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle " +
                      "LEFT JOIN Producto p ON p.Sys_PK = d.IProducto " + union +
                      " WHERE " + VENTA_DEL_CORTE + " GROUP BY " + descripcion + " ORDER BY " + descripcion, [pkCorte]);
    linea(titulo);
    while (rs && !rs.EOF) {
        var nombre = valor(rs, "Descripcion");
        importe("  " + numero(valor(rs, "Cantidad")) + " " + (nombre === "" ? "(sin asignar)" : nombre),
                valor(rs, "Importe"));
        rs.MoveNext();
    }
    separador();
}

function Arqueo(pkCorte) {
    var rs = consulta("SELECT c.FApertura, c.FCierre, c.Cerrado, j.Nombre AS Cajero, k.Descripcion AS Caja " +
                      "FROM Corte c LEFT JOIN Cajero j ON j.Sys_PK = c.ICajero " +
                      "LEFT JOIN Caja k ON k.Sys_PK = c.ICaja WHERE c.Sys_PK = ?", [pkCorte]);
    if (!rs || rs.EOF)
        return;
    encabezado("ARQUEO DE CAJA");
    // The heading of the cut: its number, state and when it was printed.
    if (opcionArqueo("cPrintTitle")) {
        centrado("CORTE No. " + pkCorte);
        centrado(numero(valor(rs, "Cerrado")) !== 0 ? "CERRADO" : "ABIERTO");
        centrado("Impreso: " + fechaHora(new Date()));
        separador();
    }
    // Who and when are part of every count.
    linea("Caja: " + valor(rs, "Caja"));
    linea("Cajero: " + valor(rs, "Cajero"));
    linea("Apertura: " + valor(rs, "FApertura"));
    linea("Cierre: " + valor(rs, "FCierre"));
    separador();
    var formas = ["Efectivo", "Cheques", "Tarjetas", "Vales", "Depositos"];
    var sentidos = [[1, "ENTRADAS"], [0, "SALIDAS"]];
    for (var s = 0; s < sentidos.length; s++) {
        var m = consulta("SELECT SUM(Efectivo) AS Efectivo, SUM(Cheques) AS Cheques, SUM(Tarjetas) AS Tarjetas, " +
                         "SUM(Vales) AS Vales, SUM(Depositos) AS Depositos FROM MovCaja " +
                         "WHERE ICorte = ? AND Ingreso = ? AND Cancelado = 0", [pkCorte, sentidos[s][0]]);
        linea(sentidos[s][1]);
        for (var f = 0; f < formas.length; f++)
            importe("  " + formas[f], m && !m.EOF ? valor(m, formas[f]) : 0);
    }
    // The cash the drawer should hold: the opening float, cash sales and
    // other cash-ins, less withdrawals and refunds; summed exactly in
    // ten-thousandths.
    var caja = consulta("SELECT COALESCE(SUM(CASE WHEN Ingreso <> 0 THEN 1 ELSE -1 END * ROUND(Efectivo * 10000)), 0) " +
                        "AS Efectivo FROM MovCaja WHERE ICorte = ? AND Cancelado = 0", [pkCorte]);
    importe("EFECTIVO EN CAJA", caja && !caja.EOF ? numero(valor(caja, "Efectivo")) / 10000 : 0);
    separador();
    if (opcionArqueo("DetailsCZ"))
        detalleArqueo(pkCorte, "VENTA POR PRODUCTO", "p.Descripcion", "");
    if (opcionArqueo("LineSales"))
        detalleArqueo(pkCorte, "VENTA POR LINEA", "l.Descripcion", "LEFT JOIN Linea l ON l.Sys_PK = p.ILinea");
    if (opcionArqueo("DepSales"))
        detalleArqueo(pkCorte, "VENTA POR DEPARTAMENTO", "e.Descripcion",
                      "LEFT JOIN Departamento e ON e.Sys_PK = p.IDepartamento");
    if (opcionArqueo("cPrintSeller")) {
        var meseros = consulta("SELECT a.Nombre, COUNT(*) AS N, SUM(" + TOTAL_VENTA + ") AS Total FROM Venta v " +
                               "LEFT JOIN Agente a ON a.Sys_PK = v.IAgente WHERE " + VENTA_DEL_CORTE +
                               " GROUP BY a.Nombre ORDER BY a.Nombre", [pkCorte]);
        linea("VENTA POR MESERO");
        while (meseros && !meseros.EOF) {
            var mesero = valor(meseros, "Nombre");
            importe("  " + (mesero === "" ? "(sin mesero)" : mesero) + " (" + numero(valor(meseros, "N")) + ")",
                    valor(meseros, "Total"));
            meseros.MoveNext();
        }
        separador();
    }
    var totales = consulta("SELECT COUNT(*) AS N, SUM(" + TOTAL_VENTA + ") AS Total, SUM(v.Subtotal) AS Subtotal, " +
                           "SUM(v.Descuento1) AS Descuento1, SUM(v.Descuento2) AS Descuento2, " +
                           "SUM(v.Impuesto1) AS Impuesto1, SUM(v.Impuesto2) AS Impuesto2, " +
                           "SUM(v.Impuesto3) AS Impuesto3, SUM(v.Impuesto4) AS Impuesto4 " + VENTAS_CORTE, [pkCorte]);
    var ventas = totales && !totales.EOF ? numero(valor(totales, "N")) : 0;
    var total = totales && !totales.EOF ? numero(valor(totales, "Total")) : 0;
    if (opcionArqueo("cAvSales"))
        importe("Venta promedio", ventas > 0 ? total / ventas : 0);
    if (opcionArqueo("cNoSales")) {
        var partidas = consulta("SELECT COUNT(*) AS N FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle " +
                                "WHERE " + VENTA_DEL_CORTE, [pkCorte]);
        linea("Ventas: " + ventas);
        linea("Partidas: " + (partidas && !partidas.EOF ? numero(valor(partidas, "N")) : 0));
    }
    if (opcionArqueo("cDesgIVA")) {
        linea("DESGLOSE DE IMPUESTOS");
        importe("  Subtotal", valor(totales, "Subtotal"));
        importe("  Descuentos", numero(valor(totales, "Descuento1")) + numero(valor(totales, "Descuento2")));
        importe("  IVA", valor(totales, "Impuesto1"));
        for (var t = 2; t <= 4; t++)
            if (numero(valor(totales, "Impuesto" + t)) !== 0)
                importe("  Impuesto " + t, valor(totales, "Impuesto" + t));
        importe("  Total", total);
    }
    if (opcionArqueo("cVentaXHora")) {
        var horas = consulta("SELECT HOUR(v.Fecha) AS Hora, COUNT(*) AS N, SUM(" + TOTAL_VENTA + ") AS Total " +
                             VENTAS_CORTE + " GROUP BY HOUR(v.Fecha) ORDER BY HOUR(v.Fecha)", [pkCorte]);
        separador();
        linea("VENTAS POR HORA");
        while (horas && !horas.EOF) {
            var hora = numero(valor(horas, "Hora"));
            importe("  " + (hora < 10 ? "0" : "") + hora + ":00 (" + numero(valor(horas, "N")) + ")",
                    valor(horas, "Total"));
            horas.MoveNext();
        }
    }
    importe("TOTAL VENTAS", total);
    fin();
}

function recibo(pkMov, titulo) {
    var rs = consulta("SELECT m.*, c.Nombre FROM MovCaja m LEFT JOIN Cliente c ON c.Sys_PK = m.ICliente " +
                      "WHERE m.Sys_PK = ?", [pkMov]);
    if (!rs || rs.EOF)
        return;
    encabezado(titulo);
    linea("Referencia: " + valor(rs, "Referencia"));
    linea("Fecha: " + valor(rs, "Fecha"));
    if (valor(rs, "Nombre") !== "")
        linea("Cliente: " + valor(rs, "Nombre"));
    if (valor(rs, "Notas") !== "")
        linea(valor(rs, "Notas"));
    separador();
    var total = 0;
    var formas = ["Efectivo", "Cheques", "Tarjetas", "Vales", "Depositos"];
    for (var f = 0; f < formas.length; f++) {
        var v = numero(valor(rs, formas[f]));
        if (v !== 0)
            importe(formas[f], v);
        total += v;
    }
    importe("TOTAL", total);
    Impresora.Texto("");
    centrado("______________________");
    centrado("Firma");
    fin();
}

function ReciboCliente(pkMov) { recibo(pkMov, "RECIBO DE CLIENTE"); }
function ReciboProveedor(pkMov) { recibo(pkMov, "PAGO A PROVEEDOR"); }
function Ingreso(pkMov) { recibo(pkMov, "ENTRADA DE EFECTIVO"); }
function Egreso(pkMov) { recibo(pkMov, "SALIDA DE EFECTIVO"); }
