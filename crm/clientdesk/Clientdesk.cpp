/*
 * Opens the editors, search and relation dialogs for people and organisations, and deletes such
 * records, projects and relation types, on the connection of the root data object. Dialogs come by
 * name from a registry of makers, are filled in, run and then read for their result. The registry,
 * the current facade, the root and two settings form one static state that the free functions also
 * read. setDataObjects must be called before work that needs the database, since without a root
 * there is no connection. A separate routine keeps the executives in step with the agents.
 */
#include "crm/clientdesk/Clientdesk.h"

#include "crm/clientdesk/RelationDialogs.h"
#include "crm/clientdesk/dlgBuscar.h"
#include "crm/clientdesk/mdlGeneral.h"
#include "data/clientbase/Ejecutivo.h"
#include "data/clientbase/Parties.h"
#include "data/clientbase/Projects.h"
#include "framework/core/ObjectFactory.h"
#include "framework/db/Recordset.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FieldControls.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QUuid>

#include <optional>

namespace clientdesk {

namespace {

// The library's shared state; the pointers clear themselves when their
// object goes.
struct SharedState
{
    QString xmlPath;
    QPointer<scriptsrc::ScriptSource> extensionSource;
    QPointer<Clientdesk> facade;
    QPointer<clientbase::Clientbase> root;
    // Keyed by the dialog's name, with one maker for each; inserting under a name that is already
    // there replaces the earlier maker.
    QHash<QString, DialogMaker> makers;
};

SharedState& shared()
{
    // A static local is built on first use, so makers can be registered at any point of the
    // program's start without depending on the order of other statics.
    static SharedState state;
    return state;
}

} // namespace

QString displayName()
{
    return QStringLiteral("Clientes");
}

// Null before some facade has called Init, and null again once that facade is destroyed.
Clientdesk* currentFacade()
{
    return shared().facade.data();
}

// Follows setDataObjects and not Init, so the root can be known here before there is a current
// facade.
clientbase::Clientbase* currentRoot()
{
    return shared().root.data();
}

void setDialogMaker(const QString& name, DialogMaker maker)
{
    // An empty maker unregisters the name, so the table holds no entry that can't be called.
    if (maker)
        shared().makers.insert(name, std::move(maker));
    else
        shared().makers.remove(name);
}

QDialog* makeDialog(const QString& name, QWidget* parent)
{
    // value() returns a copy, so a maker that changes the table while it runs does not destroy
    // itself; an unknown name gives an empty function. The caller owns the dialog returned.
    const DialogMaker maker = shared().makers.value(name);
    return maker ? maker(parent) : nullptr;
}

Clientdesk::Clientdesk(QObject* parent) : QObject(parent) {}

Clientdesk::~Clientdesk()
{
    // The logic object lets go of the root before the facade drops its own pointers. The shared
    // facade pointer needs no step, since it clears itself.
    if (m_bLogic)
        m_bLogic->setDataObjects(nullptr);
    m_dataObjects = nullptr;
    m_bLogic = nullptr;
    m_browser = nullptr;
}

QString Clientdesk::GetXMLPath() const
{
    return shared().xmlPath;
}

void Clientdesk::SetXMLPath(const QString& sPath)
{
    // The path is shared, so setting it through one facade changes it for the others as well.
    shared().xmlPath = sPath;
}

void Clientdesk::SetExtensionSource(scriptsrc::ScriptSource* source)
{
    shared().extensionSource = source;
}

scriptsrc::ScriptSource* Clientdesk::extensionSource() const
{
    return shared().extensionSource.data();
}

void Clientdesk::setDataObjects(clientbase::Clientbase* root)
{
    // The pointer is kept twice: in this facade for its own calls and in the shared state for
    // currentRoot(). With several facades, the last one set decides the shared root.
    m_dataObjects = root;
    shared().root = root;
}

void Clientdesk::Init()
{
    // The last facade to call this becomes the current one.
    shared().facade = this;
}

// Returns true only when the object was deleted. A declined question gives false without a further
// message, while a failure with an error number or text is shown first.
bool Clientdesk::deleteEntity(datacore::DataObject* obj, bool ask, const char* tag)
{
    if (ask
        && ui::msgBox(nullptr, QStringLiteral("¿Seguro desea eliminar este elemento?"), ui::Icon::Warning,
                      ui::Buttons::YesNo, displayName(), 2)
               != ui::Answer::Yes)
        return false;
    int number = 0;
    QString description;
    // A missing object is reported like a failed deletion, with number 91, and is never
    // dereferenced.
    if (!obj) {
        number = 91;
        description = QStringLiteral("No hay ningún elemento que eliminar.");
    } else {
        // Errors left from an earlier operation are cleared, because the values after Delete()
        // decide whether a message is shown.
        obj->lastErr = 0;
        obj->lastErrDescrip.clear();
        if (obj->Delete())
            return true;
        // A failure that leaves neither number nor text has nothing to show, so only the false
        // result tells of it.
        if (obj->lastErr == 0 && obj->lastErrDescrip.isEmpty())
            return false;
        number = obj->lastErr;
        description = obj->lastErrDescrip;
    }
    // The description and the tag are put in by one arg() call, so a "%" sequence inside the
    // description is not taken for a placeholder. A null person gives "(91) No hay ningún elemento
    // que eliminar. [ThisApp.DelPersona]".
    ui::msgBox(nullptr,
               QStringLiteral("(%1) %2%3").arg(number).arg(description, QString::fromLatin1(tag)),
               ui::Icon::Critical, ui::Buttons::Ok, displayName());
    return false;
}

bool Clientdesk::DelPersona(clientbase::Persona* obj, bool Ask)
{
    return deleteEntity(obj, Ask, " [ThisApp.DelPersona]");
}

bool Clientdesk::DelOrganizacion(clientbase::Organizacion* obj, bool Ask)
{
    return deleteEntity(obj, Ask, " [ThisApp.DelOrganizacion]");
}

bool Clientdesk::DelProyecto(clientbase::Proyecto* obj, bool Ask)
{
    return deleteEntity(obj, Ask, " [ThisApp.DelProyecto]");
}

namespace {

// The root's connection; a facade without a root has none.
db::Connection* rootConnection(const Clientdesk& facade)
{
    return facade.DataObjects() ? facade.DataObjects()->ADOCnn() : nullptr;
}

// The entity of that key on the connection, own columns only; nullptr when
// it loads nothing.
template <typename Entity> std::unique_ptr<Entity> loadEntity(db::Connection* cnn, qint32 key)
{
    // Key 0 stands for no record and is turned away before the database is asked.
    if (!cnn || key == 0)
        return nullptr;
    auto entity = std::make_unique<Entity>();
    if (!entity->LoadFromADOConnection(key, QString(), cnn, 1))
        return nullptr;
    entity->setADOCnn(cnn);
    return entity;
}

} // namespace

// Loads the record and passes it to the matching Del method, so the question, messages and tag are
// the same as for an object already in hand. A key that loads nothing gives false without asking
// or reporting. The loaded object lives only for this call.
template <typename Entity>
bool Clientdesk::deleteByKey(qint32 key, bool ask, bool (Clientdesk::*del)(Entity*, bool))
{
    std::unique_ptr<Entity> entity = loadEntity<Entity>(rootConnection(*this), key);
    return entity && (this->*del)(entity.get(), ask);
}

bool Clientdesk::DelPersona_BySysPK(qint32 Sys_PK, bool Ask)
{
    return deleteByKey<clientbase::Persona>(Sys_PK, Ask, &Clientdesk::DelPersona);
}

bool Clientdesk::DelOrganizacion_BySysPK(qint32 Sys_PK, bool Ask)
{
    return deleteByKey<clientbase::Organizacion>(Sys_PK, Ask, &Clientdesk::DelOrganizacion);
}

bool Clientdesk::DelProyecto_BySysPK(qint32 Sys_PK, bool Ask)
{
    return deleteByKey<clientbase::Proyecto>(Sys_PK, Ask, &Clientdesk::DelProyecto);
}

bool Clientdesk::runEditor(const QString& name, datacore::DataObject* obj, bool isNew, qint32 pkEjecutivo)
{
    // The active window is the parent, but the pointer owns the dialog and destroys it on return;
    // a Qt child that is deleted removes itself from its parent.
    std::unique_ptr<QDialog> dialog(makeDialog(name, QApplication::activeWindow()));
    if (!dialog)
        return false;
    // Only QDialog is known at this point, so SetObjects is called by name. The argument types
    // must match the slot exactly; a mismatch is not a compile error and shows up only when the
    // call is made.
    QMetaObject::invokeMethod(dialog.get(), "SetObjects", Q_ARG(db::Connection*, rootConnection(*this)),
                              Q_ARG(QObject*, obj), Q_ARG(int, isNew ? AddNew : Edit));
    // An executive is preset only for a new record. The field is locked only when it really took
    // the key, so an executive absent from the list leaves the user free to choose.
    if (isNew && pkEjecutivo > 0) {
        if (auto* field = dialog->findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlIEjecutivo"))) {
            field->setSelectedKey(pkEjecutivo);
            if (field->SelectedKey() == pkEjecutivo)
                field->setEnabled(false);
        }
    }
    ui::runDialog(*dialog);
    // A dialog without this property gives an invalid QVariant, which reads as false, the same as
    // cancelled.
    return dialog->property("BtnOk").toBool();
}

// An object passed in is edited in place and stays with the caller even when the dialog is
// cancelled. An empty pointer gets a new object, which is dropped again on cancel, so a pointer
// filled here means that the editor was accepted.
template <typename Entity>
bool Clientdesk::editor(const QString& name, std::unique_ptr<Entity>& obj, qint32 pkEjecutivo)
{
    if (obj)
        return runEditor(name, obj.get(), false, 0);
    obj = std::make_unique<Entity>();
    const bool accepted = runEditor(name, obj.get(), true, pkEjecutivo);
    if (!accepted)
        obj.reset();
    return accepted;
}

// The type of the result tells the cases apart. With a key it is a bool: accepted or not, and also
// false when the record can't be loaded. Without one it is the new record's key as qint32, or a
// qint16 zero when cancelled.
template <typename Entity> QVariant Clientdesk::editorByKey(const QString& name, qint32 key, qint32 pkEjecutivo)
{
    std::unique_ptr<Entity> entity;
    if (key != 0) {
        entity = loadEntity<Entity>(rootConnection(*this), key);
        return entity ? editor(name, entity, 0) : false;
    }
    if (editor(name, entity, pkEjecutivo))
        return QVariant::fromValue(static_cast<qint32>(entity->Sys_PK()));
    return QVariant::fromValue(static_cast<qint16>(0));
}

bool Clientdesk::dlgPersona(std::unique_ptr<clientbase::Persona>& obj, qint32 PKEjecutivo)
{
    return editor(QStringLiteral("dlgPersona"), obj, PKEjecutivo);
}

bool Clientdesk::dlgOrganizacion(std::unique_ptr<clientbase::Organizacion>& obj, qint32 PKEjecutivo)
{
    return editor(QStringLiteral("dlgOrganizacion"), obj, PKEjecutivo);
}

QVariant Clientdesk::dlgPersona_BySysPK(qint32 Sys_PK, qint32 PKEjecutivo)
{
    return editorByKey<clientbase::Persona>(QStringLiteral("dlgPersona"), Sys_PK, PKEjecutivo);
}

QVariant Clientdesk::dlgOrganizacion_BySysPK(qint32 Sys_PK, qint32 PKEjecutivo)
{
    return editorByKey<clientbase::Organizacion>(QStringLiteral("dlgOrganizacion"), Sys_PK, PKEjecutivo);
}

QString Clientdesk::BuscarPersonaOrg(const QString& sTxt, bool Orgs, bool Persons)
{
    std::unique_ptr<QDialog> made(makeDialog(QStringLiteral("dlgBuscar"), QApplication::activeWindow()));
    // The cast gives null both when no dialog was made and when it is of another class; in the
    // latter case the owning pointer still destroys it.
    auto* dialog = qobject_cast<dlgBuscar*>(made.get());
    if (!dialog)
        return {};
    dialog->OkButton = false;
    dialog->Orgs = Orgs;
    dialog->Persons = Persons;
    dialog->Text1()->setText(sTxt);
    dialog->ThisOBJ = this;
    ui::runDialog(*dialog);
    return dialog->SelectedKey();
}

// --- relations -----------------------------------------------------------------

namespace {

// A dialog of the library of that class, made fresh; nullptr when none is
// made by that name (or it is of another class).
template <typename Dialog> std::unique_ptr<Dialog> freshDialog(const char* name)
{
    std::unique_ptr<QDialog> made(makeDialog(QLatin1String(name), QApplication::activeWindow()));
    // The class is checked before ownership is released, so a dialog of the wrong class is
    // destroyed and not leaked.
    if (!qobject_cast<Dialog*>(made.get()))
        return nullptr;
    return std::unique_ptr<Dialog>(static_cast<Dialog*>(made.release()));
}

} // namespace

void Clientdesk::EditRelaciones(int Tipo, qint32 PK, const QString& sCaption)
{
    auto dialog = freshDialog<dlgRel>("dlgRel");
    if (!dialog)
        return;
    dialog->Init(Tipo, PK, rootConnection(*this));
    // An empty caption keeps the title the dialog already has.
    if (!sCaption.isEmpty())
        dialog->setWindowTitle(sCaption);
    ui::runDialog(*dialog);
}

void Clientdesk::EditTRelaciones()
{
    auto dialog = freshDialog<dlgTR>("dlgTR");
    if (!dialog)
        return;
    dialog->setADOCnn(rootConnection(*this));
    ui::runDialog(*dialog);
}

// Returns the key of the relation type just added, or 0 when the dialog was cancelled or could not
// be made.
qint32 Clientdesk::AddTRelacion(int MTipo)
{
    auto dialog = freshDialog<dlgPTR>("dlgPTR");
    if (!dialog)
        return 0;
    // The connection and the kind are in place before AddNew() prepares the new entry.
    dialog->ADOCnn = rootConnection(*this);
    dialog->MTipo = MTipo;
    dialog->AddNew();
    ui::runDialog(*dialog);
    return dialog->OkButton ? dialog->Sys_PK : 0;
}

bool Clientdesk::EditTRelacion(qint32 PK)
{
    auto dialog = freshDialog<dlgPTR>("dlgPTR");
    if (!dialog)
        return false;
    dialog->ADOCnn = rootConnection(*this);
    dialog->Edit(PK);
    ui::runDialog(*dialog);
    return dialog->OkButton;
}

bool Clientdesk::DelTRelacion(qint32 PK)
{
    db::Connection* cnn = rootConnection(*this);
    if (!cnn)
        return false;
    db::Transaction tx(*cnn);
    // The roles go before the type they refer to. The chain stops at the first failure, so the
    // commit is reached only when both deletions worked.
    return tx.ok() && cnn->Execute(QStringLiteral("DELETE FROM MDRol Where ITpRelacion=?"), {PK})
           && cnn->Execute(QStringLiteral("DELETE FROM TpRelacion Where Sys_PK=?"), {PK}) && tx.commit();
}

// An empty optional means that no such party was read, or that there is no connection; a party
// whose name is NULL gives an empty text instead. Callers rely on that difference to recognise an
// unknown key.
std::optional<QString> partyName(db::Connection* cnn, int type, qint32 key)
{
    if (!cnn)
        return std::nullopt;
    std::optional<QString> name;
    const auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    // Any type other than cPersona is looked up as an organisation.
    if (type != cPersona)
        cnn->ReadRows(QStringLiteral("Select Nombre From Organizacion Where Sys_PK=?"), {key},
                      [&](const db::Row& row) {
                          name = text(row.value(0));
                          return false;
                      });
    else
        cnn->ReadRows(QStringLiteral("Select Nombre, Apellido1, Apellido2 From Persona Where Sys_PK=?"), {key},
                      [&](const db::Row& row) {
                          // The blanks are added even when a part is missing, so "Juan", "Pérez"
                          // and a NULL second surname give "Juan Pérez " with a blank at the end.
                          name = text(row.value(0)) + QLatin1Char(' ') + text(row.value(1)) + QLatin1Char(' ')
                                 + text(row.value(2));
                          return false;
                      });
    return name;
}

// Fills the relation dialog from the arguments and either runs it or confirms it at once. False
// also covers a left party that can't be found and a dialog that can't be made.
bool Clientdesk::Relacionar(int LeftType, qint32 LeftPK, int RightType, qint32 RightPK, qint32 PKTRelacion,
                            qint32 PKRol1, qint32 PKRol2, const QString& Notas, bool NoDlg)
{
    db::Connection* cnn = rootConnection(*this);
    // The name is needed for the captions, and reading it checks that the left party exists before
    // a dialog is made. The right party is not looked up here.
    const std::optional<QString> name = partyName(cnn, LeftType, LeftPK);
    if (!name)
        return false;
    auto dialog = freshDialog<dlgPRelacion>("dlgPRelacion");
    if (!dialog)
        return false;
    dialog->ADOCnn = cnn;
    dialog->LeftType = LeftType;
    dialog->LeftPK = LeftPK;
    dialog->lblLeft()->setText(QStringLiteral("Relacionar a ") + *name + QStringLiteral(" con:"));
    dialog->cRol1()->setCaption(QStringLiteral("Rol de ") + *name + QStringLiteral(":"));
    // Each list is filled before its value is chosen.
    if (RightPK < 1) {
        // In chooseKind 0 stands for persons and 1 for organisations, as the other branch shows.
        // With no right party given, the opposite kind is proposed: an organisation on the left
        // starts with persons.
        dialog->chooseKind(LeftType != cPersona ? 0 : 1);
    } else {
        dialog->chooseKind(RightType != cPersona ? 1 : 0);
        dialog->chooseOther(RightPK);
    }
    // The roles are applied only together with a relation type; without one, the role keys passed
    // in are ignored.
    if (PKTRelacion > 0) {
        dialog->chooseType(PKTRelacion);
        dialog->cRol1()->setSelectedKey(PKRol1);
        dialog->cRol2()->setSelectedKey(PKRol2);
    }
    dialog->txtNotas()->setText(Notas);
    // The dialog is never run in this case: its own confirmation does the work, so both ways go
    // through the same code.
    if (NoDlg)
        return dialog->OkButton();
    ui::runDialog(*dialog);
    return dialog->cResult;
}

bool Clientdesk::HayRelacion(qint32 PKPersona, qint32 PKOrganizacion)
{
    db::Connection* cnn = rootConnection(*this);
    if (!cnn)
        return false;
    // Stays false when the read fails, so a caller can't tell an error from a missing relation.
    // The read stops at the first row.
    bool found = false;
    cnn->ReadRows(QStringLiteral("Select Sys_PK From qPersonasOrgs Where IOrganizacion = ? And Sys_PK = ?"),
                  {PKOrganizacion, PKPersona}, [&found](const db::Row&) {
                      found = true;
                      return false;
                  });
    return found;
}

void Clientdesk::Sinc_Agentes_Ejecutivos()
{
    db::Connection* cnn = rootConnection(*this);
    if (!cnn)
        return;
    // An executive is the agent row itself (the Ejecutivo view), known by
    // the GUID in its Sys_Info or, while that is empty, by the agent's own.
    // One read finds the agents whose Sys_Info is still empty, and the rare
    // agent whose row stands for another agent; every other agent is its
    // own executive already, and the engine leaves it out of the read: its
    // Sys_Info holds exactly the bytes of its GUID (HEX compares bytes on
    // every engine, where "=" would ignore case and trailing blanks). The
    // rows read are checked here again, as before.
    struct Agent
    {
        qint64 key;
        QString guid;
        QVariant codigo, nombre, user;
    };
    // The rows are only collected during the read and written after it, so no update runs while
    // the result is still being walked. The first list holds agents with an empty Sys_Info, the
    // second those whose Sys_Info differs from their GUID.
    QList<Agent> unmarked, elsewhere;
    const bool read = cnn->ReadRows(
        QStringLiteral("Select Sys_PK, Codigo, Nombre, Sys_GUID, UF_IUser, Sys_Info From Agente "
                       "Where Sys_Info Is Null Or Sys_GUID Is Null Or Length(Sys_Info) = 0 "
                       "Or Hex(Sys_Info) <> Hex(Sys_GUID)"),
        {},
        [&](const db::Row& row) {
            const QVariant& info = row.value(5);
            const bool empty = info.isNull() || info.toString().isEmpty();
            // The comparison is exact: "ab" against "AB" is a difference and puts the agent in the
            // second list. A NULL GUID reads as empty, so it never equals a filled Sys_Info.
            if (!empty && info.toString() == row.value(3).toString())
                return true;
            (empty ? unmarked : elsewhere)
                .append({row.value(0).toLongLong(), row.value(3).toString(), row.value(1), row.value(2),
                         row.value(4)});
            return true;
        });
    // A read that broke off may have filled the lists in part, so nothing is written from them.
    if (!read)
        return;
    // An agent without a GUID of its own (its Sys_Info then never matches
    // it) gets one first; a failed write leaves it without.
    for (QList<Agent>* agents : {&unmarked, &elsewhere})
        for (Agent& agent : *agents)
            if (agent.guid.isEmpty()) {
                // The Id128 form is 32 hexadecimal digits without braces or hyphens, turned to
                // upper case.
                const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
                // The copy in memory changes only after the row did. Both loops below skip an
                // agent whose GUID is still empty, so no executive is tied to an identifier that
                // was not stored.
                if (cnn->Execute(QStringLiteral("UPDATE Agente SET Sys_GUID = ? WHERE Sys_PK = ?"), {guid, agent.key}))
                    agent.guid = guid;
            }
    // One object serves all the agents; each use loads its row anew before setting fields.
    clientbase::Ejecutivo executive;
    executive.setADOCnn(cnn);
    // A failed load or save skips the agent; a Null leaves its field.
    const auto store = [&executive, cnn](qint64 key, const Agent& agent, bool mark) {
        // The key names the row to write, which is the agent's own in the first loop and the
        // mirror row in the second, while the values come from the agent in both.
        if (!executive.LoadFromADOConnection(key, QString(), cnn, 1))
            return;
        if (!agent.codigo.isNull())
            executive.setCodigo(agent.codigo.toString());
        if (!agent.nombre.isNull())
            executive.setNombre(agent.nombre.toString());
        if (!agent.user.isNull())
            executive.setFKUsuario(agent.user.toLongLong());
        // Only an agent that is its own executive is marked with its GUID; a mirror row was found
        // by that GUID and carries it already.
        if (mark)
            executive.setSys_GUID_Agente(agent.guid);
        executive.Update();
    };
    for (const Agent& agent : std::as_const(unmarked))
        if (!agent.guid.isEmpty())
            store(agent.key, agent, true);
    // An agent whose row mirrors another: its executive is the row that
    // carries its GUID, brought in step when it differs; none is added.
    const auto differs = [](const QVariant& value, const QVariant& now) {
        // A NULL never counts as a difference, in line with store, which would leave that field
        // untouched. Comparing as text makes the number 7 and the text "7" equal, so a mere
        // difference of type causes no write.
        return !value.isNull() && value.toString() != now.toString();
    };
    for (const Agent& agent : std::as_const(elsewhere)) {
        if (agent.guid.isEmpty())
            continue;
        std::optional<Agent> mirror;
        // When several rows carry the GUID, the one with the lowest key is taken, so repeated runs
        // settle on the same row.
        cnn->ReadRows(QStringLiteral("Select Sys_PK, Codigo, Nombre, UF_IUser From Agente Where Sys_Info = ? "
                                     "Order By Sys_PK"),
                      {agent.guid}, [&mirror](const db::Row& row) {
                          mirror = Agent{row.value(0).toLongLong(), QString(), row.value(1), row.value(2),
                                         row.value(3)};
                          return false;
                      });
        // Writing only on a difference keeps repeated runs from touching rows that already agree.
        // An agent without a mirror row is left as it is.
        if (mirror
            && (differs(agent.codigo, mirror->codigo) || differs(agent.nombre, mirror->nombre)
                || differs(agent.user, mirror->user)))
            store(mirror->key, agent, false);
    }
}

void registerClasses(core::ObjectFactory& factory)
{
    // Each request makes a separate facade, without a root and not yet the current one until
    // setDataObjects and Init are called on it.
    factory.registerFactory(QStringLiteral("Clientdesk.Clientdesk"), [] { return new Clientdesk; });
}

} // namespace clientdesk
