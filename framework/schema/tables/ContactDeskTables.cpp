#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/ContactDeskDue.h"
#include "framework/schema/tables/TableHelpers.h"

#include <utility>

namespace schema {

using tables::entityTable;

namespace {

// The prospect half of the two today views: the executive's prospects still
// received (status 0) whose next contact is chosen by `due`; `executive`
// narrows them to one executive ("" for all).
QString prospectsDue(const QString& due, const QString& executive)
{
    return QStringLiteral("SELECT 'Contacto' AS Tipo, c.Sys_PK AS Sys_PK, c.uf_proxcontac AS cita, "
                          "c.uf_Nombre AS Contacto, c.uf_Empresa AS empresa, c.uf_Telefono AS telefono, "
                          "c.uf_EMail AS email, c.uf_IEjecutivo AS ejecutivo FROM ut_icontact c "
                          "WHERE ")
           + executive + QStringLiteral("c.uf_Status = 0 AND ") + due;
}

// The project half: one row per project of the executive with an open call
// (activity type 1) whose start `due` chooses; its time is the earliest
// such call, the person to talk to the project's contact, the company its
// organisation.
QString projectsDue(const QString& due, const QString& executive)
{
    const QString open = QStringLiteral("a.IProyecto = p.Sys_PK AND a.ITpActividad = 1 AND a.Hecho = 0 AND ") + due;
    return QStringLiteral("SELECT 'Proyecto' AS Tipo, p.Sys_PK AS Sys_PK, (SELECT MIN(a.FInicio) FROM Actividad a "
                          "WHERE ")
           + open
           + QStringLiteral(") AS cita, TRIM(CONCAT(COALESCE(n.Nombre, ''), ' ', COALESCE(n.Apellido1, ''), ' ', "
                            "COALESCE(n.Apellido2, ''))) AS Contacto, o.Nombre AS empresa, "
                            "COALESCE(NULLIF(o.Tel1, ''), NULLIF(n.Tel_Trabajo, ''), NULLIF(n.Tel_Movil, ''), "
                            "NULLIF(n.Tel_Casa, '')) AS telefono, COALESCE(NULLIF(n.EMail, ''), o.EMail) AS email, "
                            "p.IEjecutivo AS ejecutivo FROM Proyecto p LEFT JOIN Persona n ON n.Sys_PK = p.IContacto "
                            "LEFT JOIN Organizacion o ON o.Sys_PK = p.IOrganizacion WHERE ")
           + executive + QStringLiteral("EXISTS (SELECT 1 FROM Actividad a WHERE ") + open + QLatin1Char(')');
}

} // namespace

QString contactDeskDue(Due due, bool oneExecutive)
{
    // "Today" in a form both engines compare a date and time against.
    const QString today = QStringLiteral("%1 >= CURDATE() AND %1 <= CONCAT(CURDATE(), ' 23:59:59')");
    const QString earlier = QStringLiteral("%1 < CURDATE()");
    const QString prospect = oneExecutive ? QStringLiteral("c.uf_IEjecutivo = ? AND ") : QString();
    const QString project = oneExecutive ? QStringLiteral("p.IEjecutivo = ? AND ") : QString();
    if (due == Due::Today)
        return prospectsDue(QStringLiteral("(c.uf_proxcontac IS NULL OR (") + today.arg(QStringLiteral("c.uf_proxcontac"))
                                + QStringLiteral("))"),
                            prospect)
               + QStringLiteral(" UNION ALL ") + projectsDue(today.arg(QStringLiteral("a.FInicio")), project);
    return prospectsDue(earlier.arg(QStringLiteral("c.uf_proxcontac")), prospect) + QStringLiteral(" UNION ALL ")
           + projectsDue(earlier.arg(QStringLiteral("a.FInicio")), project);
}

void defineContactDeskTables(Schema& s)
{
    // The sales prospects of the contact desk: who asked for information
    // or downloaded a product, or was entered by hand, with the state of
    // the dealings and the tracking of the calls made. NULL or 0 in the
    // executive: nobody's yet. An executive's prospects are read by state
    // and next contact (the today views) or by state and arrival.
    entityTable(s, QStringLiteral("ut_icontact"))
        .text(QStringLiteral("uf_Nombre"), 150)
        .text(QStringLiteral("uf_EMail"), 150)
        .text(QStringLiteral("uf_Telefono"), 50)
        .text(QStringLiteral("uf_Empresa"), 150)
        .text(QStringLiteral("uf_Puesto"), 100)
        .text(QStringLiteral("uf_Pais"), 60)
        .text(QStringLiteral("uf_Estado"), 60)
        .text(QStringLiteral("uf_Ciudad"), 60)
        .text(QStringLiteral("uf_Interes"), 255)
        .column(QStringLiteral("uf_Comentarios"), Type::LongText)
        .column(QStringLiteral("uf_Fecha"), Type::DateTime)
        .column(QStringLiteral("uf_Tipo"), Type::Int)
        .text(QStringLiteral("uf_Redirect"), 255)
        .column(QStringLiteral("uf_IEjecutivo"), Type::Long)
        .column(QStringLiteral("uf_Status"), Type::Int).notNull().defaultValue(0)
        .column(QStringLiteral("uf_NotaStatus"), Type::LongText)
        .column(QStringLiteral("uf_FechaStatus"), Type::DateTime)
        .column(QStringLiteral("uf_color"), Type::Int).defaultValue(0)
        .column(QStringLiteral("uf_correoverif"), Type::Boolean)
        .column(QStringLiteral("uf_contactado"), Type::Boolean)
        .column(QStringLiteral("uf_primercontac"), Type::DateTime)
        .column(QStringLiteral("uf_ultimocontac"), Type::DateTime)
        .column(QStringLiteral("uf_ultimointento"), Type::DateTime)
        .column(QStringLiteral("uf_res_ultimointento"), Type::Int)
        .column(QStringLiteral("uf_proxcontac"), Type::DateTime)
        .index({QStringLiteral("uf_IEjecutivo"), QStringLiteral("uf_Status"), QStringLiteral("uf_proxcontac"),
                QStringLiteral("uf_Fecha")});

    // The history lines of prospects and projects: a prospect's have its
    // key in uf_Iicontact, a project's 0 there and its key in uf_IProy.
    // Each history is read in the order it was written. Lines are never
    // deleted, so they name their prospect or project by key alone.
    s.addTable(QStringLiteral("xt_biticontact"))
        .key(QStringLiteral("Sys_PK"))
        .column(QStringLiteral("uf_Tiempo"), Type::DateTime).defaultNow()
        .column(QStringLiteral("uf_Mensaje"), Type::LongText)
        .text(QStringLiteral("uf_Usuario"), 50)
        .column(QStringLiteral("uf_Iicontact"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("uf_IProy"), Type::Long)
        .index({QStringLiteral("uf_Iicontact"), QStringLiteral("uf_Tiempo")})
        .index({QStringLiteral("uf_IProy"), QStringLiteral("uf_Tiempo")});

    // The lists the new-prospect dialog offers: what prospects were
    // interested in, how their data was obtained and how they heard of the
    // business. Each text stands once, compared as the collation compares.
    for (const auto& [table, column] : {std::pair{"ut_InteresContacto", "uf_Interes"},
                                        std::pair{"ut_OrigenContacto", "uf_Origen"},
                                        std::pair{"ut_ReferenciaContacto", "uf_Referencia"}})
        s.addTable(QLatin1String(table))
            .key(QStringLiteral("Sys_PK"))
            .text(QLatin1String(column), 255).notNull()
            .unique({QLatin1String(column)});

    // The e-mail messages sent to prospects and projects, read newest
    // first by their recipient: "CT." or "PY." and the record's GUID.
    // What was sent stays as it was sent: addresses, subject and body as
    // the transport accepted them, under the user who sent them.
    s.addTable(QStringLiteral("ut_CorreoEnviado"))
        .key(QStringLiteral("Sys_PK"))
        .text(QStringLiteral("uf_Destinatario"), 80).notNull()
        .column(QStringLiteral("uf_Tiempo"), Type::DateTime).notNull().defaultNow()
        .text(QStringLiteral("uf_Direcciones"), 255)
        .text(QStringLiteral("uf_Asunto"), 255)
        .column(QStringLiteral("uf_Cuerpo"), Type::LongText)
        .text(QStringLiteral("uf_Usuario"), 50)
        .index({QStringLiteral("uf_Destinatario"), QStringLiteral("uf_Tiempo")});

    // What the executive attends to today: prospects due today or with no
    // next contact set, and projects with a call planned for today; and
    // what was left overdue from earlier days. Prospects show "Contacto" as
    // their kind, projects "Proyecto".
    s.addView(QStringLiteral("qhoy"), contactDeskDue(Due::Today, false));
    s.addView(QStringLiteral("qatascados"), contactDeskDue(Due::Earlier, false));
}

} // namespace schema
