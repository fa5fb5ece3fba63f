/*
 * Holds the fixed list of rights, each a code with the Spanish description of what it allows, and
 * hands the same list to every caller. The list is built from a table of plain literals on the
 * first call and is not changed here afterwards. Nothing in this code checks a right; it only
 * names them.
 */
#include "framework/gatekeep/KnownRights.h"

namespace gatekeep {

// The answer is a reference to one list that lives until the program ends, so callers may keep it
// without copying. The order is that of the table.
const QList<RightInfo>& knownRights()
{
    // A local static is initialised once, on the first call, and C++ makes other threads wait
    // until that is done. The lambda lets the list be filled in a loop and still be const.
    static const QList<RightInfo> rights = [] {
        // Codes are text and have no uniform shape: "QJ1-20-30-602A" ends in a letter, and some
        // groups have three digits where others have two, so they can't be handled as numbers. Add
        // a new right at the end, even when its code belongs further up, because the places of the
        // earlier ones are meant to stay; "QJ1-20-10-016" stands near the end for this reason.
        const struct { const char* code; const char* description; } table[] = {
            {"CD-10-00-000", "Abrir el cuadro de montos de la recolección parcial"},
            {"CD-20-00-000", "Evadir la recolección parcial en la pantalla de bloqueo"},
            {"QJ1-10-10-001", "Consultar el catálogo de meseros"},
            {"QJ1-10-10-002", "Agregar un mesero"},
            {"QJ1-10-10-003", "Modificar un mesero"},
            {"QJ1-10-10-004", "Eliminar un mesero"},
            {"QJ1-10-10-005", "Configurar el acceso de un mesero (contraseña e identificación)"},
            {"QJ1-10-241-002", "Agregar una materia prima"},
            {"QJ1-10-241-003", "Modificar una materia prima"},
            {"QJ1-10-241-004", "Eliminar una materia prima"},
            {"QJ1-10-242-002", "Agregar una receta"},
            {"QJ1-10-242-003", "Modificar una receta"},
            {"QJ1-10-242-004", "Eliminar una receta"},
            {"QJ1-20-10-003", "Cambiar el precio de una línea de la orden"},
            {"QJ1-20-10-004", "Aplicar descuentos a una línea de la orden"},
            {"QJ1-20-10-006", "Configurar la estación de trabajo"},
            {"QJ1-20-10-007", "Ingreso a caja"},
            {"QJ1-20-10-008", "Abono de cliente"},
            {"QJ1-20-10-009", "Pago a proveedor"},
            {"QJ1-20-10-010", "Egreso de caja"},
            {"QJ1-20-10-011", "Imprimir o reimprimir el arqueo de caja"},
            {"QJ1-20-10-012", "Realizar el corte de caja"},
            {"QJ1-20-10-013", "Abrir el cajón de dinero"},
            {"QJ1-20-10-015", "Cancelar tickets procesados"},
            {"QJ1-20-11-001", "Servicio a mesas"},
            {"QJ1-20-11-002", "Abrir una cuenta nueva"},
            {"QJ1-20-11-003", "Cambiar los datos de una cuenta abierta"},
            {"QJ1-20-11-004", "Juntar cuentas"},
            {"QJ1-20-11-005", "Dividir una cuenta"},
            {"QJ1-20-11-006", "Abrir una mesa que no está en el plano"},
            {"QJ1-20-11-007", "Imprimir la cuenta y cerrarla"},
            {"QJ1-20-11-008", "Reabrir una cuenta cerrada"},
            {"QJ1-20-11-009", "Cancelar una cuenta completa"},
            {"QJ1-20-11-010", "Modificar o cancelar las órdenes de una cuenta"},
            {"QJ1-20-11-011", "Cortesías en líneas y descuento global"},
            {"QJ1-20-11-012", "Registrar la propina"},
            {"QJ1-20-12-001", "Servicio en mostrador"},
            {"QJ1-20-13-001", "Servicio a domicilio"},
            {"QJ1-20-13-002", "Cobrar entregas a domicilio aún en preparación"},
            {"QJ1-20-13-003", "Cancelar una venta a domicilio en preparación"},
            {"QJ1-20-13-004", "Cancelar una venta a domicilio ya enviada"},
            {"QJ1-20-13-005", "Cancelar o modificar órdenes de una venta a domicilio"},
            {"QJ1-20-30-601", "Cobrar una venta"},
            {"QJ1-20-30-602", "Cobrar a crédito"},
            {"QJ1-20-30-602A", "Exceder el límite de crédito del cliente"},
            {"QJ1-20-30-606", "Cobrar una cuenta completa como cortesía"},
            {"QJ1-80-07-001", "Estructura de productos por tipo"},
            {"QJ1-80-07-004", "Estructura de productos por grupo"},
            {"QJ1-80-11-001", "Producir las órdenes de producción pendientes"},
            {"QJ1-80-11-002", "Configurar el envío de comandas"},
            {"QJ1-90-21-000", "Guardar el plano de mesas"},
            {"QJ1-90-24-001", "Agregar una zona"},
            {"QJ1-90-24-002", "Modificar una zona"},
            {"QJ1-90-24-003", "Eliminar una zona"},
            {"QJ1-90-25-001", "Agregar una mesa"},
            {"QJ1-90-25-002", "Modificar una mesa"},
            {"QJ1-90-25-003", "Eliminar una mesa"},
            {"QJ1-90-25-004", "Generar una serie de mesas"},
            // Last, so that the rights listed before keep their places.
            {"QJ1-20-10-016", "Tomar el bloqueo de una venta de una terminal que no responde"},
            {"FV-10-00-000", "Administrar la fuerza de ventas"},
        };
        QList<RightInfo> list;
        // The descriptions contain accented letters, so the bytes must be read as UTF-8; this file
        // has to be saved and compiled in that encoding, or the texts come out garbled.
        for (const auto& row : table)
            list << RightInfo{QString::fromUtf8(row.code), QString::fromUtf8(row.description)};
        return list;
    }();
    return rights;
}

} // namespace gatekeep
