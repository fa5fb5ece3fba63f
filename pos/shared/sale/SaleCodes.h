#pragma once

// The codes of a sale document (Venta), its lines (DVenta) and the markers
// its notes carry, as the sale machinery writes and reads them.
namespace pos::sale {

// Venta.Documento
enum Documento : int { Factura = 4, NotaCredito = 5, Ticket = 6 };

// Venta.StatusAdministrativo
enum StatusAdministrativo : int {
    CuentaAbierta = 1,    // orders can be added
    CuentaCerrada = 2,    // bill printed, no more orders
    Procesada = 3,        // charged, or delivered
    DomicilioEnPreparacion = 4,
    DomicilioEnviado = 5,
    Cancelada = 99,       // also an account joined into another
};

// Venta.StatusFinanciero
enum StatusFinanciero : int { NoCobrada = 0, ACredito = 1, Pagada = 2 };

// Venta.FormaPago
enum FormaPago : int { Contado = 1, Credito = 2 };

// Venta.StatusFacturacion
enum StatusFacturacion : int { FacturaNueva = 0, NoFacturada = 1, Facturada = 3 };

// Venta.StatusEntrega
enum StatusEntrega : int { SinEntregar = 0, EntregadaSinExistencias = 1, Entregada = 3 };

// DVenta.Status
enum StatusLinea : int {
    LineaCancelada = 0,
    LineaSinExistencias = 1,  // sold where no stock moves
    LineaSurtida = 2,         // taken out of stock, XSalir 0
    LineaFacturada = 3,       // invoiced, XFacturar 0
};

// Orden.Status of every order of a cancelled account.
inline constexpr int OrdenCancelada = 4;

// Markers inside Venta.Notas.
inline constexpr const char* MarcaDevolucion = "$DP$";
inline constexpr const char* MarcaNotasPago = "@#";
inline constexpr const char* MarcaDescuentoGlobalInicio = "$pDtoGlobal:";
inline constexpr const char* MarcaDescuentoGlobalFin = ":p$";

// Names of the operations the order dialog runs on the sale-logic object.
namespace ops {
inline constexpr const char* CRCrearVenta = "CRCrearVenta";
inline constexpr const char* CRCrearVentaDespuesComandar = "CRCrearVentaDespuesComandar";
inline constexpr const char* CRActualizarVenta = "CRActualizarVenta";
inline constexpr const char* CRComandaCancelada = "CRComandaCancelada";
inline constexpr const char* EDCrearVentaDespuesComandar = "EDCrearVentaDespuesComandar";
inline constexpr const char* EDActualizarVenta = "EDActualizarVenta";
inline constexpr const char* EDComandaCancelada = "EDComandaCancelada";
inline constexpr const char* SMActualizarCuentaMesa = "SMActualizarCuentaMesa";
inline constexpr const char* SMComandaCancelada = "SMComandaCancelada";
inline constexpr const char* ErrorProperty = "LastErrorDescription";
} // namespace ops

// Names of the screens the operations bring back.
namespace screens {
inline constexpr const char* Counter = "frmFastFood";
inline constexpr const char* Delivery = "frmHomeDelivery";
inline constexpr const char* TableService = "frmTableService";
} // namespace screens

} // namespace pos::sale
