#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"

#include <QHash>

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace db { class Connection; }

namespace pos::tableservice {

// What the table-service screen knows without a widget: the open accounts
// of a consumption centre and how their rows are addressed, the account
// names of joined and split tables, the plan records an account's data
// change touches, the layout of the screen in twips and its keys.
//
// Open accounts are the rows of the view qVentasServicioMesa of one
// consumption centre, fifteen columns addressed by a code from 0 to 14
// (kColumnas). Names of tables and accounts are compared without regard to
// case everywhere.

// --- colours (0x00BBGGRR, as the viewer takes them) -------------------------
inline constexpr quint32 kColorAbierta = 0xF0B088;   // status 1: red 136, green 176, blue 240
inline constexpr quint32 kColorCerrada = 0x4541FC;   // status 2: bill printed
inline constexpr quint32 kColorUnida = 0x00FFFF;     // the tables of a joined or split account
inline constexpr quint32 kColorLeyendaAbierta = 0xFE8C61;
// The colour of an account of that status; nothing for the other statuses.
std::optional<quint32> colorDeStatus(qint64 status);

// The viewer's note on the tables of joined and split accounts.
inline const QString kMarcaUnidaDividida = QStringLiteral("@UnidaDividida");

// --- open accounts ----------------------------------------------------------
enum Columna : int {
    ColSysPK = 0,
    ColMesero = 1,
    ColMesa = 2,
    ColPersonas = 3,
    ColNota = 4,
    ColTotal = 5,
    ColStatus = 6,
    ColReferencia = 7,
    ColCliente = 8,
    ColSubtotal = 9,
    ColDescuento1 = 10,
    ColDescuento2 = 11,
    ColImpuestos = 12,
    ColPropina = 13,
    ColNotasVenta = 14,
};
inline constexpr int kColumnas = 15;

// The column name of a code; "" for any other code.
QString NombreColumnaCuenta(qint64 code);

// The open accounts of a consumption centre, one row each, unordered
// unless by table name; only one waiter's accounts for a waiter key of 1 or
// more; nothing when the query fails.
std::optional<db::Recordset> cargarCuentas(db::Connection* cnn, qint64 centre, qint64 waiter = 0,
                                          bool byTable = false);

// The table names of the open accounts of every other consumption centre;
// nothing when the query fails.
std::optional<QStringList> mesasAjenas(db::Connection* cnn, qint64 centre);

// The lines of an account: PKDVenta, Cantidad, Descripcion, Importe.
std::optional<db::Recordset> lineasDeCuenta(db::Connection* cnn, qint64 saleKey);

// The kitchen order lines of an account, by course and line key, with
// their product's four sale tax texts: PKDOrden, Sys_TimeStamp, Cantidad,
// Descripcion, Especificaciones, Precio, D1, D2, Tiempo, I1Venta..I4Venta.
// A product without a tax configuration is not listed.
std::optional<db::Recordset> ordenesDeCuenta(db::Connection* cnn, qint64 saleKey);

// The extras text of every order line of an account, by DOrden key: for
// each extra a line break, " +", its quantity, a blank and its product,
// each followed by its own extras (a line break, "  +", quantity, blank,
// product). Two queries for the whole account; a line without extras has
// no entry. `failed` tells which level could not be read (1 or 2, 0: none).
QHash<qint64, QString> adicionalesDeCuenta(db::Connection* cnn, qint64 saleKey, int* failed = nullptr);

// The amount of an order line with its four taxes (CalcAmountWithTaxes):
// the base is quantity x price less quantity x (D1 + D2), rounded; taxes 1
// and 2 on the base, 3 and 4 on the base with 1 and 2; each rounded half to
// even to `decimals`. A rate text that holds no rate adds nothing.
Currency importeOrden(double cantidad, Currency precio, Currency d1, Currency d2, const QStringList& tasas,
                      bool borderZone, int decimals);

// The first line of a text.
QString PrimeraLinea(const QString& text);

// The key of the waiter whose code the plan gives (Agente.Codigo); 0 for an
// empty code, an unknown one or a failed query.
qint64 meseroPorCodigo(db::Connection* cnn, const QString& code);

// The code of a waiter (what the plan's table record keeps); "" for none.
QString codigoDeMesero(db::Connection* cnn, qint64 waiter);

// The text of the cash register of a cash cut; "" when it cannot be read.
QString textoCajaDeCorte(db::Connection* cnn, qint64 cut);

// Account names (joined "5+6", sub-accounts "7@A") are read through
// fingerkit::AccountNames.

// --- account panel ------------------------------------------------------------
// "Datos de " + the table name; from 26 characters on, its first 25 + "...".
QString textoDatosMesa(const QString& table);

// --- layout (twips) -------------------------------------------------------------
struct Rect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The waiter screen's bar of nine buttons: with u a ninth of the width, the
// first at 25, 1.5 u wide; the second 100 past the first's width, as wide;
// four of u, then three of 2u/3, each 25 after the one before.
QList<Rect> botonesBarraMesero(double barWidth);

inline constexpr int kBotonesBarra = 11;
// The command bar's buttons, left to right, for a bar of that width: their
// lefts and widths (tops and heights are the buttons' own).
QList<Rect> botonesBarra(double barWidth);
// A bar of another number of buttons: the first two one and a half times
// as wide as each of the others.
QList<Rect> botonesBarra(double barWidth, int count);

struct Ventana
{
    Rect barra;     // PicUp
    Rect lista;     // picLista and picPlano
    Rect opciones;  // picOpciones
    Rect paneles;   // ctrAbrirMesa, ctrCobro, picDialog
};
// The regions of a maximised window of that inner size.
Ventana acomodarVentana(double innerWidth, double innerHeight, double barHeight, double optionsWidth);

struct PanelCuenta
{
    Rect lblTotal, lblCaja, lblNTicket;
    double filas[4] = {0, 0, 0, 0};  // tops of the four button rows
    // On a short panel the four pairs of buttons stand in two rows of four:
    // the pair of row r goes to row r / 2, in columns 2 * (r % 2) on.
    bool cuatroColumnas = false;
    double anchoBoton = 0;           // each button's width then
    Rect grid, picDTotal;
};
struct MedidasCuenta
{
    double totalHeight = 0;
    double cajaHeight = 0;
    double ticketWidth = 0;
    double buttonHeight = 0;
    double totalBoxHeight = 0;
};
inline constexpr double kAltoMinimoGrid = 1200;
PanelCuenta acomodarCuenta(double width, double height, const MedidasCuenta& m);

// The account grid where the account panel gives it its room, with its two
// arrows (that wide) beside it, up at its top and down at its bottom: the
// grid at least kAltoMinimoGrid high.
struct GridConFlechas
{
    Rect flechas[2];
    Rect grid;
};
GridConFlechas acomodarFlechas(const Rect& gridRoom, double buttonHeight, double arrowWidth);

// The orders grid's three view buttons in a row where the account panel
// gives the grid its room, the grid below them, at least kAltoMinimoGrid
// high, and its two arrows (that wide) beside it, up at its top and down
// at its bottom.
struct FilaOrdenes
{
    Rect botones[3];
    Rect flechas[2];
    Rect grid;
};
FilaOrdenes acomodarFilaOrdenes(const Rect& gridRoom, double buttonHeight, double arrowWidth);

struct Plano
{
    Rect flp, lblZona, gbZonas, picCodigoColor, gbExt;
    double zoneButtonWidth = 0;
    double stripButtonHeight = 0;
};
// The plan panel: `reservarFranja` keeps the strip's height for it, as when
// the strip is visible or holds rows.
Plano acomodarPlano(double width, double height, bool reservarFranja, double zoneCaptionHeight,
                    double legendHeight);

// --- keys ---------------------------------------------------------------------------
// The options-panel command of a released key with its modifiers; "" for
// none. F5 is not among them (each screen refreshes itself). The digits of
// the main keyboard row do not count as the keypad's.
QString comandoDeTecla(int key, Qt::KeyboardModifiers modifiers);

} // namespace pos::tableservice
