// Default script of the point of sale: the hooks and the layout of every
// printed document. The program calls these functions by name with keys and
// amounts as numbers and texts as strings; they print through "Impresora",
// read the database through "ThisCnn" with bound parameters, the
// workstation's settings through "NodeVars" and the installation's through
// "AppVars".

var APLICACION = "Tolvena";
var FUENTE = "DejaVu Sans Mono";
var ANCHO = 42; // characters per line of the paper in use (see iniciarDocumento)

// --- settings ----------------------------------------------------------------

// A workstation setting as text, the default when there is no store.
function ajusteEstacion(seccion, clave, omision) {
    if (typeof NodeVars === "undefined" || !NodeVars)
        return omision;
    var v = NodeVars.Get(APLICACION, seccion, clave, omision);
    return v === null || v === undefined ? omision : String(v);
}

// An installation setting as text, "" when it is missing.
function ajusteInstalacion(clave) {
    if (typeof AppVars === "undefined" || !AppVars)
        return "";
    var v = typeof AppVars.GetText === "function" ? AppVars.GetText(clave, "") : AppVars.Get(clave, "");
    return v === null || v === undefined ? "" : String(v).trim();
}

// The paper of the ticket printer: its characters per line and the size of
// the fixed-pitch font that fills them.
function papel() {
    var p = ajusteEstacion("POSVAR", "PAPEL", "80").trim().toUpperCase();
    if (p === "58")
        return { columnas: 32, puntos: 7 };
    if (p === "A4")
        return { columnas: 80, puntos: 10 };
    return { columnas: 42, puntos: 8 };
}

// The workstation's ticket printer; its default names no device and leaves
// the printer in use.
function impresoraTickets() {
    return ajusteEstacion("POSVAR", "PRINTER", "<Impresora Predeterminada>");
}

// --- database ----------------------------------------------------------------

function consulta(sql, params) {
    return ThisCnn.OpenRecordset(sql, params || []);
}

function hayFila(rs) {
    return rs && !rs.EOF;
}

function valor(rs, campo) {
    var v = rs.Fields(campo);
    return v === null || v === undefined ? "" : v;
}

function texto(rs, campo) {
    return String(valor(rs, campo)).trim();
}

function numero(v) {
    var n = Number(v);
    return isNaN(n) ? 0 : n;
}

// --- numbers, money and dates --------------------------------------------------

// Money is added up exactly in ten-thousandths, as the database keeps it.
function diezmilesimos(v) {
    return Math.round(numero(v) * 10000);
}

function redondear(v) {
    return numero(Impresora.Redondear(numero(v), -1));
}

function dinero(v) {
    return Impresora.FormatoDinero(redondear(v));
}

// A discount: the amount with a minus sign before it.
function dineroMenos(v) {
    return "-" + dinero(Math.abs(numero(v)));
}

function textoCantidad(v) {
    return String(Math.round(numero(v) * 1000) / 1000);
}

function dos(n) {
    return (n < 10 ? "0" : "") + n;
}

// The parts of a date of the database (a date or its text), null for none.
function partesFecha(v) {
    if (v === null || v === undefined || v === "")
        return null;
    if (typeof v === "object" && typeof v.getFullYear === "function") {
        if (isNaN(v.getTime()))
            return null;
        return { anio: v.getFullYear(), mes: v.getMonth() + 1, dia: v.getDate(), hora: v.getHours(),
                 minuto: v.getMinutes() };
    }
    var m = String(v).match(/^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2}))?/);
    if (!m)
        return null;
    return { anio: Number(m[1]), mes: Number(m[2]), dia: Number(m[3]), hora: m[4] ? Number(m[4]) : 0,
             minuto: m[5] ? Number(m[5]) : 0 };
}

// dd/MM/yyyy HH:mm; "" for no date.
function fechaHora(v) {
    var p = partesFecha(v);
    return p ? dos(p.dia) + "/" + dos(p.mes) + "/" + p.anio + " " + dos(p.hora) + ":" + dos(p.minuto) : "";
}

// The day of one date with the time of day of another (an order keeps its
// day and its time apart).
function fechaConHora(dia, hora) {
    var d = partesFecha(dia);
    var h = partesFecha(hora);
    if (!d)
        return fechaHora(hora);
    if (h) {
        d.hora = h.hora;
        d.minuto = h.minuto;
    }
    return dos(d.dia) + "/" + dos(d.mes) + "/" + d.anio + " " + dos(d.hora) + ":" + dos(d.minuto);
}

// --- layout --------------------------------------------------------------------

function espacios(n) {
    return n > 0 ? Impresora.SetChr(n, " ") : "";
}

function izquierda(t, n) {
    return Impresora.AligTextInString(String(t), n, 0, " ");
}

function derecha(t, n) {
    return Impresora.AligTextInString(String(t), n, 1, " ");
}

// A text cut into lines of at most `ancho` characters at the blanks; a word
// longer than a line is cut. Line breaks of the text are kept.
function envolver(t, ancho) {
    var lineas = [];
    var parrafos = String(t).replace(/\r\n/g, "\n").replace(/\r/g, "\n").split("\n");
    for (var i = 0; i < parrafos.length; i++) {
        var palabras = parrafos[i].trim().split(/\s+/);
        var actual = "";
        for (var j = 0; j < palabras.length; j++) {
            var w = palabras[j];
            while (w.length > ancho) {
                if (actual !== "") {
                    lineas.push(actual);
                    actual = "";
                }
                lineas.push(w.substring(0, ancho));
                w = w.substring(ancho);
            }
            if (w === "")
                continue;
            if (actual === "")
                actual = w;
            else if (actual.length + 1 + w.length <= ancho)
                actual += " " + w;
            else {
                lineas.push(actual);
                actual = w;
            }
        }
        lineas.push(actual);
    }
    return lineas;
}

// Prints a text after a prefix; the lines it wraps onto stand under the
// text, not under the prefix.
function lineaCon(prefijo, t) {
    var partes = envolver(t, Math.max(ANCHO - prefijo.length, 1));
    for (var i = 0; i < partes.length; i++)
        Impresora.Texto(((i === 0 ? prefijo : espacios(prefijo.length)) + partes[i]).replace(/ +$/, ""));
}

function linea(t) {
    lineaCon("", t);
}

// "Etiqueta: valor", left out when the value is empty.
function dato(etiqueta, v) {
    var t = String(v === null || v === undefined ? "" : v).trim();
    if (t !== "")
        lineaCon(etiqueta + ": ", t);
}

function centrado(t) {
    var partes = envolver(t, ANCHO);
    for (var i = 0; i < partes.length; i++)
        Impresora.Texto(Impresora.AligTextInString(partes[i], ANCHO, 2, " ").replace(/ +$/, ""));
}

function separador() {
    Impresora.Texto(Impresora.SetChr(ANCHO, "-"));
}

// A label on the left and an amount (already formatted) at the right edge.
// A label that does not fit wraps above the amount's line, at its indent.
function renglonMonto(etiqueta, monto) {
    var sangria = String(etiqueta).match(/^ */)[0];
    var partes = envolver(etiqueta, Math.max(ANCHO - monto.length - 1 - sangria.length, 1));
    for (var i = 0; i < partes.length - 1; i++)
        Impresora.Texto(sangria + partes[i]);
    Impresora.Texto(izquierda(sangria + partes[partes.length - 1], ANCHO - monto.length) + monto);
}

function importe(etiqueta, v) {
    renglonMonto(etiqueta, dinero(v));
}

function descuento(etiqueta, v) {
    renglonMonto(etiqueta, dineroMenos(v));
}

// Starts a document on the printer given (the ticket printer when none):
// the paper's characters per line and its fixed-pitch font.
function iniciarDocumento(impresora) {
    var p = papel();
    ANCHO = p.columnas;
    Impresora.SetPrinter(impresora === undefined ? impresoraTickets() : impresora);
    Impresora.NombreFuente(FUENTE);
    Impresora.TamFuente(p.puntos);
    Impresora.SetPos(500, 1);
}

function titulo(t) {
    Impresora.Negrita(true);
    centrado(t);
    Impresora.Negrita(false);
}

// The restaurant's name, address and tax number, as the installation
// holds them.
function negocio() {
    var nombre = ajusteInstalacion("NombreNegocio");
    if (nombre !== "")
        titulo(nombre);
    var domicilio = ajusteInstalacion("DomicilioNegocio");
    if (domicilio !== "")
        centrado(domicilio);
    var rfc = ajusteInstalacion("RFCNegocio");
    if (rfc !== "")
        centrado("RFC: " + rfc);
}

function encabezado(t, impresora) {
    iniciarDocumento(impresora);
    titulo(t);
    separador();
}

function fin() {
    separador();
    Impresora.Terminar();
}

// --- hooks ---------------------------------------------------------------------

function evAlIniciar() {}
function evInicioSesion(usuario, caja, cajero) {}
function evAlProcesarVenta(venta) {}
function evAlRealizarCorte(corte) { return 0; }
function evAXInput(control, evento, datos) {}

// --- order-line details ----------------------------------------------------------

// Undoes the escapes of an indication: "\\" "\", "\c" ",", "\d" ":", "\p" ";".
function desescapar(t, codigos) {
    var salida = "";
    for (var i = 0; i < t.length; i++) {
        var c = t.charAt(i);
        if (c === "\\" && i + 1 < t.length && codigos[t.charAt(i + 1)] !== undefined) {
            salida += codigos[t.charAt(i + 1)];
            i++;
        } else
            salida += c;
    }
    return salida;
}

var CODIGOS_INDICACION = { "\\": "\\", "c": ",", "d": ":", "p": ";" };
var CODIGOS_NOTAS = { "\\": "\\", "p": ";" };
var SEPARADOR_NOTAS = "*@@*";

// The indications of an order line as a cook reads them, one text each: for
// each bar of the indications panel its name and choices ("Término: Bien
// cocido"), then the notes typed for the line. The line keeps them as the
// bars part (name ":" CRLF, choices joined by "," CRLF, ";" CRLF per bar),
// the separator "*@@*" and the notes; a text without the separator is the
// list of indications picked one per line.
function indicaciones(especificaciones) {
    var t = String(especificaciones === null || especificaciones === undefined ? "" : especificaciones);
    var salida = [];
    var corte = t.indexOf(SEPARADOR_NOTAS);
    var barras = corte < 0 ? t : t.substring(0, corte);
    var notas = "";
    if (corte >= 0) {
        var resto = t.substring(corte + SEPARADOR_NOTAS.length);
        var otro = resto.indexOf(SEPARADOR_NOTAS);
        notas = desescapar(otro < 0 ? resto : resto.substring(0, otro), CODIGOS_NOTAS);
    }
    var esBarras = corte >= 0 || /^[^\r\n:;]+:\r?\n/.test(barras);
    if (esBarras) {
        var secciones = barras.replace(/\r\n/g, "").split(";");
        for (var i = 0; i < secciones.length; i++) {
            var dosPuntos = secciones[i].indexOf(":");
            if (dosPuntos < 0) {
                if (secciones[i].trim() !== "")
                    salida.push(desescapar(secciones[i].trim(), CODIGOS_INDICACION));
                continue;
            }
            var opciones = secciones[i].substring(dosPuntos + 1).split(":")[0].split(",");
            var elegidas = [];
            for (var j = 0; j < opciones.length; j++)
                if (opciones[j].trim() !== "")
                    elegidas.push(desescapar(opciones[j].trim(), CODIGOS_INDICACION));
            if (elegidas.length > 0)
                salida.push(secciones[i].substring(0, dosPuntos).trim() + ": " + elegidas.join(", "));
        }
    } else
        notas = barras;
    var lineas = notas.replace(/\r\n/g, "\n").replace(/\r/g, "\n").split("\n");
    for (var k = 0; k < lineas.length; k++)
        if (lineas[k].trim() !== "")
            salida.push(lineas[k].trim());
    return salida;
}

var NOMBRE_CANTIDAD = { 1: "Poco", 2: "Mucho", 3: "Demasiado", 99: "Sin" };

// The ingredient changes of an order line ("Sin Cebolla", "Mucho Queso").
function cambiosIngredientes(pkDOrden) {
    var salida = [];
    var rs = consulta("SELECT c.Cantidad, p.Descripcion FROM DCantidades c " +
                      "LEFT JOIN Producto p ON p.Sys_PK = c.IProducto WHERE c.FK_DOrden_CantidadesVariadas = ? " +
                      "ORDER BY c.Sys_PK", [pkDOrden]);
    while (hayFila(rs)) {
        var nombre = NOMBRE_CANTIDAD[numero(valor(rs, "Cantidad"))];
        if (nombre)
            salida.push(nombre + " " + texto(rs, "Descripcion"));
        rs.MoveNext();
    }
    return salida;
}

// The extras of an order line, with their own indications and extras, as
// "+ quantity description" texts at their depth.
function extrasDe(tabla, columna, clave, sangria, salida) {
    var rs = consulta("SELECT a.Sys_PK, a.Cantidad, a.Notas, p.Descripcion FROM " + tabla + " a " +
                      "LEFT JOIN Producto p ON p.Sys_PK = a.IProducto WHERE a." + columna + " = ? " +
                      "ORDER BY a.Sys_PK", [clave]);
    while (hayFila(rs)) {
        salida.push({ sangria: sangria, texto: "+ " + textoCantidad(valor(rs, "Cantidad")) + " " +
                      texto(rs, "Descripcion") });
        var notas = indicaciones(valor(rs, "Notas"));
        for (var i = 0; i < notas.length; i++)
            salida.push({ sangria: sangria + "  ", texto: notas[i] });
        if (tabla === "DAdicionales")
            extrasDe("DAdic2", "FK_DAdicionales_IAdicionales", numero(valor(rs, "Sys_PK")), sangria + "  ", salida);
        rs.MoveNext();
    }
    return salida;
}

function nombreTiempo(tiempo) {
    if (tiempo === 1)
        return "1er. Tiempo";
    if (tiempo === 2)
        return "2do. Tiempo";
    if (tiempo === 3)
        return "3er. Tiempo";
    return tiempo + "to. Tiempo";
}

// What hangs from an order line, as texts at their depth: indications,
// ingredient changes, extras and the course.
function detalleLineaOrden(pkDOrden, especificaciones, tiempo, sangria) {
    var salida = [];
    var partes = indicaciones(especificaciones).concat(cambiosIngredientes(pkDOrden));
    for (var i = 0; i < partes.length; i++)
        salida.push({ sangria: sangria, texto: partes[i] });
    extrasDe("DAdicionales", "FK_DOrden_Adicionales", pkDOrden, sangria, salida);
    if (numero(tiempo) > 0)
        salida.push({ sangria: sangria, texto: nombreTiempo(numero(tiempo)) });
    return salida;
}

function imprimirDetalle(detalle) {
    for (var i = 0; i < detalle.length; i++)
        lineaCon(detalle[i].sangria, detalle[i].texto);
}

// --- sale documents ----------------------------------------------------------------

// The taxes of the sale lines that `donde` selects, by tax and rate, in
// ten-thousandths: [{impuesto, tasa, monto}]. The rate is the product's
// (normal or border zone, the one the line was charged at); without the
// product's tax data it is worked out from the line's base and tax.
function impuestosPorTasa(donde, params) {
    var rs = consulta("SELECT d.Cantidad, d.Precio, d.Descuento1, d.Descuento2, d.Impuesto1, d.Impuesto2, " +
                      "d.Impuesto3, d.Impuesto4, i.I1Venta, i.I2Venta, i.I3Venta, i.I4Venta FROM DVenta d " +
                      "JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle " +
                      "LEFT JOIN Producto p ON p.Sys_PK = d.IProducto " +
                      "LEFT JOIN cfgImpuesto i ON i.Sys_PK = p.Impuestos WHERE " + donde + " ORDER BY d.Sys_PK",
                      params);
    var grupos = [];
    var indice = {};
    while (hayFila(rs)) {
        var base = redondear(numero(valor(rs, "Cantidad")) * numero(valor(rs, "Precio")) -
                             numero(valor(rs, "Descuento1")) - numero(valor(rs, "Descuento2")));
        var conDos = base + numero(valor(rs, "Impuesto1")) + numero(valor(rs, "Impuesto2"));
        for (var n = 1; n <= 4; n++) {
            var monto = numero(valor(rs, "Impuesto" + n));
            if (diezmilesimos(monto) === 0)
                continue;
            var tasa = tasaDe(valor(rs, "I" + n + "Venta"), n <= 2 ? base : conDos, monto);
            var clave = n + "|" + tasa;
            if (indice[clave] === undefined) {
                indice[clave] = grupos.length;
                grupos.push({ impuesto: n, tasa: tasa, monto: 0 });
            }
            grupos[indice[clave]].monto += diezmilesimos(monto);
        }
        rs.MoveNext();
    }
    grupos.sort(function (a, b) { return a.impuesto !== b.impuesto ? a.impuesto - b.impuesto : b.tasa - a.tasa; });
    return grupos;
}

// The rate of a product's tax text ("16%|11%": normal and border zone)
// that gives the tax charged on the base.
function tasaDe(textoTasa, base, monto) {
    var mejor = null;
    var diferencia = 0;
    var partes = String(textoTasa).split("|");
    for (var i = 0; i < partes.length; i++) {
        var m = partes[i].replace(/[% ]/g, "").match(/^[+-]?(\d+(\.\d*)?|\.\d+)/);
        if (!m)
            continue;
        var tasa = Number(m[0]);
        var d = Math.abs(redondear(base * tasa / 100) - monto);
        if (mejor === null || d < diferencia) {
            mejor = tasa;
            diferencia = d;
        }
    }
    if (mejor === null || diferencia > 0.0101)
        mejor = base !== 0 ? Math.round(monto / base * 10000) / 100 : 0;
    return mejor;
}

function nombreImpuesto(grupo) {
    return (grupo.impuesto === 1 ? "IVA" : "Impuesto " + grupo.impuesto) + " " +
        String(Math.round(grupo.tasa * 100) / 100) + "%";
}

// The taxes of a sale by rate; each tax adds up to the sale's own column
// (a difference of rounding goes to its largest rate).
function impuestosVenta(pkVenta, rsVenta) {
    var grupos = impuestosPorTasa("d.FK_Venta_Detalle = ?", [pkVenta]);
    for (var n = 1; n <= 4; n++) {
        var total = diezmilesimos(valor(rsVenta, "Impuesto" + n));
        var suma = 0;
        var mayor = null;
        for (var i = 0; i < grupos.length; i++) {
            if (grupos[i].impuesto !== n)
                continue;
            suma += grupos[i].monto;
            if (mayor === null || Math.abs(grupos[i].monto) > Math.abs(mayor.monto))
                mayor = grupos[i];
        }
        if (suma === total)
            continue;
        if (mayor)
            mayor.monto += total - suma;
        else
            grupos.push({ impuesto: n, tasa: 0, monto: total, sinTasa: true });
    }
    return grupos;
}

// The global discount's percentage kept in the sale's notes, "" for none.
function descuentoGlobal(notas) {
    var m = String(notas).match(/\$pDtoGlobal:([^:]*):p\$/);
    return m ? String(Number(m[1])) : "";
}

// The sale's lines: quantity, description and amount in columns, with what
// the kitchen was asked for each under it; then a line under them.
function lineasVenta(pkVenta) {
    var rs = consulta("SELECT d.IProducto, d.Cantidad, d.Precio, d.Descuento1, p.Descripcion, " +
                      "(SELECT r.Descripcion FROM PromocionVenta a JOIN Promocion r ON r.Sys_PK = a.IPromocion " +
                      "WHERE a.IDVenta = d.Sys_PK) AS Promocion " +
                      "FROM DVenta d LEFT JOIN Producto p ON p.Sys_PK = d.IProducto " +
                      "WHERE d.FK_Venta_Detalle = ? ORDER BY d.Sys_PK", [pkVenta]);
    var usadas = {};
    while (hayFila(rs)) {
        var cantidad = numero(valor(rs, "Cantidad"));
        var cant = textoCantidad(cantidad);
        var monto = dinero(cantidad * numero(valor(rs, "Precio")));
        var anchoCant = Math.max(4, cant.length);
        var anchoMonto = Math.max(11, monto.length);
        var anchoDesc = Math.max(ANCHO - anchoCant - anchoMonto - 2, 1);
        var partes = envolver(texto(rs, "Descripcion"), anchoDesc);
        Impresora.Texto(derecha(cant, anchoCant) + " " + izquierda(partes[0], anchoDesc) + " " +
                        derecha(monto, anchoMonto));
        var sangria = espacios(anchoCant + 3);
        for (var i = 1; i < partes.length; i++)
            Impresora.Texto(espacios(anchoCant + 1) + partes[i]);
        // A promotion's gift says which promotion gave it.
        var promocion = texto(rs, "Promocion");
        if (promocion !== "") {
            var renglones = envolver("Regalo: " + promocion, Math.max(ANCHO - sangria.length, 1));
            for (var k = 0; k < renglones.length; k++)
                Impresora.Texto(sangria + renglones[k]);
        } else {
            imprimirDetalle(detalleVendido(pkVenta, numero(valor(rs, "IProducto")), usadas, sangria));
        }
        if (diezmilesimos(valor(rs, "Descuento1")) !== 0)
            descuento(sangria + "Descuento", valor(rs, "Descuento1"));
        rs.MoveNext();
        if (!hayFila(rs))
            separador();
    }
}

// What the orders of the sale asked for a product (each order line once).
function detalleVendido(pkVenta, pkProducto, usadas, sangria) {
    var salida = [];
    var rs = consulta("SELECT d.Sys_PK, d.Especificaciones FROM DOrden d " +
                      "JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle " +
                      "WHERE o.IVenta = ? AND d.IProducto = ? AND o.Status <> 4 ORDER BY d.Sys_PK",
                      [pkVenta, pkProducto]);
    while (hayFila(rs)) {
        var clave = numero(valor(rs, "Sys_PK"));
        if (!usadas[clave]) {
            usadas[clave] = true;
            salida = salida.concat(detalleLineaOrden(clave, valor(rs, "Especificaciones"), 0, sangria));
        }
        rs.MoveNext();
    }
    return salida;
}

function totalVenta(rs) {
    return (diezmilesimos(valor(rs, "Subtotal")) - diezmilesimos(valor(rs, "Descuento1")) -
            diezmilesimos(valor(rs, "Descuento2")) + diezmilesimos(valor(rs, "Impuesto1")) +
            diezmilesimos(valor(rs, "Impuesto2")) + diezmilesimos(valor(rs, "Impuesto3")) +
            diezmilesimos(valor(rs, "Impuesto4")) + diezmilesimos(valor(rs, "ImporteAdicional"))) / 10000;
}

// Subtotal, discounts, taxes by rate, tip and total of a sale.
function totalesVenta(pkVenta, rs) {
    importe("Subtotal", valor(rs, "Subtotal"));
    var porcentaje = descuentoGlobal(valor(rs, "Notas"));
    var d1 = diezmilesimos(valor(rs, "Descuento1"));
    var d2 = diezmilesimos(valor(rs, "Descuento2"));
    if (porcentaje !== "") {
        if (d1 !== 0)
            descuento("Descuento", d1 / 10000);
        if (d2 !== 0)
            descuento("Descuento global " + porcentaje + "%", d2 / 10000);
    } else if (d1 + d2 !== 0)
        descuento("Descuento", (d1 + d2) / 10000);
    var impuestos = impuestosVenta(pkVenta, rs);
    for (var i = 0; i < impuestos.length; i++)
        importe(impuestos[i].sinTasa ? (impuestos[i].impuesto === 1 ? "IVA" : "Impuesto " + impuestos[i].impuesto)
                                     : nombreImpuesto(impuestos[i]),
                impuestos[i].monto / 10000);
    if (diezmilesimos(valor(rs, "ImporteAdicional")) !== 0)
        importe("Propina", valor(rs, "ImporteAdicional"));
    Impresora.Negrita(true);
    importe("TOTAL", totalVenta(rs));
    Impresora.Negrita(false);
}

var CONSULTA_VENTA = "SELECT v.*, a.Nombre AS Mesero, c.Nombre AS NombreCliente, c.RFC AS RFCCliente, " +
    "c.Telefonos AS TelCliente, d.Direccion, d.Colonia, d.CodPos, d.Telefonos AS TelDomicilio, d.Notas AS NotasDomicilio " +
    "FROM Venta v LEFT JOIN Agente a ON a.Sys_PK = v.IAgente LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente " +
    "LEFT JOIN Domicilio d ON d.Sys_PK = c.Domicilio1 WHERE v.Sys_PK = ?";

// Where the sale is served: its table, the counter or the customer's home.
function servicioVenta(rs, domicilio) {
    if (domicilio) {
        linea("Servicio a domicilio");
        dato("Cliente", texto(rs, "NombreCliente"));
        var direccion = [texto(rs, "Direccion"), texto(rs, "Colonia"), texto(rs, "CodPos")]
            .filter(function (p) { return p !== ""; }).join(", ");
        dato("Entregar en", direccion);
        dato("Referencias", texto(rs, "NotasDomicilio"));
        dato("Tel.", texto(rs, "TelCliente") !== "" ? texto(rs, "TelCliente") : texto(rs, "TelDomicilio"));
    } else if (texto(rs, "tlvnMesa") !== "")
        dato("Mesa", texto(rs, "tlvnMesa"));
    else
        linea("Mostrador");
    dato("Mesero", texto(rs, "Mesero"));
}

function imprimirTicket(pkVenta, leyenda, cambio, efectivo, cheques, tarjetas, vales, depositos, credito, domicilio) {
    var rs = consulta(CONSULTA_VENTA, [pkVenta]);
    if (!hayFila(rs))
        return;
    iniciarDocumento();
    negocio();
    titulo("TICKET");
    if (cambio === -1)
        centrado("*** COPIA ***");
    separador();
    linea("Referencia: " + texto(rs, "Referencia"));
    dato("Fecha", fechaHora(valor(rs, "Fecha")));
    servicioVenta(rs, domicilio);
    var l = String(leyenda === null || leyenda === undefined ? "" : leyenda).trim();
    if (l !== "" && l !== texto(rs, "Referencia") && l !== texto(rs, "tlvnMesa"))
        linea(l);
    separador();
    lineasVenta(pkVenta);
    totalesVenta(pkVenta, rs);
    var formas = [["Efectivo", efectivo], ["Cheques", cheques], ["Tarjetas", tarjetas], ["Vales", vales],
                  ["Depositos", depositos], ["Credito", credito]];
    var pagos = false;
    for (var i = 0; i < formas.length; i++)
        if (numero(formas[i][1]) > 0) {
            if (!pagos)
                separador();
            pagos = true;
            importe(formas[i][0], formas[i][1]);
        }
    if (numero(cambio) > 0)
        importe("Cambio", cambio);
    separador();
    // The restaurant's legend (the setting "QJCA017"), one line per line.
    var leyenda = String(typeof Catalogos !== "undefined" && Catalogos.Leyenda ? Catalogos.Leyenda : "").split(/\r?\n/);
    for (var l = 0; l < leyenda.length; l++)
        if (leyenda[l].trim() !== "")
            centrado(leyenda[l].trim());
    centrado("Gracias por su preferencia");
    Impresora.Terminar();
}

function Ticket(pkVenta, leyenda, a1, a2, a3, a4, a5, a6, a7) {
    imprimirTicket(pkVenta, leyenda, a1, a2, a3, a4, a5, a6, a7, false);
}

function TicketDom(pkVenta, leyenda, a1, a2, a3, a4, a5, a6, a7) {
    imprimirTicket(pkVenta, leyenda, a1, a2, a3, a4, a5, a6, a7, true);
}

function Factura(pkVenta) {
    imprimirFactura(pkVenta, []);
}

// Electronic invoicing: the program calls this when the workstation holds a
// certificate. This script stamps nothing: it prints the invoice saying so,
// and the paid sale stays as it is.
function generarCFD(pkFactura) {
    imprimirFactura(numero(pkFactura), ["FACTURA ELECTRONICA NO CONFIGURADA:",
        "este comprobante no esta timbrado. Configure la facturacion electronica en el script."]);
}

function imprimirFactura(pkVenta, avisos) {
    var rs = consulta(CONSULTA_VENTA, [pkVenta]);
    if (!hayFila(rs))
        return;
    iniciarDocumento();
    negocio();
    titulo("FACTURA");
    for (var i = 0; i < avisos.length; i++)
        linea(avisos[i]);
    separador();
    linea("Referencia: " + texto(rs, "Referencia"));
    dato("Fecha", fechaHora(valor(rs, "Fecha")));
    dato("Cliente", texto(rs, "NombreCliente"));
    dato("RFC", texto(rs, "RFCCliente"));
    var direccion = [texto(rs, "Direccion"), texto(rs, "Colonia"), texto(rs, "CodPos")]
        .filter(function (p) { return p !== ""; }).join(", ");
    dato("Domicilio", direccion);
    separador();
    lineasVenta(pkVenta);
    totalesVenta(pkVenta, rs);
    fin();
}

// --- kitchen orders --------------------------------------------------------------

// Where a production centre's kitchen documents go, as the workstation says
// (mode "@" target "@" copies): mode 0 nowhere; 1 to the printer named by
// the target, the ticket printer when it names none; 2 to a file in the
// folder named by the target. A centre never set up, or with a mode that is
// none of these, prints on the ticket printer, as the routing dialog shows
// it. The copies name other centres that get the same document.
var RUTA_OMISION = "1@@";

function rutaCentro(pkCentro) {
    var v = ajusteEstacion("Config", "EnviarComandaA$" + pkCentro, "").trim();
    var partes = (v === "" ? RUTA_OMISION : v).split("@");
    var modo = parseInt(partes[0], 10);
    var copias = [];
    var slots = (partes.length > 2 ? partes[2] : "").split(";");
    for (var i = 0; i < slots.length; i++) {
        var k = parseInt(slots[i].trim(), 10);
        if (k >= 1)
            copias.push(k);
    }
    var destino = (partes.length > 1 ? partes[1] : "").trim();
    if (modo !== 0 && modo !== 2 && modo !== 1) {
        modo = 1;
        destino = "";
    }
    return { modo: modo, destino: destino, copias: copias };
}

function nombreCentro(pkCentro) {
    var rs = consulta("SELECT Descripcion FROM CProduccion WHERE Sys_PK = ?", [pkCentro]);
    return hayFila(rs) ? texto(rs, "Descripcion") : "";
}

// Prints a kitchen document of a production centre where the centre's
// routing says, then its copies where each copy's centre says.
// dibujar(impresora, copiaPara) draws the whole document.
function enviarACentro(pkCentro, dibujar) {
    var ruta = rutaCentro(pkCentro);
    imprimirSegunRuta(ruta, dibujar, "");
    for (var i = 0; i < ruta.copias.length; i++)
        imprimirSegunRuta(rutaCentro(ruta.copias[i]), dibujar, nombreCentro(ruta.copias[i]));
}

function imprimirSegunRuta(ruta, dibujar, copiaPara) {
    if (ruta.modo === 0)
        return;
    if (ruta.modo === 2) {
        // Laid out for the ticket paper, kept as a file in the folder.
        Impresora.SetFolder(ruta.destino);
        dibujar(impresoraTickets(), copiaPara);
        return;
    }
    dibujar(ruta.destino === "" ? impresoraTickets() : ruta.destino, copiaPara);
    if (ruta.destino !== "")
        Impresora.SetPrinter(impresoraTickets());
}

function leerOrden(pkOrden) {
    var rs = consulta("SELECT o.Sys_PK, o.ICProduccion, o.FechaPedido, o.HoraPedido, o.Notas, v.tlvnMesa, " +
                      "v.Referencia AS Folio, v.StatusAdministrativo, v.IRepartidor, cl.Nombre AS Cliente, " +
                      "a.Nombre AS Mesero, c.Descripcion AS Centro FROM Orden o " +
                      "LEFT JOIN Venta v ON v.Sys_PK = o.IVenta LEFT JOIN Cliente cl ON cl.Sys_PK = v.ICliente " +
                      "LEFT JOIN Agente a ON a.Sys_PK = o.IAgente " +
                      "LEFT JOIN CProduccion c ON c.Sys_PK = o.ICProduccion WHERE o.Sys_PK = ?", [pkOrden]);
    if (!hayFila(rs))
        return null;
    var mesa = texto(rs, "tlvnMesa");
    var estado = numero(valor(rs, "StatusAdministrativo"));
    var domicilio = mesa === "" && (estado === 4 || estado === 5 || numero(valor(rs, "IRepartidor")) > 0);
    return {
        clave: numero(valor(rs, "Sys_PK")),
        centro: numero(valor(rs, "ICProduccion")),
        nombreCentro: texto(rs, "Centro"),
        mesa: mesa,
        folio: texto(rs, "Folio"),
        domicilio: domicilio,
        cliente: texto(rs, "Cliente"),
        mesero: texto(rs, "Mesero"),
        notas: texto(rs, "Notas"),
        fecha: fechaConHora(valor(rs, "FechaPedido"), valor(rs, "HoraPedido"))
    };
}

function cabeceraOrden(orden, titular, impresora, copiaPara) {
    encabezado(titular, impresora);
    Impresora.Negrita(true);
    linea("Orden No. " + orden.clave);
    Impresora.Negrita(false);
    linea("Centro: " + orden.nombreCentro);
    if (copiaPara !== "")
        linea("Copia para: " + copiaPara);
    if (orden.mesa !== "")
        linea("Mesa: " + orden.mesa);
    else if (orden.domicilio) {
        linea("Domicilio: " + orden.folio);
        dato("Cliente", orden.cliente);
    } else
        linea("Mostrador: " + orden.folio);
    dato("Mesero", orden.mesero);
    dato("Hora", orden.fecha);
    separador();
}

// The order lines that `donde` selects: "quantity description", then what
// hangs from each.
function lineasOrden(donde, clave) {
    var rs = consulta("SELECT d.Sys_PK, d.Cantidad, d.Especificaciones, d.TiempoServicio, p.Descripcion " +
                      "FROM DOrden d LEFT JOIN Producto p ON p.Sys_PK = d.IProducto WHERE " + donde +
                      " ORDER BY d.Sys_PK", [clave]);
    while (hayFila(rs)) {
        var cant = textoCantidad(valor(rs, "Cantidad"));
        lineaCon(cant + " ", texto(rs, "Descripcion"));
        imprimirDetalle(detalleLineaOrden(numero(valor(rs, "Sys_PK")), valor(rs, "Especificaciones"),
                                          valor(rs, "TiempoServicio"), espacios(cant.length + 1) + "  "));
        rs.MoveNext();
    }
}

// The general notes the waiter wrote for the whole order.
function notasOrden(orden) {
    if (orden.notas === "")
        return;
    separador();
    lineaCon("Notas: ", orden.notas);
}

function imprimirOrden(pkOrden, titular) {
    var orden = leerOrden(pkOrden);
    if (!orden)
        return;
    enviarACentro(orden.centro, function (impresora, copiaPara) {
        cabeceraOrden(orden, titular, impresora, copiaPara);
        lineasOrden("d.FK_Orden_Detalle = ?", pkOrden);
        notasOrden(orden);
        fin();
    });
}

function ImprimirOrden(pkOrden) {
    imprimirOrden(pkOrden, "ORDEN");
}

function ImprimirOrdenCancelada(pkOrden) {
    imprimirOrden(pkOrden, "ORDEN CANCELADA");
}

// A change to some lines of an order, for its centre: the order's heading,
// the lines as they are now, then what changed. The order-editing dialog
// passes the order's key, the keys of its lines joined by "," and what
// changed as it describes it (the removed quantities, or each product with
// its old and new quantity, joined by "; "); called with two arguments, they
// are one order line's key and the text to print for it.
function imprimirCambioLinea(pkOrden, claves, cambios, titular, etiqueta) {
    var lineas = [];
    var orden = null;
    if (cambios === undefined) {
        var rs = consulta("SELECT FK_Orden_Detalle FROM DOrden WHERE Sys_PK = ?", [pkOrden]);
        orden = hayFila(rs) ? leerOrden(numero(valor(rs, "FK_Orden_Detalle"))) : null;
        lineas = [numero(pkOrden)];
        cambios = claves;
    } else {
        orden = leerOrden(numero(pkOrden));
        var partes = String(claves === null ? "" : claves).split(",");
        for (var i = 0; i < partes.length; i++)
            if (numero(partes[i]) > 0)
                lineas.push(numero(partes[i]));
    }
    if (!orden)
        return;
    var texto = String(cambios === null ? "" : cambios);
    enviarACentro(orden.centro, function (impresora, copiaPara) {
        cabeceraOrden(orden, titular, impresora, copiaPara);
        for (var i = 0; i < lineas.length; i++)
            lineasOrden("d.Sys_PK = ?", lineas[i]);
        separador();
        var cambio = texto === "" ? [] : texto.split("; ");
        for (var j = 0; j < cambio.length; j++)
            lineaCon(j === 0 ? etiqueta + ": " : espacios(etiqueta.length + 2), cambio[j]);
        fin();
    });
}

function ImprimirDOrdenCancelado(pkOrden, claves, cambios) {
    imprimirCambioLinea(pkOrden, claves, cambios, "CANCELADO", "Se cancela");
}

function ImprimirDOrdenModificado(pkOrden, claves, cambios) {
    imprimirCambioLinea(pkOrden, claves, cambios, "MODIFICADO", "Cambios");
}

function ImprimirNotasLibres(pkCentro, mesa, mesero, notas) {
    var centro = nombreCentro(pkCentro);
    var ahora = fechaHora(new Date());
    enviarACentro(pkCentro, function (impresora, copiaPara) {
        encabezado("NOTAS", impresora);
        linea("Centro: " + centro);
        if (copiaPara !== "")
            linea("Copia para: " + copiaPara);
        dato("Mesa", mesa);
        dato("Mesero", mesero);
        dato("Hora", ahora);
        separador();
        linea(notas);
        fin();
    });
}

// --- cash documents --------------------------------------------------------------

// The sections of the cash count that this workstation prints: switches of
// the workstation settings ("1" on, "0" or missing off).
function opcionArqueo(clave) {
    return numero(ajusteEstacion("POSVAR", clave, "0")) !== 0;
}

// The tickets that are sales of the cut: paid (in cash, by card or on
// credit) and not cancelled. An open account not yet paid is no sale: it
// counts in the cut in which it is paid.
var VENTA_DEL_CORTE = "v.ICorte = ? AND v.Documento = 6 AND v.StatusAdministrativo <> 99 AND v.StatusFinanciero <> 0";
var VENTAS_CORTE = "FROM Venta v WHERE " + VENTA_DEL_CORTE;
var TOTAL_VENTA = "(COALESCE(v.Subtotal, 0) - COALESCE(v.Descuento1, 0) - COALESCE(v.Descuento2, 0) + " +
    "COALESCE(v.Impuesto1, 0) + COALESCE(v.Impuesto2, 0) + COALESCE(v.Impuesto3, 0) + " +
    "COALESCE(v.Impuesto4, 0) + COALESCE(v.ImporteAdicional, 0))";
// A line's amount before taxes: its discounts are amounts of the whole line.
var IMPORTE_LINEA = "(d.Cantidad * COALESCE(d.Precio, 0) - COALESCE(d.Descuento1, 0) - COALESCE(d.Descuento2, 0))";

// Sold quantity and amount grouped by a description (product, line,
// department) of the cut's ticket lines.
function detalleArqueo(pkCorte, titular, descripcion, union) {
    var rs = consulta("SELECT " + descripcion + " AS Descripcion, SUM(d.Cantidad) AS Cantidad, " +
                      "SUM(" + IMPORTE_LINEA + ") AS Importe FROM DVenta d " +
                      "JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle " +
                      "LEFT JOIN Producto p ON p.Sys_PK = d.IProducto " + union +
                      " WHERE " + VENTA_DEL_CORTE + " GROUP BY " + descripcion + " ORDER BY " + descripcion, [pkCorte]);
    linea(titular);
    while (hayFila(rs)) {
        var nombre = texto(rs, "Descripcion");
        importe("  " + textoCantidad(valor(rs, "Cantidad")) + " " + (nombre === "" ? "(sin asignar)" : nombre),
                valor(rs, "Importe"));
        rs.MoveNext();
    }
    separador();
}

function Arqueo(pkCorte) {
    var rs = consulta("SELECT c.FApertura, c.FCierre, c.Cerrado, j.Nombre AS Cajero, k.Descripcion AS Caja " +
                      "FROM Corte c LEFT JOIN Cajero j ON j.Sys_PK = c.ICajero " +
                      "LEFT JOIN Caja k ON k.Sys_PK = c.ICaja WHERE c.Sys_PK = ?", [pkCorte]);
    if (!hayFila(rs))
        return;
    iniciarDocumento();
    negocio();
    // A closed cut is the final cut of its session; an open one is counted.
    titulo(numero(valor(rs, "Cerrado")) !== 0 ? "CORTE DE CAJA" : "ARQUEO DE CAJA");
    separador();
    // The heading of the cut: its number, state and when it was printed.
    if (opcionArqueo("cPrintTitle")) {
        centrado("CORTE No. " + pkCorte);
        centrado(numero(valor(rs, "Cerrado")) !== 0 ? "CERRADO" : "ABIERTO");
        centrado("Impreso: " + fechaHora(new Date()));
        separador();
    }
    // Which cut, who and when are part of every count.
    linea("Corte: " + pkCorte);
    linea("Caja: " + texto(rs, "Caja"));
    linea("Cajero: " + texto(rs, "Cajero"));
    linea("Apertura: " + fechaHora(valor(rs, "FApertura")));
    linea("Cierre: " + (fechaHora(valor(rs, "FCierre")) || "(abierto)"));
    separador();
    var formas = [["Efectivo", "Efectivo"], ["Cheques", "Cheques"], ["Tarjetas", "Tarjetas"], ["Vales", "Vales"],
                  ["Depositos", "Depositos"]];
    var sentidos = [[1, "ENTRADAS"], [0, "SALIDAS"]];
    for (var s = 0; s < sentidos.length; s++) {
        var m = consulta("SELECT SUM(Efectivo) AS Efectivo, SUM(Cheques) AS Cheques, SUM(Tarjetas) AS Tarjetas, " +
                         "SUM(Vales) AS Vales, SUM(Depositos) AS Depositos FROM MovCaja " +
                         "WHERE ICorte = ? AND Ingreso = ? AND Cancelado = 0", [pkCorte, sentidos[s][0]]);
        linea(sentidos[s][1]);
        for (var f = 0; f < formas.length; f++)
            importe("  " + formas[f][1], hayFila(m) ? valor(m, formas[f][0]) : 0);
    }
    // The cash the drawer should hold: the opening float, cash sales and
    // other cash-ins, less withdrawals and refunds; summed exactly in
    // ten-thousandths.
    var caja = consulta("SELECT COALESCE(SUM(CASE WHEN Ingreso <> 0 THEN 1 ELSE -1 END * ROUND(Efectivo * 10000)), 0) " +
                        "AS Efectivo FROM MovCaja WHERE ICorte = ? AND Cancelado = 0", [pkCorte]);
    separador();
    importe("EFECTIVO EN CAJA", hayFila(caja) ? numero(valor(caja, "Efectivo")) / 10000 : 0);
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
        while (hayFila(meseros)) {
            var mesero = texto(meseros, "Nombre");
            importe("  " + (mesero === "" ? "(sin mesero)" : mesero) + " (" + numero(valor(meseros, "N")) + ")",
                    valor(meseros, "Total"));
            meseros.MoveNext();
        }
        separador();
    }
    var totales = consulta("SELECT COUNT(*) AS N, SUM(" + TOTAL_VENTA + ") AS Total, SUM(v.Subtotal) AS Subtotal, " +
                           "SUM(v.Descuento1) AS Descuento1, SUM(v.Descuento2) AS Descuento2, " +
                           "SUM(v.Impuesto1) AS Impuesto1, SUM(v.Impuesto2) AS Impuesto2, " +
                           "SUM(v.Impuesto3) AS Impuesto3, SUM(v.Impuesto4) AS Impuesto4, " +
                           "SUM(v.ImporteAdicional) AS Propinas " + VENTAS_CORTE, [pkCorte]);
    var ventas = hayFila(totales) ? numero(valor(totales, "N")) : 0;
    var total = hayFila(totales) ? numero(valor(totales, "Total")) : 0;
    // The summary sections, then the sales by hour, each closed by a line.
    var resumen = false;
    if (opcionArqueo("cAvSales")) {
        importe("Venta promedio", ventas > 0 ? total / ventas : 0);
        resumen = true;
    }
    if (opcionArqueo("cNoSales")) {
        var partidas = consulta("SELECT COUNT(*) AS N FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle " +
                                "WHERE " + VENTA_DEL_CORTE, [pkCorte]);
        linea("Ventas: " + ventas);
        linea("Partidas: " + (hayFila(partidas) ? numero(valor(partidas, "N")) : 0));
        resumen = true;
    }
    if (opcionArqueo("cDesgIVA")) {
        linea("DESGLOSE DE IMPUESTOS");
        importe("  Subtotal", valor(totales, "Subtotal"));
        importe("  Descuentos", numero(valor(totales, "Descuento1")) + numero(valor(totales, "Descuento2")));
        var impuestos = impuestosPorTasa(VENTA_DEL_CORTE, [pkCorte]);
        for (var t = 0; t < impuestos.length; t++)
            importe("  " + nombreImpuesto(impuestos[t]), impuestos[t].monto / 10000);
        if (diezmilesimos(valor(totales, "Propinas")) !== 0)
            importe("  Propinas", valor(totales, "Propinas"));
        importe("  Total", total);
        resumen = true;
    }
    if (resumen)
        separador();
    if (opcionArqueo("cVentaXHora")) {
        var horas = consulta("SELECT HOUR(v.Fecha) AS Hora, COUNT(*) AS N, SUM(" + TOTAL_VENTA + ") AS Total " +
                             VENTAS_CORTE + " GROUP BY HOUR(v.Fecha) ORDER BY HOUR(v.Fecha)", [pkCorte]);
        linea("VENTAS POR HORA");
        while (hayFila(horas)) {
            var hora = numero(valor(horas, "Hora"));
            importe("  " + dos(hora) + ":00 (" + numero(valor(horas, "N")) + ")", valor(horas, "Total"));
            horas.MoveNext();
        }
        separador();
    }
    importe("TOTAL VENTAS", total);
    fin();
}

// The title of a movement in or out of the register, by what moved: cash
// ("SALIDA DE EFECTIVO"), one other form ("SALIDA EN TARJETAS") or several
// ("SALIDA DE CAJA").
function tituloMovimiento(rs, sentido) {
    var formas = [["Efectivo", ""], ["Cheques", "CHEQUES"], ["Tarjetas", "TARJETAS"], ["Vales", "VALES"],
                  ["Depositos", "DEPOSITOS"]];
    var usadas = [];
    for (var f = 0; f < formas.length; f++)
        if (diezmilesimos(valor(rs, formas[f][0])) !== 0)
            usadas.push(formas[f]);
    if (usadas.length === 1 && usadas[0][1] !== "")
        return sentido + " EN " + usadas[0][1];
    if (usadas.length > 1)
        return sentido + " DE CAJA";
    return sentido + " DE EFECTIVO";
}

function recibo(pkMov, titular) {
    var rs = consulta("SELECT m.*, c.Nombre FROM MovCaja m LEFT JOIN Cliente c ON c.Sys_PK = m.ICliente " +
                      "WHERE m.Sys_PK = ?", [pkMov]);
    if (!hayFila(rs))
        return;
    iniciarDocumento();
    negocio();
    titulo(typeof titular === "function" ? titular(rs) : titular);
    separador();
    dato("Referencia", texto(rs, "Referencia"));
    dato("Fecha", fechaConHora(valor(rs, "Fecha"), valor(rs, "Hora")));
    dato("Cliente", texto(rs, "Nombre"));
    if (texto(rs, "Notas") !== "")
        linea(texto(rs, "Notas"));
    separador();
    var total = 0;
    var formas = [["Efectivo", "Efectivo"], ["Cheques", "Cheques"], ["Tarjetas", "Tarjetas"], ["Vales", "Vales"],
                  ["Depositos", "Depositos"]];
    for (var f = 0; f < formas.length; f++) {
        var v = diezmilesimos(valor(rs, formas[f][0]));
        if (v !== 0)
            importe(formas[f][1], v / 10000);
        total += v;
    }
    importe("TOTAL", total / 10000);
    Impresora.Texto("");
    Impresora.Texto("");
    centrado("______________________");
    centrado("Firma");
    fin();
}

function ReciboCliente(pkMov) { recibo(pkMov, "RECIBO DE CLIENTE"); }
function ReciboProveedor(pkMov) { recibo(pkMov, "PAGO A PROVEEDOR"); }
function Ingreso(pkMov) { recibo(pkMov, function (rs) { return tituloMovimiento(rs, "ENTRADA"); }); }
function Egreso(pkMov) { recibo(pkMov, function (rs) { return tituloMovimiento(rs, "SALIDA"); }); }
