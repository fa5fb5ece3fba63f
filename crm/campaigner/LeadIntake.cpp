/*
 * Turns what the intake dialog gathered into database records, with no widget involved beyond the
 * error box for a transaction that cannot begin or commit. dlgAlta fills a Lead, passes it to
 * firstFault, and hands it to saveLead once no fault is left; saveLead asks for goal, state, notes
 * and call start while it writes. Two of the option lists and the need captions also come from
 * here, so the numbers tested are the ones those lists gave out. The customer lookup has to run
 * before the checks, since firstFault judges a NIC by the name that lookup found.
 */
#include "crm/campaigner/LeadIntake.h"

#include "crm/campaigner/Campaigner.h"
#include "crm/campaigner/dlgAct.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"

namespace campaigner {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One row of an option list. It holds no number of its own: its value is its position counted from
// 1, so inserting a row shifts the value of every row after it.
struct Listed
{
    const char* text;
    bool asksMore;
};

// Relations to the company; true where the specific role is asked for.
const Listed kRelations[] = {
    {"Dueño/Accionista principal", false}, {"Socio/Accionista menor", false},
    {"Directo/gerente general", false},    {"Empleado informática", true},
    {"Contador interno", false},           {"Empleado administrativo", true},
    {"Empleado (otros puestos)", true},    {"Distribuidor de TI", true},
    {"Profesionista TI", true},            {"Contador externo", true},
    {"Consultor externo", true},           {"Amigo/conocido del dueño", true},
    {"Amigo/conocido de un empleado", true},
};

// Lines of business; true where a description of its own is asked for.
const Listed kActivities[] = {
    {"Abarrotes", false},
    {"Ferretería", false},
    {"Refaccionaria", false},
    {"Farmacia", false},
    {"Insumos médicos", false},
    {"Insumos limpieza", false},
    {"Regalos/bisutería/joyería", false},
    {"Pinturas y acabados", false},
    {"Mat. p/ construcción", false},
    {"Veterinaria/impl. agrícola", false},
    {"Restaurante/bar", false},
    {"Comida rápida", false},
    {"Comedor industrial", false},
    {"Hotel", false},
    {"Comercio al por mayor", true},
    {"Comercio al detalle", true},
    {"Venta autos/tractores/camiones/motos", false},
    {"Distribuidor/representante", true},
    {"Despacho contable/administrativo", false},
    {"Taller industrial/mecánica", false},
    {"Servicios en general", true},
    {"Industria extractiva", true},
    {"Industria transformación", true},
    {"Otro", true},
};

// Numbers the rows from 1, which leaves 0 free for "none chosen": the first relation gets value 1
// and the thirteenth value 13. asksMore undoes the same shift, so the two must change together.
template <std::size_t N> QList<widgets::OptionItem> itemsOf(const Listed (&rows)[N])
{
    QList<widgets::OptionItem> items;
    for (std::size_t i = 0; i < N; ++i)
        items << widgets::OptionItem{QString::fromUtf8(rows[i].text), qint32(i + 1)};
    return items;
}

template <std::size_t N> bool asksMore(const Listed (&rows)[N], qint32 value)
{
    // The range is tested first, so 0, a negative value or one past the end gives false and the
    // array is not read. Of the 24 activities, 15 reads rows[14], "Comercio al por mayor", and
    // gives true; 25 gives false.
    return value >= 1 && std::size_t(value) <= N && rows[value - 1].asksMore;
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }
// Only the ends are trimmed, so blanks inside a phone number count: "555 123 45" is 10 long and is
// not shorter than 10.
bool shorter(const QString& text, int least) { return text.trimmed().size() < least; }

} // namespace

// Reads the candidate rows until one matches exactly. `label` is written on a match and otherwise
// left as the caller had it. Without a connection or a code the result is 0 and no query runs.
qint64 customerKeyOfCode(db::Connection* cnn, const QString& code, QString* label)
{
    qint64 found = 0;
    if (!cnn || code.isEmpty())
        return found;
    // The engine's comparison may ignore case or trailing blanks: the rows
    // it gives are compared again here.
    cnn->ReadRows(QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM Cliente WHERE Codigo = ?"), {code},
                  [&](const db::Row& row) {
                      // True asks for the next row and false ends the reading. If a search for
                      // "AB1" also brings "ab1", that row is passed over and the reading goes on.
                      if (row.value(1).toString() != code)
                          return true;
                      found = row.value(0).toLongLong();
                      if (label)
                          *label = row.value(1).toString() + QStringLiteral(" - ") + row.value(2).toString();
                      return false;
                  });
    return found;
}

// Drops the key and keeps the label. The label stays untouched when nothing matches, so an unknown
// code comes back as an empty string.
QString customerOfCode(db::Connection* cnn, const QString& code)
{
    QString label;
    customerKeyOfCode(cnn, code, &label);
    return label;
}

QList<widgets::OptionItem> leadRelations() { return itemsOf(kRelations); }
QList<widgets::OptionItem> leadActivities() { return itemsOf(kActivities); }
bool relationNeedsRole(qint32 relation) { return asksMore(kRelations, relation); }
bool activityNeedsDescription(qint32 activity) { return asksMore(kActivities, activity); }

// These texts serve twice: on the dialog's option buttons and, through leadDescription, as the
// description written with the project. Rewording one changes both.
QString needCaption(LeadNeed need)
{
    switch (need) {
    case LeadNeed::Solution: return QStringLiteral("Una solución basada en Brandmart");
    case LeadNeed::Custom: return QStringLiteral("Un desarrollo a la medida");
    case LeadNeed::Reseller: return QStringLiteral("Quiere ser distribuidor");
    case LeadNeed::User: return QStringLiteral("Es usuario de Brandmart y requiere");
    case LeadNeed::None: break;
    }
    return {};
}

// The dialog pairs these captions by position with object names of its own, and a ticked caption
// is copied word for word into the notes. A box added or moved here must be added or moved there
// too.
QStringList solutionBoxes()
{
    return {QStringLiteral("Punto de venta/inventarios"), QStringLiteral("Administración  (ERP)"),
            QStringLiteral("Facturación electrónica"),    QStringLiteral("Nómina y RH"),
            QStringLiteral("CRM/MKT"),                    QStringLiteral("Ctr. de Producción")};
}

QStringList serviceBoxes()
{
    return {QStringLiteral("Actualizaciones"), QStringLiteral("Licencias adicionales"),
            QStringLiteral("Soporte y/o capacitación"), QStringLiteral("Adecuaciones")};
}

// The conditions are all worked out before the first one is looked at, so each has to be harmless
// on an empty lead. The order of the rows decides which fault is reported when several apply.
// `today` is a parameter, so the result depends on the arguments alone.
std::optional<LeadFault> firstFault(const Lead& lead, const QDate& today)
{
    // These two switch on the checks that belong to a single need. A NIC typed under any need must
    // name a customer, but an empty one is refused just for User; for the others saveLead creates
    // the customer.
    const bool solution = lead.need == LeadNeed::Solution;
    const bool user = lead.need == LeadNeed::User;
    const struct
    {
        bool fails;
        const char* message;
        // The object name of the dialog's widget. The dialog finds the control by this text, so a
        // name changed on one side only loses the jump to the field.
        const char* control;
    } checks[] = {
        {blank(lead.nombre) || blank(lead.apellido), "Debe indicar el nombre y al menos el primer apellido",
         "ctrNombre"},
        {blank(lead.empresa), "Debe indicar la empresa", "ctrEmpresa"},
        {lead.relacion.value < 1, "Debe indicar la relación del contacto con la empresa", "ctrRel"},
        {relationNeedsRole(lead.relacion.value) && shorter(lead.rol, 5),
         "Debe indicar el rol específico del contacto de acuerdo a su relación con la empresa", "ctrRol"},
        {shorter(lead.tel1, 10), "Debe indicar al menos un teléfono de contacto con marcación completa", "ctrTel1"},
        {shorter(lead.email1, 5), "Debe indicar al menos una dirección de correo electrónico", "ctrEmail1"},
        {blank(lead.comoContactar), "Debe indicar lo necesario para facilitar el contacto", "ctrComoContactar"},
        {lead.ciudad < 2, "Debe indicar la ubicación geográfica del potencial cliente", "CtrCiudad"},
        {solution && lead.ticked.isEmpty(), "Debe indicar los aspectos de la solución que le interesan al prospecto",
         "Option1"},
        {user && lead.ticked.isEmpty(), "Debe indicar el tipo de producto o servicio que requiere el cliente",
         "Option4"},
        {user && lead.nic.isEmpty(), "Debe identificar al cliente por su NIC", "txtNIC"},
        {!lead.nic.isEmpty() && lead.nombreCliente.isEmpty(), "El NIC o código de cliente no existe", "txtNIC"},
        {shorter(lead.requisitos, 10), "Debe indicar los requisitos clave para la venta", "ctrRequisitos"},
        {lead.actividad.value < 1, "Debe indicar la actividad de la empresa", "ctrActividad"},
        {activityNeedsDescription(lead.actividad.value) && shorter(lead.otraActividad, 10),
         "Debe especificar la actividad de la empresa", "ctrOtraActividad"},
        {lead.personalidad.value < 1, "Debe indicar la personalidad jurídica de la empresa", "ctrPersonalidad"},
        {lead.empleados.value < 1, "Debe indicar la cantidad aproximada de empleados de la empresa", "ctrEmpleados"},
        {lead.facturacion.value < 1, "Debe indicar la cantidad aproximada facturación anual (en pesos)",
         "ctrFacturacion"},
        {lead.cuando.value < 1, "Debe indicar los planes de compra de la empresa", "ctrCuando"},
        {solution && lead.usuarios.value < 1,
         "Debe indicar la cantidad aproximada de usuarios que necesita la empresa", "ctrUsuarios"},
        {lead.como.value < 1, "Elija la forma como se llevará a cabo la implantación", "ctrComo"},
        {!lead.fechaProx.isValid() || lead.fechaProx < today, "Indique una fecha válida para el próximo contacto",
         "ctrFechaProx"},
        {lead.hora.value < 1, "Indique la hora del próximo contacto", "ctrHora"},
        {lead.asunto.value < 1, "Indique el propósito del próximo contacto", "ctrAsunto"},
    };
    // With both the company and the phone missing, the company is reported because its row comes
    // earlier; the phone comes up on the next try.
    for (const auto& check : checks)
        if (check.fails)
            return LeadFault{QString::fromUtf8(check.message), QLatin1String(check.control)};
    return std::nullopt;
}

QString leadDescription(const Lead& lead) { return needCaption(lead.need); }

// The need picks the goal. Under Solution the way of implantation splits it further: choice 1
// gives 24, choices 2 to 4 give 26.
qint32 leadGoal(const Lead& lead)
{
    switch (lead.need) {
    case LeadNeed::Solution: return lead.como.value == 1 ? 24 : 26;
    case LeadNeed::Custom: return 17;
    case LeadNeed::Reseller: return 4;
    case LeadNeed::User: return 25;
    case LeadNeed::None: break;
    }
    return 0;
}

// The sooner the purchase, the higher the state: choice 1 gives 4, choice 2 (within 3 months)
// gives 3, and later or undated plans give 2. The choices are numbered where dlgAlta fills
// ctrCuando, so renumbering them there changes the result here.
qint32 leadStatus(const Lead& lead)
{
    return lead.cuando.value == 1 ? 4 : lead.cuando.value == 2 ? 3 : 2;
}

// Reads the NIC from the lead, so saveLead has to call it after a generated code has been stored
// there.
QString leadNotes(const Lead& lead)
{
    QString notes;
    const auto line = [&notes](const QString& text) { notes += text + kCrLf; };
    switch (lead.need) {
    case LeadNeed::Solution: line(QStringLiteral("SOLUCION BRANDMART")); break;
    case LeadNeed::Custom: line(QStringLiteral("DESARROLLO A LA MEDIDA")); break;
    case LeadNeed::Reseller: line(QStringLiteral("DISTRIBUIDOR")); break;
    case LeadNeed::User: line(QStringLiteral("USUARIO DE BRANDMART")); break;
    case LeadNeed::None: break;
    }
    if (lead.need == LeadNeed::Solution || lead.need == LeadNeed::User)
        for (const QString& box : lead.ticked)
            line(box);
    line(lead.requisitos);
    // `nombreCliente` is empty for a customer created during the save, so the line then ends with
    // the code, as in "NIC: CPL-57".
    line(QStringLiteral("NIC: ") + lead.nic + lead.nombreCliente);
    line(QStringLiteral("Actividad del prospecto: ") + lead.actividad.text + QLatin1Char('/') + lead.otraActividad);
    line(lead.personalidad.text + QStringLiteral(" Empleados: ") + lead.empleados.text);
    line(QStringLiteral("Facturacion anual aprox.: ") + lead.facturacion.text);
    line(QStringLiteral("Fecha de compra estimada:") + lead.cuando.text);
    line(QStringLiteral("Usuarios requeridos inicialmente: ") + lead.usuarios.text + QLatin1Char(' ') + lead.como.text);
    line(QString());
    if (lead.decision)
        line(QStringLiteral("** EL CONTACTO TIENE CAPACIDAD DE DECISION **"));
    line(lead.notas);
    // Added without the lambda, so that no line break follows the last line.
    notes += QStringLiteral("Indicaciones para contactarle: ") + lead.comoContactar;
    return notes;
}

// The hour list comes from dlgAct, so its values are read back by dlgAct's own conversion: 1345 is
// 13:45 in both dialogs.
QDateTime leadCallStart(const Lead& lead)
{
    return dlgAct::startOf(lead.fechaProx, lead.hora.value);
}

// The steps run in this order because each needs keys from those before it: the customer code
// needs the person, the relation needs person and organisation, the call needs the project.
// Nothing is validated again here, so firstFault has to come first. `lead` can be changed even
// when the result is 0, as the generated code is stored before the later steps can fail.
qint32 saveLead(Campaigner& service, qint32 executive, qint32 prospect, Lead& lead,
                const std::function<void(const char*)>& reached)
{
    // The callback is optional, and calling an empty std::function would throw. Steps are
    // announced before the commit, so hearing one does not yet mean it is kept.
    const auto done = [&reached](const char* step) {
        if (reached)
            reached(step);
    };
    db::Connection* cnn = service.ADOCnn();
    // For failures of the transaction itself. It returns 0 so that its result can be handed
    // straight back as "no project".
    const auto refused = [cnn](const QString& what) {
        ui::msgBox(nullptr, what + kCrLf + (cnn ? cnn->lastErrorText() : QString()), ui::Icon::Critical);
        return 0;
    };
    // Without a transaction of its own nothing is written: a later failure
    // could not be undone.
    if (service.BeginTrans() < 1)
        return refused(QStringLiteral("No se pudo iniciar la captura del prospecto."));
    // Called on the spot: a failing step just returns 0 from the lambda, and the one test after it
    // does the rollback for all of them.
    const qint32 project = [&]() -> qint32 {
        const qint32 person = service.AltaPersona(lead.nombre, lead.apellido, lead.apellido2, lead.ciudad, lead.tel1,
                                                  lead.tel2, lead.email1, lead.email2, executive);
        if (person <= 0)
            return 0;
        done("persona");
        if (lead.nic.isEmpty()) {
            // Built on the person's key, so the person must be written first: key 57 gives
            // "CPL-57".
            const QString code = QStringLiteral("CPL-") + QString::number(person);
            if (service.AltaCliente(code, lead.empresa, lead.ciudad) < 1)
                return 0;
            lead.nic = code;
            lead.nombreCliente.clear();
            done("cliente");
        }
        const qint32 organisation =
            service.AltaOrg(lead.empresa, lead.tel1, lead.tel2, lead.email1, lead.nic, 1, lead.ciudad, executive,
                            lead.empleados.value, lead.personalidad.value == 2, lead.facturacion.value == 2);
        if (organisation <= 0)
            return 0;
        done("organizacion");
        // Without a role the text ends in the slash, as in "Contador interno/".
        if (service.Relacionar(person, organisation, lead.relacion.text + QLatin1Char('/') + lead.rol) < 1)
            return 0;
        done("relacion");
        const qint32 key = service.AltaProy(executive, leadGoal(lead), leadDescription(lead), leadNotes(lead), person,
                                            organisation, leadStatus(lead), 0, prospect, lead.requisitos, 0,
                                            lead.usuarios.value);
        if (key <= 0)
            return 0;
        done("proyecto");
        if (service.AltaLlamada(key, leadCallStart(lead), lead.asunto.text, executive) <= 0)
            return 0;
        done("llamada");
        return key;
    }();
    if (project <= 0) {
        service.RollbackTrans();
        return 0;
    }
    if (!service.CommitTrans())
        return refused(QStringLiteral("No se pudo guardar el prospecto."));
    return project;
}

} // namespace campaigner
