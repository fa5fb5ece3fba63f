#pragma once

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace core { class ObjectFactory; }

namespace clientbase {

Q_NAMESPACE

enum EnumcClsValidaciones { cDatoSimple = 0, cTablaComulmna = 1, cScript = 2 };
Q_ENUM_NS(EnumcClsValidaciones)
enum EnumcMDEdoCivil { cSoltero = 0, cCasado = 1, cDivorciado = 2, cViudo = 3, cUnionLibre = 4 };
Q_ENUM_NS(EnumcMDEdoCivil)
enum EnumcMDResonsabilidad { cIndeterminada = 0, cNosotros = 1, cOrganizacion = 2, cPersona = 3 };
Q_ENUM_NS(EnumcMDResonsabilidad)
enum EnumcMDSexo { cMasculino = 0, cFemenino = 1, cIndeterminado = 99 };
Q_ENUM_NS(EnumcMDSexo)
// cIndeterminado of EnumcMDSexo has the same value, 99.
enum EnumcMDTiempo { cSegundos = 0, cMinutos = 1, cDias = 2, cSemanas = 3, cMeses = 4, cAnios = 5 };
Q_ENUM_NS(EnumcMDTiempo)
enum EnumcMTRelacion { cPersonaPersona = 0, cPersonaOrganizacion = 1, cOrganizacionOrganizacion = 2, cCualquiera = 3 };
Q_ENUM_NS(EnumcMTRelacion)
enum EnumcPrioridades { cNinguna = 0, cBaja = 1, cMedia = 2, cAlta = 3, cCritica = 4 };
Q_ENUM_NS(EnumcPrioridades)

// An enumeration value and its member's name.
struct ItemConst
{
    Q_GADGET
    Q_PROPERTY(int ID MEMBER ID)
    Q_PROPERTY(QString Value MEMBER Value)
public:
    int ID = 0;
    QString Value;
    bool operator==(const ItemConst& other) const { return ID == other.ID && Value == other.Value; }
};

// The root of the CRM data objects: the connection its users hand to the
// entities they create, recordset and transaction helpers, and the library's
// constant lists.
//
// At creation it holds a connection of its own, not yet opened; a user
// replaces it with an open one. At the end it closes only the connection it
// made itself, never one a caller handed it.
class Clientbase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(db::Connection* ADOCnn READ ADOCnn WRITE setADOCnn)
    Q_PROPERTY(QString LastErrorDescrip MEMBER LastErrorDescrip)
    Q_PROPERTY(int LastErrorCode MEMBER LastErrorCode)
public:
    explicit Clientbase(QObject* parent = nullptr);
    ~Clientbase() override;

    db::Connection* ADOCnn() const { return m_cnn.data(); }
    void setADOCnn(db::Connection* connection) { m_cnn = connection; }

    QString LastErrorDescrip;
    int LastErrorCode = 0;

    // Each list in index order; the Item members give the first entry with
    // the ID, or an empty record (ID 0, "").
    QList<ItemConst> ctcClsValidacionesArray() const { return m_clsValidaciones; }
    Q_INVOKABLE ItemConst ctcClsValidacionesItem(int ID) const { return find(m_clsValidaciones, ID); }
    QList<ItemConst> ctcMDEdoCivilArray() const { return m_edoCivil; }
    Q_INVOKABLE ItemConst ctcMDEdoCivilItem(int ID) const { return find(m_edoCivil, ID); }
    QList<ItemConst> ctcMDResonsabilidadArray() const { return m_responsabilidad; }
    Q_INVOKABLE ItemConst ctcMDResonsabilidadItem(int ID) const { return find(m_responsabilidad, ID); }
    QList<ItemConst> ctcMDSexoArray() const { return m_sexo; }
    Q_INVOKABLE ItemConst ctcMDSexoItem(int ID) const { return find(m_sexo, ID); }
    QList<ItemConst> ctcMDTiempoArray() const { return m_tiempo; }
    Q_INVOKABLE ItemConst ctcMDTiempoItem(int ID) const { return find(m_tiempo, ID); }
    QList<ItemConst> ctcMTRelacionArray() const { return m_relacion; }
    Q_INVOKABLE ItemConst ctcMTRelacionItem(int ID) const { return find(m_relacion, ID); }
    QList<ItemConst> ctcPrioridadesArray() const { return m_prioridades; }
    Q_INVOKABLE ItemConst ctcPrioridadesItem(int ID) const { return find(m_prioridades, ID); }

    // Opens `Rst` from `source` (with bound `values`) on `Cnn` unless it is
    // already open; true when it is open afterwards. CursorSide is accepted
    // for the callers' sake: every recordset is a client-side snapshot.
    bool OpenRecordset(std::optional<db::Recordset>& Rst, const QString& source, const QVariantList& values,
                       db::Connection* Cnn, int CursorSide = 3);
    // A new connection (the caller owns it) and a new, closed recordset.
    static std::unique_ptr<db::Connection> CreateConnection();
    static std::optional<db::Recordset> CreateRecordset() { return std::nullopt; }

    // The nesting level of the transaction begun on ADOCnn, or -1 when none
    // was begun (no connection, a closed one, or the engine refused).
    Q_INVOKABLE int BeginTrans();
    // Commits (rolls back) the innermost level; with sBegin a new one begins
    // right after. False on any failure, e.g. no open transaction.
    Q_INVOKABLE bool CommitTrans(bool sBegin = false);
    Q_INVOKABLE bool RollbackTrans(bool sBegin = false);

private:
    static ItemConst find(const QList<ItemConst>& list, int id);

    std::unique_ptr<db::Connection> m_own;
    QPointer<db::Connection> m_cnn;
    QList<ItemConst> m_clsValidaciones;
    QList<ItemConst> m_edoCivil;
    QList<ItemConst> m_responsabilidad;
    QList<ItemConst> m_sexo;
    QList<ItemConst> m_tiempo;
    QList<ItemConst> m_relacion;
    QList<ItemConst> m_prioridades;
};

// Registers the entities created by name ("Clientbase.Pais", ...), and the
// core's classes. Registering again changes nothing.
void registerClasses(core::ObjectFactory& factory);

} // namespace clientbase
