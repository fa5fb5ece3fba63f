#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace db { class Connection; }
namespace gatekeep { class UserManager; }
namespace entities { class DVenta; }

namespace rulecore {

// The restaurant business rules as the point-of-sale programs use them: one
// instance per program, given its connection and user manager by
// SetObjects, its workstation settings by the public members at log-in.
//
// Error convention, kept by every operation:
// - it starts by clearing LastErrCode and LastErrDescrip;
// - a failure the rules find themselves gives LastErrCode -99 and a message;
// - a failure of the database gives the engine's number and text;
// - the members keep their values until the next operation clears them.
//
// The sale lock: a sale's Sys_Info names the workstation that holds it
// (trimmed, lower case, at most 32 characters). Taking and releasing it are
// one conditional UPDATE each; the number of rows it matched tells whether
// this workstation won, so two workstations racing for a free sale never
// both get it. Only open sales (StatusAdministrativo 1, 2, 4 or 5) can be
// locked; any other sale counts as not found.
class cActions : public QObject
{
    Q_OBJECT
public:
    enum enumModoProduccion { cEnDemanda = 0, cCompleto = 1 };
    Q_ENUM(enumModoProduccion)
    enum enOrigen { cOrden = 0, cDOrden = 1, cDAcional = 2, cDAdic2 = 3, cNinguno = 99 };
    Q_ENUM(enOrigen)

    // What SaleLockedBy answers for a sale that is not open or not there.
    static const QString NoSale;
    static constexpr int RuleError = -99;
    static constexpr int HolderSize = 32;

    explicit cActions(QObject* parent = nullptr);

    // The connection and user manager are not owned. `holder` names this
    // workstation as lock holder; empty, the machine's host name is used.
    void SetObjects(db::Connection* connection, gatekeep::UserManager* users = nullptr,
                    const QString& holder = QString());
    void SetDecimalesEnCantidades(int decimals = 0) { m_decimalesEnCantidades = decimals; }
    int DecimalesEnCantidades() const { return m_decimalesEnCantidades; }

    db::Connection* Dataobjects() const;
    gatekeep::UserManager* lUM() const;
    // This workstation's lock-holder identifier.
    const QString& holder() const { return m_holder; }

    // "" for an open, free sale; "@" when no open sale has that key or the
    // query failed; else the holder.
    QString SaleLockedBy(qint64 pk);
    // True when this workstation holds the sale's lock afterwards.
    bool LockSale(qint64 pk);
    // True when the sale is free afterwards. A lock held by another
    // workstation is never released here.
    bool UnLockSale(qint64 pk);

    // The lock with the messages the account operations show.
    bool BloquearVentaConMensaje(qint64 pk);
    bool DesbloquearVentaConMensaje(qint64 pk);

    // Fills the line's Factor and Unidad from the product (unless told to
    // keep them, or the product has none) and its four taxes from the
    // product's tax rates (SaleTaxes.h; the border-zone rates when
    // ImpuestoFrontera). Leaves the error members as they are on success; a
    // product that is not there or a tax that is no rate fails with
    // "Error al calcular impuestos (...)" and the line partly filled.
    bool AsignarUnidadFactorImpuestosADVenta(entities::DVenta* dv, qint64 pkproducto, bool OmitirFactor = false,
                                             bool OmitirUnidad = false);

    qint64 LastErrCode = 0;
    QString LastErrDescrip;
    int DecPreMontos = 0;
    bool VenderSinExistencias = false;
    bool ImpuestoFrontera = false;
    qint64 Categoria_ProcesoProduccion = 0;
    int MetodoPorcentajes = 0;

signals:
    // Once per production order created, after the whole batch is committed.
    void AlCrearOrden(qint64 Sys_PK);

private:
    void LimpiarError();
    void setRuleError(const QString& text);
    // Records the connection's error (or a missing connection); false.
    bool databaseFailed();
    bool runLockStatement(const QString& sql, const QVariantList& values);

    QPointer<db::Connection> m_connection;
    QPointer<gatekeep::UserManager> m_users;
    QString m_holder;
    int m_decimalesEnCantidades = 0;
};

} // namespace rulecore
