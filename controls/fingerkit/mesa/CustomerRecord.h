#pragma once

#include "framework/ui/MessageService.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

#include "framework/db/Connection.h"
namespace entities { class Cliente; }

namespace fingerkit::mesa {

class AutoCodigo;

// The texts of the customer page, as typed.
struct CustomerEntries
{
    QString telefono;       // address phone
    QString nombre;
    QString direccion;
    QString referencia;     // address notes
    QString colonia;
    QString codPos;
    QString eMail;
    bool facturar = false;
    QString rfc;            // tab 0
    QString curp;
    QString rfc2;           // tab 1
    QString curp2;
    int tab = 0;            // the tab shown when saving
    qint64 ciudad = 0;      // 0: no city chosen
    qint64 tipo = 0;        // 0: no type chosen
    QString codigo;         // "<A>": an automatic code
    QString telAlterno;     // the customer's own phone
    QString notasCliente;
};

// A problem with the page: the message, its icon, the tab to show and the
// object name of the field that gets the focus ("" for none).
struct CustomerProblem
{
    QString text;
    ui::Icon icon = ui::Icon::Information;
    int tab = -1;
    QString field;
};

// The code box asks for an automatic code ("<A>" in any case, blanks around).
bool asksAutomaticCode(const QString& codigo);

// The page's checks, in the page's order; nothing when they pass.
std::optional<CustomerProblem> validateCustomer(const CustomerEntries& e);

// An item of one of the page's lists: its key and its text.
struct ListItem
{
    qint64 key = 0;
    QString text;
};

// The lists of the page ("Nombre(CodigoTel)" for countries and cities).
// Nothing when the query fails.
std::optional<QList<ListItem>> countries(db::Connection* cnn);
std::optional<QList<ListItem>> states(db::Connection* cnn, qint64 country);
std::optional<QList<ListItem>> cities(db::Connection* cnn, qint64 state);
std::optional<QList<ListItem>> customerTypes(db::Connection* cnn);

// What a loaded customer fills the page with.
struct LoadedCustomer
{
    CustomerEntries entries;
    qint64 pais = 0;        // of the address's city's state (0: none)
    qint64 estado = 0;
    qint64 addressKey = 0;
};

// The customer being created or edited on the page, held as the framework's
// customer data object with its address.
//
// Saving writes the address and the customer in one transaction: either
// both rows are stored or neither is. A code typed for a new customer, or
// changed on an existing one, that another customer holds is refused before
// anything is written ("<A>" takes a free automatic code inside the same
// transaction); a code taken by another terminal in the meantime is refused
// the same way by the unique index. A phone number that another customer
// already has is accepted: several people may share one home's phone, and
// the search lists them all for the user to choose from.
class CustomerRecord
{
public:
    CustomerRecord(db::Connection* cnn, AutoCodigo* codes);
    ~CustomerRecord();

    // Loads the customer with this key (level 2: its address and references).
    // False with the problem to show when it cannot.
    bool load(qint64 key, LoadedCustomer* out, CustomerProblem* problem);

    // Validates and saves the page as a new customer (newCustomer) or over the
    // loaded one. `divisa` is the currency a new customer, or one without a
    // currency, gets. False with the problem to show.
    bool save(const CustomerEntries& e, bool newCustomer, qint64 divisa, CustomerProblem* problem);

    entities::Cliente* customer() const { return m_customer.get(); }
    // Lets the customer go: the next save starts from a new one.
    void release();
    qint64 key() const;
    QString code() const;
    QString name() const;

private:
    QPointer<db::Connection> m_cnn;
    QPointer<AutoCodigo> m_codes;
    std::unique_ptr<entities::Cliente> m_customer;
};

} // namespace fingerkit::mesa
