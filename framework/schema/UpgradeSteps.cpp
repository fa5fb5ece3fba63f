/*
 * Holds the ordered list of changes that bring an older database up to today's schema, and the
 * catalogue rows that marketing's leads rely on. Each step is a function given a StepRunner; it
 * strings its changes together with && or early returns, so the first failure ends the step with
 * false and leaves the failed statement in the runner's error. Tables, columns, indexes, views and
 * triggers are only named here and defined in the schema description, while data changes are SQL
 * written so that repeating it does no harm. The marketing rows reach a database by two paths,
 * step 24 through the runner and addMarketingCatalogue straight through the connection, and both
 * build their statements with keyedRowInsert.
 */
#include "framework/schema/Upgrade.h"

#include "framework/db/Connection.h"

#include <QUuid>

namespace schema {

namespace {

// QLatin1String reads each byte as one character, so this suits plain ASCII identifiers only; text
// with accents has to go through QString::fromUtf8 instead.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* name : list)
        out << QLatin1String(name);
    return out;
}

// The figures of every group as its triggers would have kept them had they
// been there from the start: one row per group, its memberships counted,
// those of products without a positive direct cost, and each cost summed.
// Worked out again whole, so that running it twice changes nothing.
bool fillGroupCostFigures(StepRunner& r)
{
    // Each figure is a subquery tied to the IGrupo of the row being updated, so a group without
    // memberships gets 0. A null direct cost counts as no cost: a group whose products have
    // CDirecto 10, 0 and NULL ends with Cuantos 3 and SinCDirecto 2.
    QStringList set{
        QStringLiteral("Cuantos = (SELECT COUNT(*) FROM GrupoProductos_Producto_ gp WHERE gp.IGrupos = "
                       "GrupoProductosCostos.IGrupo)"),
        QStringLiteral("SinCDirecto = (SELECT COUNT(*) FROM GrupoProductos_Producto_ gp INNER JOIN Producto p ON "
                       "p.Sys_PK = gp.IProductos WHERE gp.IGrupos = GrupoProductosCostos.IGrupo AND "
                       "COALESCE(p.CDirecto, 0) <= 0)")};
    // The column has the same name in Producto and in the figures table, so one argument fills
    // both the target and the source. The outer COALESCE matters for an empty group, whose SUM is
    // NULL and must be stored as 0; costs of 1.25, NULL and 2.5 give 3.75.
    for (const char* column : {"CDirecto", "CManoObra", "CIndirecto", "CostoUltimo"})
        set << QStringLiteral("%1 = (SELECT ROUND(COALESCE(SUM(COALESCE(p.%1, 0)), 0), 4) FROM GrupoProductos_Producto_ "
                              "gp INNER JOIN Producto p ON p.Sys_PK = gp.IProductos WHERE gp.IGrupos = "
                              "GrupoProductosCostos.IGrupo)")
                   .arg(QLatin1String(column));
    // The insert comes first so that the update finds a row for every group; groups that already
    // have one are skipped. The update has no WHERE on purpose: it rewrites old and new rows
    // alike, replacing whatever figures a half-finished run left.
    return r.execute(QStringLiteral("INSERT INTO GrupoProductosCostos (IGrupo) SELECT g.Sys_PK FROM GrupoProductos g "
                                    "WHERE NOT EXISTS (SELECT 1 FROM GrupoProductosCostos f WHERE f.IGrupo = g.Sys_PK)"))
           && r.execute(QStringLiteral("UPDATE GrupoProductosCostos SET ") + set.join(QStringLiteral(", ")));
}

// A right registered as the set-up registers the others (administrators
// hold it), once.
bool registerRight(StepRunner& r, const QString& code, const QString& description)
{
    // Selecting from ut_version_esquema gives the NOT EXISTS test a row to hang on, and LIMIT 1
    // keeps the insert to one row however many versions are listed. That table must hold at least
    // one row, or nothing is inserted and no error is raised. The code is bound twice, as the new
    // value and in the test; a right already registered under it keeps its description.
    return r.execute(QStringLiteral("INSERT INTO UserRight (Codigo, Descripcion, Sys_GUID) SELECT ?, ?, ? FROM "
                                    "ut_version_esquema WHERE NOT EXISTS (SELECT 1 FROM UserRight WHERE Codigo = ?) "
                                    "LIMIT 1"),
                     {code, description, QUuid::createUuid().toString(QUuid::Id128), code});
}

} // namespace

const std::vector<KeyedRow>& marketingCatalogueRows()
{
    // The source text holds accents, as in "organización", so it is decoded as UTF-8 rather than
    // Latin-1.
    const auto text = [](const char* utf8) { return QVariant(QString::fromUtf8(utf8)); };
    // Columns and values pair up by position and must be equal in number, because the insert makes
    // one placeholder per column. The TpRelacion row stands before the MDRol rows, whose last
    // value, 1, is the key of that relation.
    static const std::vector<KeyedRow> rows{
        {QStringLiteral("CtPersona"), 1, names({"Descripcion"}), {text("Prospectos")}},
        {QStringLiteral("CtOrganizacion"), 1, names({"Descripcion"}), {text("Prospectos")}},
        {QStringLiteral("TipoCliente"), 6, names({"Codigo", "Descripcion"}), {text("PRO"), text("Prospecto")}},
        {QStringLiteral("TpRelacion"), 1, names({"Descripcion", "MTipo"}), {text("Colaborador de una organización"), 1}},
        {QStringLiteral("MDRol"), 1, names({"Nombre", "bPersonas", "bOrganizaciones", "ITpRelacion"}),
         {text("Colaborador"), 1, 0, 1}},
        {QStringLiteral("MDRol"), 2, names({"Nombre", "bPersonas", "bOrganizaciones", "ITpRelacion"}),
         {text("Empresa"), 0, 1, 1}},
        {QStringLiteral("MDTpActividad"), 1,
         names({"Nombre", "AplOrganizaciones", "AplPersonas", "AplProyectos", "Excluyente", "MTiempo", "RExclusiva",
                "Tiempo"}),
         {text("Llamada"), 1, 1, 1, 0, 1, 1, 10}},
        {QStringLiteral("MDTpActividad"), 4,
         names({"Nombre", "AplOrganizaciones", "AplPersonas", "AplProyectos", "Excluyente", "MTiempo", "RExclusiva",
                "Tiempo"}),
         {text("Llamada de cortesía"), 0, 1, 1, 0, 1, 1, 5}},
        {QStringLiteral("Meta"), 4, names({"Descripcion"}), {text("Incorporar un distribuidor")}},
        {QStringLiteral("Meta"), 17, names({"Descripcion"}), {text("Desarrollo a la medida")}},
        {QStringLiteral("Meta"), 24, names({"Descripcion"}), {text("Solución implantada por el cliente")}},
        {QStringLiteral("Meta"), 25, names({"Descripcion"}), {text("Ampliar la solución de un usuario")}},
        {QStringLiteral("Meta"), 26, names({"Descripcion"}), {text("Solución implantada con nuestra asesoría")}},
    };
    return rows;
}

// Replaces whatever `values` held, in the order the placeholders need: key, a fresh GUID, the
// row's own values, and the key again for the existence test. The returned text and the list
// belong together and must be run as a pair.
QString keyedRowInsert(const KeyedRow& row, QVariantList* values)
{
    *values = QVariantList{row.key, QUuid::createUuid().toString(QUuid::Id128)};
    *values << row.values << row.key;
    // Placeholders can stand for values but not for identifiers, so table and column names go into
    // the text itself and must come from code, not from input. For TipoCliente with key 6 the two
    // columns add two ", ?" to the first two, and the test adds a fifth; they are bound to 6, the
    // GUID, PRO, Prospecto and 6.
    return QStringLiteral("INSERT INTO %1 (Sys_PK, Sys_GUID, %2) SELECT ?, ?%3 FROM ut_version_esquema WHERE NOT "
                          "EXISTS (SELECT 1 FROM %1 WHERE Sys_PK = ?) LIMIT 1")
        .arg(row.table, row.columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(row.columns.size()));
}

// Opens no transaction of its own: on a failure it stops at once, and the rows added before it
// stay unless the caller rolls them back. Calling it again adds just the rows still lacking. The
// catalogue tables must exist and ut_version_esquema must hold a row beforehand.
bool addMarketingCatalogue(db::Connection& connection)
{
    for (const KeyedRow& row : marketingCatalogueRows()) {
        QVariantList values;
        if (!connection.Execute(keyedRowInsert(row, &values), values))
            return false;
    }
    return true;
}

// Version 1 is the schema as first released. Each step names what changed
// after it, in the order it landed, and takes the definitions of what it adds
// from today's description (a table made whole, a view made again, a column
// with its foreign key); since every change checks the database first, a
// later step that adds to the same table finds its part done and goes on.
// A released step is never edited: a later change to a table, view or
// trigger is a step of its own, and a step that names something the
// description no longer holds gets that definition written out in it.
const std::vector<Step>& upgradeSteps()
{
    // Versions rise by one from 2 with no gaps, so a new step goes at the end with the next
    // number. The list is built on the first call and kept for the life of the program; the
    // functions in it capture nothing, so they depend only on the runner they are given.
    static const std::vector<Step> steps{
        {2, QStringLiteral("regalos de las promociones"),
         [](StepRunner& r) {
             // If a run is cut off after two of the four columns, the next one adds the other two
             // and then goes on to the table.
             return r.addColumns(QStringLiteral("Promocion"),
                                 names({"IProducto", "Cantidad", "IRegalo", "CantidadRegalo"}))
                    && r.createTable(QStringLiteral("PromocionVenta"));
         }},
        {3, QStringLiteral("identificación de los meseros"),
         [](StepRunner& r) { return r.createTable(QStringLiteral("tlvnPWDAgente")); }},
        {4, QStringLiteral("índices de la búsqueda de tickets y del arqueo"),
         [](StepRunner& r) {
             // The column lists must match the described indexes exactly, since that is how the
             // runner finds the definition to create.
             return r.addIndex(QStringLiteral("Corte"), names({"FCierre"}))
                    && r.addIndex(QStringLiteral("Corte"), names({"ICaja", "Cerrado"}))
                    && r.addIndex(QStringLiteral("Venta"), names({"ICorte", "Documento"}));
         }},
        {5, QStringLiteral("código de nómina en la vista de agentes"),
         [](StepRunner& r) { return r.replaceView(QStringLiteral("V_Agentes")); }},
        {6, QStringLiteral("fechas de venta indexadas con su referencia"),
         [](StepRunner& r) {
             // The wider index goes in before the old one is dropped, so a run cut off between the
             // two leaves Venta with both rather than neither. Being led by Fecha, it also serves
             // searches by date alone.
             return r.addIndex(QStringLiteral("Venta"), names({"Fecha", "Referencia"}))
                    && r.dropIndex(QStringLiteral("Venta"), QStringLiteral("ix_Venta_Fecha"));
         }},
        {7, QStringLiteral("índice de los tickets por facturar"),
         [](StepRunner& r) {
             // An SQLite file of a build before the index had a name both
             // engines take holds it under its first, longer name.
             return r.dropIndex(QStringLiteral("Venta"),
                                QStringLiteral("ix_Venta_StatusFacturacion_Documento_StatusAdministrativo_"
                                               "StatusFinanciero"))
                    && r.addIndex(QStringLiteral("Venta"), names({"StatusFacturacion", "StatusFinanciero", "Documento"}));
         }},
        {8, QStringLiteral("índice del texto de identificación de los meseros"),
         [](StepRunner& r) { return r.addIndex(QStringLiteral("tlvnPWDAgente"), names({"Cadena"})); }},
        {9, QStringLiteral("cifras de costo de los grupos de productos"),
         [](StepRunner& r) {
             // The order is table, triggers, figures. The table must exist before anything can
             // fill it, and the triggers are in place before the count so that a change made after
             // it is still picked up; the other way round would leave a gap on MariaDB, where each
             // statement commits by itself.
             if (!r.createTable(QStringLiteral("GrupoProductosCostos")))
                 return false;
             for (const char* trigger : {"tr_grupoproductos_costos", "tr_grupoproducto_alta", "tr_grupoproducto_baja",
                                         "tr_grupoproducto_cambio", "tr_producto_costos", "tr_producto_baja"})
                 if (!r.createTrigger(QLatin1String(trigger)))
                     return false;
             // Runs even when the table and triggers were already there, because an earlier run
             // may have stopped just before this point. The totals are recomputed, not added to,
             // so figures the triggers have meanwhile written are not counted twice.
             return fillGroupCostFigures(r);
         }},
        {10, QStringLiteral("existencias mínimas y máximas por almacén"),
         [](StepRunner& r) { return r.createTable(QStringLiteral("MaxMinAlmacen")); }},
        {11, QStringLiteral("clave del almacén en las existencias por almacén"),
         [](StepRunner& r) { return r.replaceView(QStringLiteral("qryExistenciasByAlmacen")); }},
        {12, QStringLiteral("categorías de personas y organizaciones y notas de registro del CRM"),
         [](StepRunner& r) {
             // Step 24 later puts a row under key 1 in both category tables, so they have to be
             // created by an earlier step.
             return r.createTable(QStringLiteral("CtPersona")) && r.createTable(QStringLiteral("CtOrganizacion"))
                    && r.createTable(QStringLiteral("eNotes"));
         }},
        {13, QStringLiteral("catálogos del CRM: tipos de relación y roles, estatus, actividades y validaciones"),
         [](StepRunner& r) {
             // TpRelacion comes before MDRol, whose rows point at it through ITpRelacion. Keep a
             // referenced table ahead of those that refer to it when adding to this list.
             for (const char* table : {"TpRelacion", "MDRol", "MDRolProyecto", "MDStatus", "MDTpActividad",
                                       "MDTpStatus", "MDTrStatus", "MDValidacion"})
                 if (!r.createTable(QLatin1String(table)))
                     return false;
             return true;
         }},
        {14, QStringLiteral("sesiones de las terminales y toma de bloqueos de las que no responden"),
         [](StepRunner& r) {
             // The right a supervisor takes such a lock with, registered as
             // the set-up registers the others (administrators hold it).
             return r.createTable(QStringLiteral("SesionTerminal"))
                    && registerRight(r, QStringLiteral("QJ1-20-10-016"),
                                     QStringLiteral("Tomar el bloqueo de una venta de una terminal que no responde"));
         }},
        {15, QStringLiteral("personas, organizaciones y sus grupos del CRM"),
         [](StepRunner& r) {
             // The tables linking groups with their members come last, after the tables on both
             // sides of the link.
             for (const char* table : {"Persona", "Organizacion", "GpPersona", "GpOrganizacion", "GpPersona_Persona_",
                                       "GpOrganizacion_Organizacion_"})
                 if (!r.createTable(QLatin1String(table)))
                     return false;
             return true;
         }},
        {16, QStringLiteral("proyectos del CRM con su equipo de trabajo, metas, actividades y relaciones entre personas "
                            "y organizaciones"),
         [](StepRunner& r) {
             // The relation tables at the end join persons and organisations, which step 15 has
             // already created; this step cannot move ahead of it.
             for (const char* table : {"Meta", "Proyecto", "RolEnProyecto", "Actividad", "R_P2P", "R_P2O", "R_O2O"})
                 if (!r.createTable(QLatin1String(table)))
                     return false;
             return true;
         }},
        {17, QStringLiteral("sexos y estados civiles de las personas del CRM"),
         [](StepRunner& r) {
             return r.replaceView(QStringLiteral("cMDSexo")) && r.replaceView(QStringLiteral("cMDEdoCivil"));
         }},
        {18, QStringLiteral("firmas de los archivos de guiones por instalación"),
         [](StepRunner& r) {
             // The column has to exist before an index can be made over it. The old index is
             // dropped last, so an interrupted run still leaves the table indexed.
             return r.addColumns(QStringLiteral("ut_FirmaArchivo"), names({"Instalacion"}))
                    && r.addIndex(QStringLiteral("ut_FirmaArchivo"), names({"Instalacion", "Archivo"}))
                    && r.dropIndex(QStringLiteral("ut_FirmaArchivo"), QStringLiteral("ux_ut_FirmaArchivo_Archivo"));
         }},
        {19, QStringLiteral("prospectos e historial de la fuerza de ventas, con sus vistas de pendientes del día"),
         [](StepRunner& r) {
             // The tables go before the views, since MariaDB refuses to create a view over a table
             // that does not exist.
             return r.createTable(QStringLiteral("ut_icontact")) && r.createTable(QStringLiteral("xt_biticontact"))
                    && r.replaceView(QStringLiteral("qhoy")) && r.replaceView(QStringLiteral("qatascados"))
                    && registerRight(r, QStringLiteral("FV-10-00-000"), QStringLiteral("Administrar la fuerza de ventas"));
         }},
        {20, QStringLiteral("clave de la lista de versiones del esquema"),
         [](StepRunner& r) { return r.addKey(QStringLiteral("ut_version_esquema")); }},
        {21, QStringLiteral("vistas de las relaciones de personas y organizaciones del CRM"),
         [](StepRunner& r) {
             // The relations these views show are stored in tables made by steps 15 and 16, so
             // this step has to follow them.
             for (const char* view : {"qR_P2O", "qR_O2P", "qR_P2P1", "qR_P2P2", "qR_O2O1", "qR_O2O2", "qPersonasOrgs"})
                 if (!r.replaceView(QLatin1String(view)))
                     return false;
             return true;
         }},
        {22, QStringLiteral("listas de intereses, orígenes y referencias de los prospectos"),
         [](StepRunner& r) {
             for (const char* table : {"ut_InteresContacto", "ut_OrigenContacto", "ut_ReferenciaContacto"})
                 if (!r.createTable(QLatin1String(table)))
                     return false;
             return true;
         }},
        {23, QStringLiteral("correos enviados a prospectos y proyectos"),
         [](StepRunner& r) { return r.createTable(QStringLiteral("ut_CorreoEnviado")); }},
        {24, QStringLiteral("catálogos con que mercadotecnia registra un prospecto"),
         [](StepRunner& r) {
             // Depends on steps 12, 13 and 16 for most of the tables it fills. Each row counts as
             // one change whether or not it was already there, so the 13 rows are always changes 1
             // to 13 and the version row is the 14th.
             for (const KeyedRow& row : marketingCatalogueRows()) {
                 QVariantList values;
                 // Built in a statement of its own because the call also fills `values`, which
                 // must be complete before the runner binds it.
                 const QString sql = keyedRowInsert(row, &values);
                 if (!r.execute(sql, values))
                     return false;
             }
             return true;
         }},
    };
    return steps;
}

} // namespace schema
