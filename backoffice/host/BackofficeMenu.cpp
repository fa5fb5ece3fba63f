/*
 * Holds the back office's menu as one constant table that pairs each button name and caption with
 * the call it makes on the shell. The entries hold no shell of their own: whoever runs one passes
 * the BackofficeShell in, and the entry calls either the shell's own method or the catalogue
 * object the shell owns. The order of the rows is the order of the menu.
 */
#include "backoffice/host/BackofficeMenu.h"

#include "backoffice/host/BackofficeShell.h"

#include "backoffice/menuworks/cTolvenaCat.h"

namespace backoffice {

// The same handler serves several rows and only the class number tells them apart:
// "mnuRecetasPorLinea" calls showProductsByLine(2), while "mnuMateriasPrimasPorLinea" calls it
// with 1. A row that names no right leaves that member at nullptr; the re-costing row is the only
// one that sets it.
const std::vector<MenuEntry>& menuEntries()
{
    // Built once, on the first call. The lambdas capture nothing and ask the shell for window()
    // when they run, so they get the window of the current log-in even though LoadConfig replaces
    // it.
    static const std::vector<MenuEntry> entries = {
        {"mnuLineasArticulos", "Líneas de artículos", [](BackofficeShell& s) { s.catalogue().BrwLineas(4); }},
        {"mnuLineasMateriasPrimas", "Líneas de materias primas",
         [](BackofficeShell& s) { s.catalogue().BrwLineas(1); }},
        {"mnuLineasRecetas", "Líneas de recetas", [](BackofficeShell& s) { s.catalogue().BrwLineas(2); }},
        {"mnuMeseros", "Meseros", [](BackofficeShell& s) { s.catalogue().BrwAgentes(); }},
        {"mnuProductosPorTipo", "Productos por línea", [](BackofficeShell& s) { s.showProductsByLine(4); }},
        {"mnuRecetasPorLinea", "Recetas por línea", [](BackofficeShell& s) { s.showProductsByLine(2); }},
        {"mnuMateriasPrimasPorLinea", "Materias primas por línea",
         [](BackofficeShell& s) { s.showProductsByLine(1); }},
        {"mnuProductosPorGrupo", "Productos por grupo", [](BackofficeShell& s) { s.showProductsByGroup(4); }},
        {"mnuBuscarProducto", "Buscar producto", [](BackofficeShell& s) { s.findProduct(); }},
        {"mnuGruposProductos", "Grupos de productos", [](BackofficeShell& s) { s.browseProductGroups(); }},
        {"mnuOrganizarGrupos", "Organizar por grupo", [](BackofficeShell& s) { s.organiseGroups(); }},
        {"mnuEntradaAlmacen", "Entrada de almacén",
         [](BackofficeShell& s) { s.catalogue().MovimientoInventario(1, 0, s.window()); }},
        {"mnuInventarioFisico", "Inventario físico",
         [](BackofficeShell& s) { s.catalogue().MovimientoInventario(2, 0, s.window()); }},
        {"mnuCentros", "Centros de producción", [](BackofficeShell& s) { s.browseProductionCentres(); }},
        {"mnuCentrosConsumo", "Centros de consumo", [](BackofficeShell& s) { s.catalogue().dlgCProduccionCConsumo(); }},
        {"mnuEnvioComandas", "Envío de comandas",
         [](BackofficeShell& s) { s.catalogue().ConfiguracionEnvioComandas(); }},
        {"mnuPlano", "Plano de mesas", [](BackofficeShell& s) { s.openFloorPlan(); }},
        {"mnuReValuarRecetas", "Re valuar recetas", [](BackofficeShell& s) { s.recostRecipes(); },
         BackofficeShell::kRecostingRight},
        {"mnuExplosionInsumos", "Explosión de insumos", [](BackofficeShell& s) { s.explodeSale(); }},
        {"mnuBuscarCliente", "Buscar persona u organización", [](BackofficeShell& s) { s.findCustomer(); }},
        {"mnuNuevaPersona", "Nueva persona", [](BackofficeShell& s) { s.newPerson(); }},
        {"mnuNuevaOrganizacion", "Nueva organización", [](BackofficeShell& s) { s.newOrganisation(); }},
        {"mnuProyectos", "Proyectos de venta", [](BackofficeShell& s) { s.browseProjects(); }},
        {"mnuAltaProyecto", "Nuevo prospecto", [](BackofficeShell& s) { s.leadIntake(); }},
        {"mnuFuerzaVentas", "Fuerza de ventas", [](BackofficeShell& s) { s.openSalesForce(); }},
        {"mnuRelaciones", "Relaciones de clientes", [](BackofficeShell& s) { s.customerRelations(); }},
        {"mnuTiposRelaciones", "Tipos de relaciones", [](BackofficeShell& s) { s.relationTypes(); }},
    };
    // The reference stays good until the program ends, and the table is const, so entries neither
    // move nor change under a caller that keeps a pointer to one.
    return entries;
}

} // namespace backoffice
