#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace db { class Connection; }
namespace stockrules { class LBInventario; }

namespace salesrules {

// What applying promotions answered. Codigo: the number of promotions
// applied, 0 when a gift's stock movement could not be applied, -99 an
// error.
struct ResultadoPromocion
{
    int Codigo = 0;
    bool Exito = false;
};

// The promotions logic. A promotion (Promocion row) is in force when it is
// active and the sale's date falls within its dates (an empty date leaves
// that side open). It gives, for every Cantidad of its product (IProducto)
// that the sale bought, CantidadRegalo of its gift (IRegalo) free of charge.
//
// Applying the promotions of a paid sale adds, for each promotion in force
// that the sale earns and that was not applied to it yet, one gift line
// (price, discounts and taxes 0, the note "Regalo: " and the promotion's
// description) and a PromocionVenta row naming it, so a sale is never given
// the same promotion twice; gift lines never earn a promotion themselves.
// The gifts then leave stock in one movement ("Salida por promoción"), as
// the sale's own exit does (articles and raw materials; a recipe leaves
// through production): taken, a line gets XSalir 0 and Status 2. A gift
// whose stock is short keeps its line with XSalir still to take out and the
// answer is Codigo 0, unsuccessful (the gift is given, its stock movement is
// not made); the setting "QJCA091" other than 0 lets a gift take stock below
// zero instead. On a workstation that moves no stock the lines get Status 1
// and nothing moves.
//
// Runs after the payment's commit; with a transaction it opens its own (a
// savepoint when nested) once a promotion is earned; a sale that earns none
// is answered by one read. No promotion at all is success.
class LBPromocion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
public:
    explicit LBPromocion(QObject* parent = nullptr);

    // Not owned; without a stock logic the gifts move no stock.
    void SetObjects(db::Connection* dataAccess, stockrules::LBInventario* inventario = nullptr);
    // The settings: "QJCA091" (not 0: a gift may take stock below zero), and
    // whether this workstation moves no stock.
    void SetConfiguracion(int qjca091, bool sinMovimientos);
    bool PermiteExistenciaNegativa() const { return m_sinValidar; }

    ResultadoPromocion AplicarPromociones(qint64 venta, bool conTransaccion);

    // The condition a promotion p is in force on the date of sale v.
    static const QString CondicionVigente;

    QString LastErrDescrip;

private:
    struct Regalo
    {
        qint64 promocion = 0;
        QString descripcion;
        qint64 producto = 0;
        double cantidad = 0;
        qint64 clase = 0;
        qint64 metodo = 0;
        QString unidad;
        qint64 dventa = 0;
    };
    // The gifts the sale earns from promotions not applied to it yet;
    // nothing when the read fails.
    std::optional<QList<Regalo>> regalosGanados(qint64 venta);
    // Writes the gift lines and takes them out of stock. 1 done, 0 a stock
    // shortfall (the lines stay), -99 an error.
    int darRegalos(qint64 venta, QList<Regalo>& regalos);
    ResultadoPromocion fallo(const QString& texto);

    QPointer<db::Connection> m_connection;
    QPointer<stockrules::LBInventario> m_inventario;
    bool m_sinValidar = false;
    bool m_sinMovimientos = false;
};

} // namespace salesrules
