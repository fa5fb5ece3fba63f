#include "crm/clientdesk/Clientdesk.h"

#include "crm/clientdesk/dlgBuscar.h"
#include "data/clientbase/Parties.h"
#include "data/clientbase/Projects.h"
#include "framework/core/ObjectFactory.h"
#include "framework/db/Recordset.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FieldControls.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QUuid>

namespace clientdesk {

namespace {

// The library's shared state; the pointers clear themselves when their
// object goes.
struct SharedState
{
    QString xmlPath;
    QPointer<Clientdesk> facade;
    QPointer<clientbase::Clientbase> root;
    QHash<QString, DialogMaker> makers;
};

SharedState& shared()
{
    static SharedState state;
    return state;
}

} // namespace

QString displayName()
{
    return QStringLiteral("Clientes");
}

Clientdesk* currentFacade()
{
    return shared().facade.data();
}

clientbase::Clientbase* currentRoot()
{
    return shared().root.data();
}

void setDialogMaker(const QString& name, DialogMaker maker)
{
    if (maker)
        shared().makers.insert(name, std::move(maker));
    else
        shared().makers.remove(name);
}

QDialog* makeDialog(const QString& name, QWidget* parent)
{
    const DialogMaker maker = shared().makers.value(name);
    return maker ? maker(parent) : nullptr;
}

Clientdesk::Clientdesk(QObject* parent) : QObject(parent) {}

Clientdesk::~Clientdesk()
{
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
    shared().xmlPath = sPath;
}

void Clientdesk::setDataObjects(clientbase::Clientbase* root)
{
    m_dataObjects = root;
    shared().root = root;
}

void Clientdesk::Init()
{
    shared().facade = this;
}

void Clientdesk::Sinc_Agentes_Ejecutivos()
{
    db::Connection* cnn = m_dataObjects ? m_dataObjects->ADOCnn() : nullptr;
    if (!cnn || !cnn->isOpen())
        return;
    // An agent without a GUID of its own gets one first.
    if (auto bare = cnn->OpenRecordset(QStringLiteral("SELECT Sys_PK FROM Agente WHERE Sys_GUID IS NULL OR Sys_GUID = ''"))) {
        for (const QVariantList& row : bare->GetRows())
            cnn->Execute(QStringLiteral("UPDATE Agente SET Sys_GUID = ? WHERE Sys_PK = ?"),
                         {QUuid::createUuid().toString(QUuid::Id128).toUpper(), row.value(0)});
    }
    cnn->Execute(QStringLiteral("UPDATE Agente SET Sys_Info = Sys_GUID WHERE Sys_Info IS NULL OR Sys_Info = ''"));
}

bool Clientdesk::deleteEntity(datacore::DataObject* obj, bool ask, const char* tag)
{
    if (ask
        && ui::msgBox(nullptr, QStringLiteral("¿Seguro desea eliminar este elemento?"), ui::Icon::Warning,
                      ui::Buttons::YesNo, displayName(), 2)
               != ui::Answer::Yes)
        return false;
    int number = 0;
    QString description;
    if (!obj) {
        number = 91;
        description = QStringLiteral("No hay ningún elemento que eliminar.");
    } else {
        obj->lastErr = 0;
        obj->lastErrDescrip.clear();
        if (obj->Delete())
            return true;
        if (obj->lastErr == 0 && obj->lastErrDescrip.isEmpty())
            return false;
        number = obj->lastErr;
        description = obj->lastErrDescrip;
    }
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
    if (!cnn || key == 0)
        return nullptr;
    auto entity = std::make_unique<Entity>();
    if (!entity->LoadFromADOConnection(key, QString(), cnn, 1))
        return nullptr;
    entity->setADOCnn(cnn);
    return entity;
}

} // namespace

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
    std::unique_ptr<QDialog> dialog(makeDialog(name, QApplication::activeWindow()));
    if (!dialog)
        return false;
    QMetaObject::invokeMethod(dialog.get(), "SetObjects", Q_ARG(db::Connection*, rootConnection(*this)),
                              Q_ARG(QObject*, obj), Q_ARG(int, isNew ? AddNew : Edit));
    if (isNew && pkEjecutivo > 0) {
        if (auto* field = dialog->findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlIEjecutivo"))) {
            field->setSelectedKey(pkEjecutivo);
            if (field->SelectedKey() == pkEjecutivo)
                field->setEnabled(false);
        }
    }
    ui::runDialog(*dialog);
    return dialog->property("BtnOk").toBool();
}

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

void registerClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Clientdesk.Clientdesk"), [] { return new Clientdesk; });
}

} // namespace clientdesk
