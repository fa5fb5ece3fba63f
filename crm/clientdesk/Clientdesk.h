#pragma once

#include "crm/clientrules/Clientrules.h"
#include "data/clientbase/Clientbase.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <memory>

class QDialog;
class QWidget;

namespace clientbase {
class Organizacion;
class Persona;
class Proyecto;
} // namespace clientbase
namespace core { class ObjectFactory; }
namespace datacore { class DataObject; }
namespace db { class Connection; }

namespace scriptsrc { class ScriptSource; }

namespace clientdesk {

class Clientdesk;

// The name the library's message boxes are titled with.
QString displayName();

// What the library shares between its facades: the form-extension folder
// (SetXMLPath), the facade that last called Init and the data-object root
// last given to a facade. The editors read their settings from the
// current facade and fill their lists through the current root.
Clientdesk* currentFacade();
clientbase::Clientbase* currentRoot();

// The dialogs the facade opens, made by name ("dlgPersona", ...) as each
// is built; a test puts its own in their place.
using DialogMaker = std::function<QDialog*(QWidget* parent)>;
// Replaces the maker of that name; an empty maker removes it.
void setDialogMaker(const QString& name, DialogMaker maker);
// A new dialog the caller owns, or nullptr when none is made by that name.
QDialog* makeDialog(const QString& name, QWidget* parent = nullptr);

// The editor protocol the facade drives an editor ("dlgPersona",
// "dlgOrganizacion") by, all by name: SetObjects(db::Connection*, QObject*,
// int action), the Boolean property BtnOk read after it closes, and the
// executive field, the eOptionLstField child "ctrlIEjecutivo".
enum DataActions { AddNew = 1, Edit = 2, cNothing = 3 };
// The kind of party (used by the relations).
enum TEntidades { cPersona = 0, cOrganizacion = 1 };
// Which parties a relation type joins.
enum EnumcMTRelacion { cPersonaPersona = 0, cPersonaOrganizacion = 1, cOrganizacionOrganizacion = 2, cCualquiera = 3 };

// The facade of the customer screens: the switches and defaults the person
// and organisation editors read, the data-object root and the rules object.
// Every setting starts at 0, False, "" or none. On release it clears its
// rules object's root, then its own members; the shared state stays.
class Clientdesk : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DefaultPrefixProject MEMBER m_defaultPrefixProject)
    Q_PROPERTY(qint32 InvalidCity MEMBER m_invalidCity)
    Q_PROPERTY(QString MessageInvalidCity MEMBER m_messageInvalidCity)
    Q_PROPERTY(bool PersonaReqEMail MEMBER m_personaReqEMail)
    Q_PROPERTY(bool PersonaReqEjecutivo MEMBER m_personaReqEjecutivo)
    Q_PROPERTY(bool PersonaReqTelefono MEMBER m_personaReqTelefono)
    Q_PROPERTY(bool OrgReqEMail MEMBER m_orgReqEMail)
    Q_PROPERTY(bool OrgReqEjecutivo MEMBER m_orgReqEjecutivo)
    Q_PROPERTY(bool OrgReqTelefono MEMBER m_orgReqTelefono)
    Q_PROPERTY(qint32 PK_DefaultEjecutivo MEMBER m_pkDefaultEjecutivo)
    Q_PROPERTY(qint32 PK_OrgCatDefault MEMBER m_pkOrgCatDefault)
    Q_PROPERTY(qint32 PK_PersonaCatDefault MEMBER m_pkPersonaCatDefault)
    Q_PROPERTY(qint32 LastErrorCode MEMBER m_lastErrorCode)
    Q_PROPERTY(QString LastErrorDescrip MEMBER m_lastErrorDescrip)
    Q_PROPERTY(QObject* UILands READ UILands WRITE setUILands)
    Q_PROPERTY(clientbase::Clientbase* DataObjects READ DataObjects WRITE setDataObjects)
    Q_PROPERTY(clientrules::Clientrules* BLogic READ BLogic WRITE setBLogic)
    Q_PROPERTY(QObject* Browser READ Browser WRITE setBrowser)
public:
    explicit Clientdesk(QObject* parent = nullptr);
    ~Clientdesk() override;

    Q_INVOKABLE QString GetXMLPath() const;
    Q_INVOKABLE void SetXMLPath(const QString& sPath);
    // The administrator that tells which files of that folder the editors
    // may load as their form extensions ("dlgPersona.xml", "dlgPersona.js"):
    // only files it trusts (a trusted folder, signed by this installation,
    // unchanged since). Without one no extension loads. Shared, as the
    // folder is; it clears itself when the administrator goes.
    void SetExtensionSource(scriptsrc::ScriptSource* source);
    scriptsrc::ScriptSource* extensionSource() const;

    QObject* UILands() const { return m_uiLands.data(); }
    void setUILands(QObject* lands) { m_uiLands = lands; }
    Q_INVOKABLE void SetUILands(QObject* O) { setUILands(O); }

    clientbase::Clientbase* DataObjects() const { return m_dataObjects.data(); }
    // Also makes the root the library's current one.
    void setDataObjects(clientbase::Clientbase* root);
    clientrules::Clientrules* BLogic() const { return m_bLogic.data(); }
    void setBLogic(clientrules::Clientrules* rules) { m_bLogic = rules; }
    QObject* Browser() const { return m_browser.data(); }
    void setBrowser(QObject* browser) { m_browser = browser; }

    // Makes this facade the library's current one, until another's Init.
    Q_INVOKABLE void Init();

    // The deletes: after "¿Seguro desea eliminar este elemento?" (Yes/No, No
    // by default) when Ask, the entity's own Delete (a party's group links or
    // a project's team, and the row, in one transaction). What it or the
    // database refuses is shown as "(number) description [ThisApp.DelPersona]"
    // (the member's own name in the tag) and answers False; no object is
    // refused the same way. No right is checked here: the host decides who
    // is offered a delete.
    bool DelPersona(clientbase::Persona* obj, bool Ask = true);
    bool DelOrganizacion(clientbase::Organizacion* obj, bool Ask = true);
    bool DelProyecto(clientbase::Proyecto* obj, bool Ask = true);
    // By key on the root's connection, own columns only: a key that loads
    // nothing answers False and shows nothing.
    Q_INVOKABLE bool DelPersona_BySysPK(qint32 Sys_PK, bool Ask = true);
    Q_INVOKABLE bool DelOrganizacion_BySysPK(qint32 Sys_PK, bool Ask = true);
    Q_INVOKABLE bool DelProyecto_BySysPK(qint32 Sys_PK, bool Ask = true);

    // The editors, one per call, shown modally. With no object a new one is
    // made and handed back in obj when the person accepts (emptied
    // otherwise); an executive above 0 that the editor's list holds is
    // chosen and the field locked. An existing object is edited as it is
    // and PKEjecutivo plays no part. True when the record was stored.
    bool dlgPersona(std::unique_ptr<clientbase::Persona>& obj, qint32 PKEjecutivo = 0);
    bool dlgOrganizacion(std::unique_ptr<clientbase::Organizacion>& obj, qint32 PKEjecutivo = 0);
    // By key: an existing record answers the editor's Boolean (False when
    // the key loads nothing, with no dialog); key 0 opens a new record and
    // answers its new key as a 32-bit integer, or the 16-bit 0 when cancelled.
    Q_INVOKABLE QVariant dlgPersona_BySysPK(qint32 Sys_PK = 0, qint32 PKEjecutivo = 0);
    Q_INVOKABLE QVariant dlgOrganizacion_BySysPK(qint32 Sys_PK = 0, qint32 PKEjecutivo = 0);

    // The search dialog with sTxt in its box (the search waits for the
    // person): the picked row's key, "P8" for person 8, "O15" for
    // organisation 15; "" when nothing was picked.
    Q_INVOKABLE QString BuscarPersonaOrg(const QString& sTxt = {}, bool Orgs = true, bool Persons = true);

    // --- relations -------------------------------------------------------
    // The relations of a person (Tipo 0) or an organisation (any other
    // kind), captioned sCaption when it is not empty.
    Q_INVOKABLE void EditRelaciones(int Tipo, qint32 PK, const QString& sCaption = {});
    // The relation types, by kind.
    Q_INVOKABLE void EditTRelaciones();
    // A new relation type of that kind (EnumcMTRelacion): its key, 0 when
    // the person cancelled.
    Q_INVOKABLE qint32 AddTRelacion(int MTipo);
    // The type of that key edited: True when the person accepted.
    Q_INVOKABLE bool EditTRelacion(qint32 PK);
    // The type and its roles deleted in one transaction: False, with
    // nothing deleted, when the database refuses (relations still use them).
    Q_INVOKABLE bool DelTRelacion(qint32 PK);
    // Relates the left party to another through the relation dialog, each
    // list filled before its value is set: the other party's kind and key,
    // the type, both roles and the notes when given. With NoDlg the dialog
    // is not shown: its checks run (their messages still show) and it
    // saves. True when a relation was saved; False, silently, for a left
    // party that does not exist.
    Q_INVOKABLE bool Relacionar(int LeftType, qint32 LeftPK, int RightType = 0, qint32 RightPK = 0,
                                qint32 PKTRelacion = 0, qint32 PKRol1 = 0, qint32 PKRol2 = 0,
                                const QString& Notas = {}, bool NoDlg = false);
    // Whether the person is related to the organisation.
    Q_INVOKABLE bool HayRelacion(qint32 PKPersona, qint32 PKOrganizacion);
    // One executive per agent: the executive is the agent row itself, so an
    // empty Sys_Info gets the agent's own GUID (an agent without a GUID is
    // given one first), and an executive whose
    // code, name or user differs from its agent's takes the agent's. No row
    // is ever added, and a run over agents that already agree writes
    // nothing.
    Q_INVOKABLE void Sinc_Agentes_Ejecutivos();

private:
    bool deleteEntity(datacore::DataObject* obj, bool ask, const char* tag);
    bool runEditor(const QString& name, datacore::DataObject* obj, bool isNew, qint32 pkEjecutivo);
    template <typename Entity> bool editor(const QString& name, std::unique_ptr<Entity>& obj, qint32 pkEjecutivo);
    template <typename Entity> QVariant editorByKey(const QString& name, qint32 key, qint32 pkEjecutivo);
    template <typename Entity> bool deleteByKey(qint32 key, bool ask, bool (Clientdesk::*del)(Entity*, bool));

    QString m_defaultPrefixProject;
    qint32 m_invalidCity = 0;
    QString m_messageInvalidCity;
    bool m_personaReqEMail = false;
    bool m_personaReqEjecutivo = false;
    bool m_personaReqTelefono = false;
    bool m_orgReqEMail = false;
    bool m_orgReqEjecutivo = false;
    bool m_orgReqTelefono = false;
    qint32 m_pkDefaultEjecutivo = 0;
    qint32 m_pkOrgCatDefault = 0;
    qint32 m_pkPersonaCatDefault = 0;
    qint32 m_lastErrorCode = 0;
    QString m_lastErrorDescrip;
    QPointer<QObject> m_uiLands;
    QPointer<clientbase::Clientbase> m_dataObjects;
    QPointer<clientrules::Clientrules> m_bLogic;
    QPointer<QObject> m_browser;
};

// A party's name as the relation screens show it: "Ana López Ruiz" for a
// person (Nombre, Apellido1, Apellido2, a missing part read as empty), the
// name of an organisation (any kind but 0); nullopt when no row has the key.
std::optional<QString> partyName(db::Connection* cnn, int type, qint32 key);

// Registers "Clientdesk.Clientdesk". Registering again changes nothing.
void registerClasses(core::ObjectFactory& factory);

} // namespace clientdesk
