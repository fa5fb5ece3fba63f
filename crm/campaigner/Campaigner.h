#pragma once

#include "framework/db/Connection.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace core { class ObjectFactory; }
namespace db { class RecordsetObject; }

namespace campaigner {

// The service that turns sales leads into CRM projects and follows them up
// with calls: record operations on the shared connection, transaction
// control and the entry points of the marketing dialogs. Every record
// operation answers the new row's key, or 0 after telling the user why.
//
// A message of a record operation that fails while a transaction of this
// object is open waits until that transaction has ended (committed or
// rolled back), so that no message box is shown with rows held locked.
class Campaigner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Clientdesk READ Clientdesk WRITE setClientdesk)
    Q_PROPERTY(db::Connection* ADOCnn READ ADOCnn WRITE setADOCnn)
    Q_PROPERTY(QObject* Lands READ Lands WRITE setLands)
    Q_PROPERTY(QString TemplatePath MEMBER m_templatePath)
    Q_PROPERTY(QString Usuario MEMBER m_usuario)
    Q_PROPERTY(qint16 Motor MEMBER m_motor)
public:
    // What a new project starts from.
    enum tipoOrigen { cContacto = 0, cOrganizacion = 1, cProyectos = 2 };
    Q_ENUM(tipoOrigen)

    Q_INVOKABLE explicit Campaigner(QObject* parent = nullptr);
    ~Campaigner() override;

    QObject* Clientdesk() const { return m_clientdesk.data(); }
    void setClientdesk(QObject* facade) { m_clientdesk = facade; }
    db::Connection* ADOCnn() const { return m_cnn.data(); }
    void setADOCnn(db::Connection* cnn);
    QObject* Lands() const { return m_lands.data(); }
    void setLands(QObject* lands) { m_lands = lands; }
    QString TemplatePath() const { return m_templatePath; }
    QString Usuario() const { return m_usuario; }
    qint16 Motor() const { return m_motor; }
    void setMotor(qint16 motor) { m_motor = motor; }

    // Keeps the objects themselves (references, not copies).
    Q_INVOKABLE void Ini(db::Connection* cn, QObject* Clientdesk, QObject* Lnd, const QString& st, const QString& usu);

    // The rows of a statement on its first one; nothing when the statement
    // fails or gives no row.
    static std::unique_ptr<db::RecordsetObject> OpenRecordset(db::Connection* ADOCnn, const QString& sSQL);
    Q_INVOKABLE QString GenAutoID(const QString& S) const;

    // Transactions on ADOCnn: BeginTrans answers the new depth (1 for the
    // outermost, 2 and up for a savepoint inside it), -1 when the engine
    // refuses or there is no open connection. CommitTrans and RollbackTrans
    // end the innermost level (False when none is open or the engine
    // refuses); with sBegin True a new level begins at once after it.
    Q_INVOKABLE int BeginTrans();
    Q_INVOKABLE bool CommitTrans(bool sBegin = false);
    Q_INVOKABLE bool RollbackTrans(bool sBegin = false);

    Q_INVOKABLE qint32 AltaPersona(const QString& Nombre, const QString& A1, const QString& A2, qint32 ICiudad,
                                   const QString& Tel1, const QString& Tel2, const QString& EMail1,
                                   const QString& EMail2, qint32 IEjecutivo);
    Q_INVOKABLE qint32 AltaOrg(const QString& Nombre, const QString& Tel1, const QString& Tel2, const QString& eMail,
                               const QString& Sys_GUID_Cliente, qint32 ICategoria, qint32 ICiudad, qint32 IEjecutivo,
                               qint32 uf_empleados, bool uf_moral, bool uf_grande);
    Q_INVOKABLE qint32 Relacionar(qint32 IPersona, qint32 IOrg, const QString& Rol);
    Q_INVOKABLE qint32 AltaLlamada(qint32 IProy, const QDateTime& Inicio, const QString& Asunto, qint32 IEje);
    Q_INVOKABLE qint32 AltaProy(qint32 IEjecutivo, qint32 IMeta, const QString& Descrip, const QString& Notas,
                                qint32 IPersona, qint32 IOrg, qint32 iStatus, qint32 icolor, qint32 contacto,
                                const QString& requerimientos, double monto, qint32 usuarios);
    Q_INVOKABLE qint32 AltaCliente(const QString& Codigo, const QString& Nombre, qint32 Ciudad);

    // The dialogs: the lead intake ("dlgAlta") and the project information
    // ("dlgEdit") come from the dialog makers by name; the next call is
    // this library's dlgAct. Each answers the key its dialog reports.
    Q_INVOKABLE qint32 AltaProyecto(qint32 Ejecutivo, qint32 iCtn);
    Q_INVOKABLE void ShowProy(qint32 PK);
    Q_INVOKABLE qint32 NewProy(int Origen, qint32 PK);
    Q_INVOKABLE qint32 DlgAltaLlamada(qint32 PKProy, qint32 PKEjecutivo);

    // The messages waiting for the open transaction to end.
    QStringList heldMessages() const { return m_held; }

private:
    qint32 fail(const QString& text);
    void showHeld();

    QPointer<QObject> m_clientdesk;
    QPointer<db::Connection> m_cnn;
    QPointer<QObject> m_lands;
    QString m_templatePath;
    QString m_usuario;
    qint16 m_motor = 0;
    QStringList m_held;
};

// Registers "Campaigner.Campaigner" and the project dialog's maker.
// Registering again changes nothing.
void registerClasses(core::ObjectFactory& factory);

} // namespace campaigner
