#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace db { class Connection; }

namespace salesrules {

// What applying promotions answered. Codigo: the number of promotions in
// force for the sale, 0 when a promotion's stock movement could not be
// applied, -99 an error.
struct ResultadoPromocion
{
    int Codigo = 0;
    bool Exito = false;
};

// The promotions logic. A promotion (Promocion row) is in force when it is
// active and the sale's date falls within its dates (an empty date leaves
// that side open). A promotion carries no gift of goods of its own, so
// applying one moves no stock: the answer counts the promotions in force and
// succeeds. No promotion at all is success too. Runs after the payment's
// commit; with a transaction it opens its own (a savepoint when nested)
// once a promotion is in force.
class LBPromocion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
public:
    explicit LBPromocion(QObject* parent = nullptr);

    void SetObjects(db::Connection* dataAccess);

    ResultadoPromocion AplicarPromociones(qint64 venta, bool conTransaccion);

    QString LastErrDescrip;

private:
    // The promotions in force for the sale; nothing when the read fails.
    std::optional<int> promocionesVigentes(qint64 venta);

    QPointer<db::Connection> m_connection;
};

} // namespace salesrules
