#pragma once

#include "framework/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace db { class Connection; }
namespace gatekeep { class UserManager; }

namespace auditrail {

// The operation log: one row in ut_registro_transaccion per recorded
// operation (who added, changed, deleted or cancelled which entity row).
// The GlobalVar row "gvar_regauditrail" switches it on or off for the whole
// installation and is read again at every call.
//
// The log never interrupts its caller: LogProcess returns nothing, throws
// nothing and leaves the text of a failure in LastError, which keeps it until
// the next failure.
class cMain : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LastError READ LastError WRITE setLastError)
public:
    // Event kinds, stored in `Tipo`.
    enum cTipoEvento {
        Nuevo = 1,
        Modificado = 2,
        Eliminado = 3,
        Cancelado = 4,
        InicioRechazado = 5,  // a refused log-in
    };
    Q_ENUM(cTipoEvento)

    // Entity kinds, stored in `Entidad`. The numbers are stored in existing
    // rows: never reorder, only append.
    enum cEntidad {
        Producto = 1,
        Cardex,
        Linea,
        Marca,
        Departamento,
        Compra,
        Venta,
        Cliente,
        TipoCliente,
        GrupoClientes,
        DCxC,
        AplCxC,
        Proveedor,
        TipoProveedor,
        GrupoProveedores,
        DCxP,
        AplDCxP,
        Banco,
        MovCuenta,
        Chequera,
        CContable,
        CPoliza,
        CRubro,
        CDepartamento,
        ut_gasto,
        Promocion,
        TipoCupon,
        Cupon,
        Corte,
        MovCaja,
        ut_CFD,
        Agente,
        Cajero,
        CConsumo,
        CProduccion,
        Almacen,
        cfgImpuesto,
        Divisa,
        Categoria,
        Caja,
        BlockDocumentos,
        TUser,
        UserGroup,
        cfConteo,
        GrupoProductos,
        ut_Aduanas,
        Docf_Documento,
        Receta,
        Materia_Prima,
        Tarjeta_Credito,
        Pedido,
        Compra_Remision,
        Compra_Factura,
        Ticket,
        Venta_Remision,
        Venta_Factura,
        Cotizacion,
        Venta_Pedido,
        Entrada_de_inventario,
        Generacion_de_ensamble,
        Traspaso_de_inventario,
        Trasnformacion,  // spelled so in every caller
        CancelacionVenta,
        CancelacionCompra,
        Autorizacion,
        CConceptoPoliza,
        CtaDepto,
        Aplicacion_Poliza,
        Desaplicar_Poliza,
        Auditoria_De_Poliza,
        EsquemaBaseDatos,  // an upgrade of the database's schema; Clave is the version reached
    };
    Q_ENUM(cEntidad)

    explicit cMain(QObject* parent = nullptr);
    ~cMain() override;

    QString LastError() const { return m_lastError; }
    void setLastError(const QString& text) { m_lastError = text; }

    // Keeps the caller's connection and user manager (either may be null;
    // nothing is checked here). May be called again to replace both.
    void SetObjects(db::Connection* oADOCnn, gatekeep::UserManager* oUM);

    // Records one operation, when the log is switched on. IUsuario is the
    // current user's key; PKUser is written only when nobody is logged in (or
    // no user manager was given). `Codigo` is accepted for the callers' sake
    // and never written. The row is inserted on the caller's connection, so it
    // belongs to whatever transaction the caller has open.
    Q_INVOKABLE void LogProcess(qint64 Sys_PK, const QString& Codigo, cEntidad Entidad, cTipoEvento Evento,
                                const QString& Notas, qint16 PKUser = 0);
    // LogProcess on `cnn` in place of the connection the log was given: a
    // caller that logs inside its own transaction names its connection, so
    // that the row is committed or rolled back with its work (on SQLite a
    // second connection would wait for the caller's write lock).
    void LogProcessOn(db::Connection& cnn, qint64 Sys_PK, cEntidad Entidad, cTipoEvento Evento, const QString& Notas);

    // Records several operations of one kind at once, as many LogProcess
    // calls with no key would, one row a note in their order (a supervisor's
    // authorisation goes with the first), in as few statements as the
    // engine allows.
    void LogProcesses(cEntidad Entidad, cTipoEvento Evento, const QStringList& Notas);

    // Records a refused log-in, when the log is switched on. Nobody is
    // logged in for it: the row names the account that was tried, as user
    // and key (0 when no account has that name), under TUser.
    void LogRefusedLogIn(qint64 userKey, const QString& Notas);
    // Records a refused waiter identification at the waiter terminal: the
    // waiter whose password was refused (0 when the code named nobody),
    // under Agente, by no user.
    void LogRefusedWaiter(qint64 waiterKey, const QString& Notas);

    // Records an upgrade of the database's schema, when the log is switched
    // on. It runs before anybody logs in: the row names no user (0), its key
    // is the version reached.
    void LogSchemaUpgrade(int version, const QString& Notas);

private:
    void logProcesses(qint64 key, cEntidad Entidad, cTipoEvento Evento, const QStringList& Notas, qint16 PKUser);
    void logWithoutLogIn(qint64 user, qint64 key, cEntidad entity, cTipoEvento event, const QString& notes);
    bool CheckConnection();
    bool CheckObjects();
    // True when the log is on; a failure to read it sets LastError.
    bool LoadLogSwitch();
    std::optional<db::Recordset> OpenRecordset(const QString& sql);
    // One row a note; `authorizedBy` goes into the first.
    bool insertRows(qint64 user, qint64 key, int entity, int event, const QStringList& notes,
                    std::optional<qint64> authorizedBy);
    void setLogProcessError(int number, const QString& description);

    QString m_lastError;
    QPointer<db::Connection> m_connection;
    QPointer<gatekeep::UserManager> m_userManager;
};

} // namespace auditrail
