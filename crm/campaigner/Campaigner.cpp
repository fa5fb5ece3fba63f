/*
 * Creates CRM rows (persons, organizations, projects, calls, customers) on one shared connection
 * and opens the dialogs that work on them. Persons, organizations, projects and calls go through
 * writeRow as a table of fields, while relations and customers use entity objects that load the
 * records they refer to. Failures of both kinds end in fail(), which queues the text in m_held and
 * answers 0. showHeld() empties that queue once no transaction level is open, so the commit and
 * rollback methods call it too. Ini or setADOCnn has to supply the connection before records are
 * created. The dialogs receive this object as ThisObj and hand back a key.
 */
#include "crm/campaigner/Campaigner.h"

#include "crm/campaigner/dlgAct.h"
#include "crm/campaigner/dlgEdit.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/mdlGeneral.h"
#include "data/clientbase/Relations.h"
#include "framework/core/ObjectFactory.h"
#include "framework/db/Connection.h"
#include "framework/db/RecordsetObject.h"
#include "framework/entities/Entities.h"
#include "framework/entities/TableRecordWriter.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"

#include <QApplication>
#include <QDialog>
#include <QVariant>

namespace campaigner {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using entities::TableRecordWriter;

// One declared field of a row: name, kind, width and the value it takes.
struct Value
{
    // Converted with QLatin1String and not copied here, so it must be plain Latin-1 text that
    // outlives the row; the callers pass string literals.
    const char* name;
    int kind;
    // Used for text fields; the other kinds pass 0.
    int width;
    // An invalid QVariant means "not given": writeRow then leaves the field at its default. An
    // empty QString is still a valid value and is written.
    QVariant value;
};

// Declares the fields, starts a row, sets them and saves: the new key, or
// 0 with the writer's text in `error`.
qint64 writeRow(db::Connection* cnn, const QString& table, const QList<Value>& fields, QString& error)
{
    TableRecordWriter writer(table, cnn);
    for (const Value& f : fields) {
        // The default follows the kind: an empty string for text, null for a date, 0 for numbers
        // and booleans. A date that is not given is therefore null rather than some zero date.
        const QVariant byDefault = f.kind == TableRecordWriter::Text ? QVariant(QString())
                                   : f.kind == TableRecordWriter::DateTime ? QVariant()
                                                                           : QVariant(0);
        writer.AddField(QLatin1String(f.name), f.kind, byDefault, f.width);
    }
    writer.NewRecord();
    // Second pass over the same list, because the values belong to the row that NewRecord has just
    // started. Fields skipped here keep the default declared above.
    for (const Value& f : fields)
        if (f.value.isValid())
            writer.SetValue(QLatin1String(f.name), f.value);
    if (writer.Save())
        return writer.NewKey();
    error = writer.LastError();
    return 0;
}

constexpr int kBool = TableRecordWriter::Boolean;
constexpr int kText = TableRecordWriter::Text;
constexpr int kAmount = TableRecordWriter::Amount;
constexpr int kLong = TableRecordWriter::Long;
constexpr int kDate = TableRecordWriter::DateTime;

// Takes a null connection, so an error text can be built even when the missing connection is
// itself the reason for the failure.
QString runTimeText(db::Connection* cnn) { return cnn ? cnn->lastErrorText() : QString(); }

} // namespace

Campaigner::Campaigner(QObject* parent) : QObject(parent) {}

// The connection, Clientdesk and Lands are held in QPointers, which own nothing, so destroying
// this object leaves all three alive.
Campaigner::~Campaigner() = default;

void Campaigner::setADOCnn(db::Connection* cnn) { m_cnn = cnn; }

// Motor is not among the arguments: it stays 0 until set through setMotor or the property, and the
// project and call dialogs receive whatever it holds when they open.
void Campaigner::Ini(db::Connection* cn, QObject* Clientdesk, QObject* Lnd, const QString& st, const QString& usu)
{
    m_cnn = cn;
    m_lands = Lnd;
    m_clientdesk = Clientdesk;
    m_templatePath = st;
    m_usuario = usu;
}

// Static, so it runs on the connection passed in and not on m_cnn.
std::unique_ptr<db::RecordsetObject> Campaigner::OpenRecordset(db::Connection* ADOCnn, const QString& sSQL)
{
    return clientdesk::OpenRecordset(ADOCnn, sSQL);
}

QString Campaigner::GenAutoID(const QString& S) const { return clientdesk::GenAutoID(S); }

int Campaigner::BeginTrans()
{
    // m_cnn turns null by itself when the connection object is destroyed, so this test covers both
    // a connection never set and one already gone.
    if (!m_cnn || !m_cnn->isOpen())
        return -1;
    const int level = m_cnn->BeginTrans();
    return level > 0 ? level : -1;
}

// The result speaks of the commit alone: neither the rollback after a refused commit nor the
// outcome of the new BeginTrans changes it.
bool Campaigner::CommitTrans(bool sBegin)
{
    if (!m_cnn || m_cnn->transactionLevel() == 0)
        return false;
    const bool ok = m_cnn->CommitTrans();
    // A refused commit can leave its level open with the rows still locked. Rolling back ends it,
    // and lets held messages appear if that was the outermost level.
    if (!ok && m_cnn->transactionLevel() > 0)
        m_cnn->RollbackTrans();
    // Must come before showHeld: with the new level already open, held messages go on waiting
    // instead of opening a box inside it.
    if (ok && sBegin)
        m_cnn->BeginTrans();
    showHeld();
    return ok;
}

bool Campaigner::RollbackTrans(bool sBegin)
{
    if (!m_cnn || m_cnn->transactionLevel() == 0)
        return false;
    const bool ok = m_cnn->RollbackTrans();
    if (ok && sBegin)
        m_cnn->BeginTrans();
    // Ending a savepoint is not enough to show messages. Going from level 2 to 1 keeps them held;
    // going from 1 to 0 shows them all, in the order they were added.
    showHeld();
    return ok;
}

// Always answers 0, so a record method can report and leave in one statement. Outside a
// transaction the text is shown before this returns.
qint32 Campaigner::fail(const QString& text)
{
    m_held << text;
    showHeld();
    return 0;
}

void Campaigner::showHeld()
{
    // Without a connection there is no transaction to wait for, so the texts are shown at once.
    if (m_cnn && m_cnn->transactionLevel() > 0)
        return;
    // The queue is emptied before the first box opens, so a call that gets here while a box is
    // still up finds none of these texts and cannot show them twice.
    const QStringList texts = std::exchange(m_held, {});
    for (const QString& text : texts)
        ui::msgBox(nullptr, text, ui::Icon::Critical);
}

// AutoID is made from both surnames and then the name, joined without separators: "Ruiz", "Soto"
// and "Ana" pass "RuizSotoAna" to GenAutoID. Mind the phones: Tel1 is the work number and Tel2 the
// mobile one. The category is fixed at 1.
qint32 Campaigner::AltaPersona(const QString& Nombre, const QString& A1, const QString& A2, qint32 ICiudad,
                               const QString& Tel1, const QString& Tel2, const QString& EMail1, const QString& EMail2,
                               qint32 IEjecutivo)
{
    QString error;
    const qint64 key = writeRow(m_cnn, QStringLiteral("Persona"),
                                {{"Nombre", kText, 50, Nombre},
                                 {"Apellido1", kText, 50, A1},
                                 {"Apellido2", kText, 50, A2},
                                 {"AutoID", kText, 150, GenAutoID(A1 + A2 + Nombre)},
                                 {"eMail", kText, 50, EMail1},
                                 {"EMail2", kText, 50, EMail2},
                                 {"Tel_Movil", kText, 50, Tel2},
                                 {"Tel_Trabajo", kText, 50, Tel1},
                                 {"ICategoria", kLong, 0, 1},
                                 {"ICiudad", kLong, 0, ICiudad},
                                 {"IEjecutivo", kLong, 0, IEjecutivo}},
                                error);
    return key > 0 ? qint32(key) : fail(QStringLiteral("Error al crear persona ") + kCrLf + error);
}

// Nombre fills both the name and the commercial name, so the two start out equal.
qint32 Campaigner::AltaOrg(const QString& Nombre, const QString& Tel1, const QString& Tel2, const QString& eMail,
                           const QString& Sys_GUID_Cliente, qint32 ICategoria, qint32 ICiudad, qint32 IEjecutivo,
                           qint32 uf_empleados, bool uf_moral, bool uf_grande)
{
    QString error;
    const qint64 key = writeRow(m_cnn, QStringLiteral("Organizacion"),
                                {{"Nombre", kText, 80, Nombre},
                                 {"NomComercial", kText, 80, Nombre},
                                 {"Tel1", kText, 80, Tel1},
                                 {"Tel2", kText, 80, Tel2},
                                 {"eMail", kText, 80, eMail},
                                 {"Sys_GUID_Cliente", kText, 32, Sys_GUID_Cliente},
                                 {"ICategoria", kLong, 0, ICategoria},
                                 {"ICiudad", kLong, 0, ICiudad},
                                 {"IEjecutivo", kLong, 0, IEjecutivo},
                                 {"uf_grande", kBool, 0, uf_grande},
                                 {"uf_moral", kBool, 0, uf_moral},
                                 {"uf_empleados", kLong, 0, uf_empleados}},
                                error);
    return key > 0 ? qint32(key) : fail(QString::fromUtf8("Error al crear organización ") + kCrLf + error);
}

// Two parameters are easily confused: IPersona is stored in IContacto, while contacto goes to
// UF_ISource. A contacto of 0 or less becomes an invalid QVariant, so writeRow skips it and the
// column gets its default 0; -1, for example, is never stored.
qint32 Campaigner::AltaProy(qint32 IEjecutivo, qint32 IMeta, const QString& Descrip, const QString& Notas,
                            qint32 IPersona, qint32 IOrg, qint32 iStatus, qint32 icolor, qint32 contacto,
                            const QString& requerimientos, double monto, qint32 usuarios)
{
    // Midnight of the current local day, shared by the start, planned and real end dates, so a new
    // project has all three equal.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    QString error;
    const qint64 key = writeRow(m_cnn, QStringLiteral("Proyecto"),
                                {{"Descripcion", kText, 100, Descrip},
                                 {"IResponsabilidad", kLong, 0, 0},
                                 {"Notas", kText, 32000, Notas},
                                 {"IContacto", kLong, 0, IPersona},
                                 {"IEjecutivo", kLong, 0, IEjecutivo},
                                 {"IMeta", kLong, 0, IMeta},
                                 {"IOrganizacion", kLong, 0, IOrg},
                                 {"UF_Status1", kLong, 0, iStatus},
                                 {"UF_Color", kLong, 0, icolor},
                                 {"UF_ISource", kLong, 0, contacto > 0 ? QVariant(contacto) : QVariant()},
                                 {"UF_Requerimientos", kText, 1024, requerimientos},
                                 {"UF_monto", kAmount, 0, monto},
                                 {"UF_Usuarios", kLong, 0, usuarios},
                                 {"FInicio", kDate, 0, today},
                                 {"FTPrevista", kDate, 0, today},
                                 {"FTReal", kDate, 0, today}},
                                error);
    return key > 0 ? qint32(key) : fail(QStringLiteral("Error al crear Proyecto ") + kCrLf + error);
}

// Leaves the new call as the project's one activity not yet done: with three open activities, all
// three are marked done and a fourth is inserted open. Both statements join whatever transaction
// the caller has open; none is started here.
qint32 Campaigner::AltaLlamada(qint32 IProy, const QDateTime& Inicio, const QString& Asunto, qint32 IEje)
{
    const QString title = QStringLiteral("Error al crear actividad");
    // Has to run before the insert, since it matches by project alone and would otherwise mark the
    // new call as done too. If it fails, nothing is inserted.
    if (!m_cnn || !m_cnn->Execute(QStringLiteral("UPDATE Actividad SET hecho=1 WHERE IProyecto=?"), {IProy}))
        return fail(title + kCrLf + kCrLf + runTimeText(m_cnn));
    QString error;
    const qint64 key = writeRow(m_cnn, QStringLiteral("Actividad"),
                                {{"FInicio", kDate, 0, Inicio},
                                 {"FTPrevista", kDate, 0, Inicio},
                                 {"FTReal", kDate, 0, Inicio},
                                 {"Hecho", kBool, 0, false},
                                 {"Asunto", kText, 1024, Asunto},
                                 {"IProyecto", kLong, 0, IProy},
                                 {"ITpActividad", kLong, 0, 1},
                                 {"IEjecutivo", kLong, 0, IEje}},
                                error);
    return key > 0 ? qint32(key) : fail(title + kCrLf + error + kCrLf + runTimeText(m_cnn));
}

// Rol is free text and lands in Notas. The actual roles and the relation type are fixed records:
// type 1, person role 1 and organization role 2.
qint32 Campaigner::Relacionar(qint32 IPersona, qint32 IOrg, const QString& Rol)
{
    clientbase::R_P2O relation;
    relation.setADOCnn(m_cnn);
    relation.AddNew();
    relation.setFieldbyName(QStringLiteral("Caduca"), false);
    relation.setFieldbyName(QStringLiteral("Vigente"), true);
    relation.setFieldbyName(QStringLiteral("Notas"), Rol);
    relation.IPersona()->LoadFromADOConnection(IPersona, {}, m_cnn, 1);
    relation.IOrganizacion()->LoadFromADOConnection(IOrg, {}, m_cnn, 1);
    relation.ITipo()->LoadFromADOConnection(1, {}, m_cnn, 1);
    relation.RolPersona()->LoadFromADOConnection(1, {}, m_cnn, 1);
    relation.RolOrganizacion()->LoadFromADOConnection(2, {}, m_cnn, 1);
    if (relation.Update())
        return qint32(relation.Sys_PK());
    return fail(QStringLiteral("Error al relacionar") + kCrLf + relation.lastErrDescrip + kCrLf + runTimeText(m_cnn));
}

// Saves an address first and then the customer that points to it. Ciudad is used for the address
// only; street, district and postal code get fixed placeholder texts. Called inside a transaction,
// a rollback takes back both rows.
qint32 Campaigner::AltaCliente(const QString& Codigo, const QString& Nombre, qint32 Ciudad)
{
    entities::Domicilio address;
    address.setADOCnn(m_cnn);
    address.AddNew();
    address.set(QStringLiteral("Direccion"), QStringLiteral("CONOCIDO"));
    address.ICiudad()->LoadFromADOConnection(Ciudad, {}, m_cnn, 1);
    address.set(QStringLiteral("CodPos"), QStringLiteral("00000"));
    address.set(QStringLiteral("Colonia"), QStringLiteral("CONOCIDA"));
    // The address must be saved by now, because the customer takes its key from Sys_PK() below.
    if (!address.Update())
        return fail(QStringLiteral("Error al crear domicilio para el nuevo cliente"));

    entities::Cliente customer;
    customer.setADOCnn(m_cnn);
    customer.AddNew();
    customer.set(QStringLiteral("Codigo"), Codigo);
    customer.set(QStringLiteral("Nombre"), Nombre);
    // This result and the currency's are kept and tested after the fields are set, but before
    // Update, so no customer row is written without its type or currency. If both are missing,
    // only the type is reported.
    const bool typeLoaded = customer.Tipo()->LoadFromADOConnection(6, {}, m_cnn, 1);
    customer.setReferenceKey(QStringLiteral("Domicilio1"), address.Sys_PK());
    const bool currencyLoaded = customer.IDivisa()->LoadByCode(QStringLiteral("PMX"), m_cnn, 1);
    // The two numbers the customer screens keep: its classification and
    // its state (1, active).
    customer.set(QStringLiteral("Clasificacion"), 6);
    customer.set(QStringLiteral("Estatus"), 1);
    const QString title = QStringLiteral("Error al crear cliente") + kCrLf;
    if (!typeLoaded)
        return fail(title + QStringLiteral("No existe el tipo de cliente 6."));
    if (!currencyLoaded)
        return fail(title + QStringLiteral("No existe la divisa \"PMX\"."));
    if (!customer.Update())
        return fail(title + customer.lastErrDescrip);
    return qint32(customer.Sys_PK());
}

// Answers 0 both when the dialog cannot be made and when it closes without setting Result, as an
// unset property reads as an invalid QVariant and toInt() turns that into 0.
qint32 Campaigner::AltaProyecto(qint32 Ejecutivo, qint32 iCtn)
{
    const std::unique_ptr<QDialog> dialog(clientdesk::makeDialog(QStringLiteral("dlgAlta"), QApplication::activeWindow()));
    if (!dialog)
        return 0;
    dialog->setProperty("IEjecutivo", Ejecutivo);
    dialog->setProperty("IContacto", iCtn);
    // Wrapped explicitly as QObject*, so the dialog can read it back with that type without
    // knowing this class.
    dialog->setProperty("ThisObj", QVariant::fromValue<QObject*>(this));
    ui::runDialog(*dialog);
    return dialog->property("Result").toInt();
}

void Campaigner::ShowProy(qint32 PK)
{
    const std::unique_ptr<QDialog> dialog(clientdesk::makeDialog(QStringLiteral("dlgEdit"), QApplication::activeWindow()));
    if (!dialog)
        return;
    dialog->setProperty("PKProyecto", PK);
    dialog->setProperty("Motor", m_motor);
    dialog->setProperty("ThisObj", QVariant::fromValue<QObject*>(this));
    ui::runDialog(*dialog);
}

// PKProyecto carries data both ways: it goes in as 0, for a project that does not exist yet, and
// is read back after the run as the key the dialog left there. It stays 0 if the dialog never
// changes it.
qint32 Campaigner::NewProy(int Origen, qint32 PK)
{
    const std::unique_ptr<QDialog> dialog(clientdesk::makeDialog(QStringLiteral("dlgEdit"), QApplication::activeWindow()));
    if (!dialog)
        return 0;
    dialog->setProperty("PKProyecto", 0);
    dialog->setProperty("Origen", Origen);
    dialog->setProperty("Motor", m_motor);
    dialog->setProperty("ThisObj", QVariant::fromValue<QObject*>(this));
    // PK is a person's or an organization's key depending on Origen. For cProyectos neither
    // property is set, and the dialog learns only the origin.
    if (Origen == cContacto)
        dialog->setProperty("PKPersona", PK);
    else if (Origen == cOrganizacion)
        dialog->setProperty("PKOrganizacion", PK);
    ui::runDialog(*dialog);
    return dialog->property("PKProyecto").toInt();
}

qint32 Campaigner::DlgAltaLlamada(qint32 PKProy, qint32 PKEjecutivo)
{
    // This dialog's class is known here, so it lives on the stack and takes its input through
    // plain members instead of named properties. Result is read before it goes out of scope.
    dlgAct dialog(QApplication::activeWindow());
    dialog.Motor = m_motor;
    dialog.IProy = PKProy;
    dialog.IEje = PKEjecutivo;
    dialog.ThisObj = this;
    ui::runDialog(dialog);
    return dialog.Result;
}

void registerClasses(core::ObjectFactory& factory)
{
    // Objects made this way start with no parent and no connection; until Ini or setADOCnn is
    // called, BeginTrans answers -1.
    factory.registerFactory(QStringLiteral("Campaigner.Campaigner"), [] { return new Campaigner; });
    registerDialogs();
}

} // namespace campaigner
