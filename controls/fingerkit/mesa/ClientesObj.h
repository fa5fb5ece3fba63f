#pragma once

#include "framework/db/Connection.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace entities { class Cliente; }

namespace fingerkit::mesa {

class AutoCodigo;

// The customer logic other libraries call to add or edit one customer: each
// operation opens the customer editor (dlgCliente) modally, through the
// dialog runner, and answers the saved customer, or nothing when the person
// cancelled. Saving is the customer page's own (CustomerRecord): duplicate
// codes refused except "<A>", which takes an automatic code, and the
// customer with his address in one transaction.
class ClientesObj : public QObject
{
    Q_OBJECT
public:
    explicit ClientesObj(QObject* parent = nullptr);
    ~ClientesObj() override;

    // The data-access object (the connection), the catalogue object (kept
    // for callers that hand one; the editor needs none) and the automatic
    // codes.
    Q_INVOKABLE void SetUp(db::Connection* datos, QObject* catalogo, fingerkit::mesa::AutoCodigo* autocodigo);
    // The editor's owner window.
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    // A new customer in that currency; the other arguments are the ones the
    // invoicing library passes (price level -10000 keeps the type's, -1 no
    // customer type forced, "<A>" the code to propose, no credit, no
    // discount). Nothing when cancelled or nothing was saved.
    std::unique_ptr<entities::Cliente> AddCustomer(qint64 divisa, int precio, int tipo, const QString& codigo,
                                                   int credito, int descuento);
    // The customer of that key, edited; nothing when cancelled or it cannot
    // be loaded.
    std::unique_ptr<entities::Cliente> EditCustomer(qint64 key);

private:
    std::unique_ptr<entities::Cliente> run(qint64 key, qint64 divisa, const QString& codigo);

    QPointer<db::Connection> m_cnn;
    QPointer<QObject> m_catalogo;
    QPointer<AutoCodigo> m_codes;
    QPointer<QWidget> m_parent;
};

} // namespace fingerkit::mesa
