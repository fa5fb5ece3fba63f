/*
 * Holds one customer while it is edited: fills the form's entries from the database, checks them,
 * and writes customer and address back in one transaction. load keeps the entity it read; save
 * updates that same entity, or makes a new one when none is held. Reads, the duplicate check and
 * the preparation of the code counter come before the transaction, which is run again whole when a
 * conflict undoes it. A failed save is described by a CustomerProblem with its text, icon, tab and
 * field name. Free functions supply the choices for the form's lists.
 */
#include "controls/fingerkit/mesa/CustomerRecord.h"

#include "controls/fingerkit/TaxId.h"

#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/entities/Geography.h"
#include "framework/db/ConflictRetry.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"

namespace fingerkit::mesa {

namespace {

// Shared by the lookup ahead of the transaction and the duplicate-key refusal inside it, so both
// read alike.
const QString kDuplicateCode = QStringLiteral("Ya existe un cliente con el código indicado.");

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Turns a query's rows into key and text pairs. A query that cannot run gives nullopt, while one
// without rows gives an empty list, so callers can tell the two apart.
std::optional<QList<ListItem>> readList(db::Connection* cnn, const QString& sql, const QVariantList& values,
                                        bool withPhoneCode, const QString& textColumn)
{
    std::optional<db::Recordset> rs = AbrirRecordset(cnn, sql, values);
    if (!rs)
        return std::nullopt;
    QList<ListItem> items;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        QString text = ValorCampo(*rs, textColumn).toString();
        // A row named Centro with CodigoTel 55 reads "Centro(55)"; a Null CodigoTel leaves the
        // brackets empty, "Centro()".
        if (withPhoneCode)
            text += QLatin1Char('(') + ValorCampo(*rs, QStringLiteral("CodigoTel")).toString() + QLatin1Char(')');
        items << ListItem{ValorCampo(*rs, QStringLiteral("Sys_PK")).toLongLong(), text};
    }
    return items;
}

// Whether another customer than `self` holds `code`; nothing when the
// question cannot be answered.
std::optional<bool> codeTaken(db::Connection* cnn, const QString& code, qint64 self)
{
    // Leaving out the customer's own key lets him keep his code.
    const auto n = cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Codigo = ? AND Sys_PK <> ?"),
                               {code, self});
    if (!n)
        return std::nullopt;
    return n->toLongLong() > 0;
}

} // namespace

bool asksAutomaticCode(const QString& codigo)
{
    return codigo.trimmed().toLower() == QStringLiteral("<a>");
}

// The checks run in a fixed order and the first that fails is the answer, so one problem is
// reported at a time; nullopt means the entries may be saved. It needs no database, so whether the
// code is already taken is left to save.
std::optional<CustomerProblem> validateCustomer(const CustomerEntries& e)
{
    using ui::Icon;
    if (blank(e.telefono))
        return CustomerProblem{QStringLiteral("Proporcione el número telefónico del cliente."), Icon::Information, 0,
                               QStringLiteral("txtTel1")};
    if (blank(e.nombre))
        return CustomerProblem{QStringLiteral("Proporcione el nombre del cliente."), Icon::Information, 0,
                               QStringLiteral("txtNombre")};
    if (blank(e.direccion))
        return CustomerProblem{QStringLiteral("Proporcione una dirección."), Icon::Information, 0,
                               QStringLiteral("txtDir")};
    if (blank(e.colonia))
        return CustomerProblem{QStringLiteral("Proporcione la colonia."), Icon::Information, 0, QStringLiteral("txtCol")};
    if (blank(e.codigo))
        return CustomerProblem{QStringLiteral("Proporcione el código del cliente."), Icon::None, 1,
                               QStringLiteral("txtCodigo")};
    if (e.facturar && blank(e.rfc))
        return CustomerProblem{QStringLiteral("Proporcione el RFC del cliente."), Icon::Information, 0,
                               QStringLiteral("txtRFC")};
    // An RFC typed is kept only in its form: an invoice for it could not be
    // issued otherwise.
    const QString rfc = (e.tab == 0 ? e.rfc : e.rfc2).trimmed();
    // A blank RFC passes this check; the form is tested only when there is a text.
    if (!rfc.isEmpty() && !fingerkit::isValidRfc(rfc))
        return CustomerProblem{fingerkit::invalidRfcMessage(rfc), Icon::Information, 0, QStringLiteral("txtRFC")};
    if (e.tipo < 1)
        return CustomerProblem{QStringLiteral("Seleccione un tipo de cliente."), Icon::Information, 1,
                               QStringLiteral("cmbTCliente")};
    return std::nullopt;
}

std::optional<QList<ListItem>> countries(db::Connection* cnn)
{
    return readList(cnn, QStringLiteral("SELECT Sys_PK,CodigoTel,Nombre FROM Pais ORDER BY Nombre"), {}, true,
                    QStringLiteral("Nombre"));
}

std::optional<QList<ListItem>> states(db::Connection* cnn, qint64 country)
{
    return readList(cnn, QStringLiteral("SELECT Sys_PK,Nombre FROM EdoProv WHERE IPais=? ORDER BY Nombre"), {country},
                    false, QStringLiteral("Nombre"));
}

std::optional<QList<ListItem>> cities(db::Connection* cnn, qint64 state)
{
    return readList(cnn, QStringLiteral("SELECT Sys_PK, CodigoTel,Nombre FROM Ciudad WHERE Estado=? ORDER BY Nombre"),
                    {state}, true, QStringLiteral("Nombre"));
}

std::optional<QList<ListItem>> customerTypes(db::Connection* cnn)
{
    return readList(cnn, QStringLiteral("SELECT Sys_PK, Descripcion FROM TipoCliente ORDER BY Descripcion"), {}, false,
                    QStringLiteral("Descripcion"));
}

CustomerRecord::CustomerRecord(db::Connection* cnn, AutoCodigo* codes) : m_cnn(cnn), m_codes(codes) {}

CustomerRecord::~CustomerRecord() = default;

// Disposes of the entity before dropping it; afterwards key gives 0, and code and name give empty
// texts until a load or save holds a customer again.
void CustomerRecord::release()
{
    if (m_customer)
        m_customer->Dispose();
    m_customer.reset();
}

qint64 CustomerRecord::key() const
{
    return m_customer ? m_customer->Sys_PK() : 0;
}

// After a save with an automatic code this is the code that was taken, not the "<A>" of the
// entries.
QString CustomerRecord::code() const
{
    return m_customer ? m_customer->text(QStringLiteral("Codigo")) : QString();
}

QString CustomerRecord::name() const
{
    return m_customer ? m_customer->text(QStringLiteral("Nombre")) : QString();
}

// Drops the customer held before, so a failed load leaves none. A key below 1 gives false with the
// problem untouched; a failed read gives false with the problem filled in. On success the entity
// stays here for save to update.
bool CustomerRecord::load(qint64 key, LoadedCustomer* out, CustomerProblem* problem)
{
    m_customer.reset();
    if (key < 1)
        return false;
    auto customer = std::make_unique<entities::Cliente>();
    customer->setADOCnn(m_cnn);
    if (!customer->LoadFromADOConnection(key, {}, m_cnn, 2)) {
        *problem = CustomerProblem{QStringLiteral("Error al cargar cliente (") + customer->lastErrDescrip
                                       + QLatin1Char(')'),
                                   ui::Icon::Warning, -1, {}};
        return false;
    }
    m_customer = std::move(customer);
    entities::Cliente& c = *m_customer;
    CustomerEntries& e = out->entries;
    e = CustomerEntries{};
    const qint64 addressKey = c.referenceKey(QStringLiteral("Domicilio1"));
    // The address object is asked for only when the customer refers to one; otherwise the address
    // entries keep their defaults.
    if (entities::Domicilio* address = addressKey > 0 ? c.Domicilio1() : nullptr) {
        e.telefono = address->text(QStringLiteral("Telefonos"));
        e.direccion = address->text(QStringLiteral("Direccion"));
        e.referencia = address->text(QStringLiteral("Notas"));
        e.codPos = address->text(QStringLiteral("CodPos"));
        e.colonia = address->text(QStringLiteral("Colonia"));
    }
    e.nombre = c.text(QStringLiteral("Nombre"));
    e.eMail = c.text(QStringLiteral("eMail"));
    // Both copies of RFC and CURP start from the stored value, so an untouched form saves it again
    // whichever tab is current.
    e.rfc = e.rfc2 = c.text(QStringLiteral("RFC"));
    e.curp = e.curp2 = c.text(QStringLiteral("CURP"));
    e.codigo = c.text(QStringLiteral("Codigo"));
    e.tipo = c.referenceKey(QStringLiteral("Tipo"));
    e.telAlterno = c.text(QStringLiteral("Telefonos"));
    e.notasCliente = c.text(QStringLiteral("Notas"));
    out->addressKey = addressKey;
    out->pais = out->estado = 0;
    if (addressKey > 0) {
        // The inner join gives no row for an address without a city. The left join keeps a city
        // whose state is missing: city 7 then comes back as 7, with state and country 0. A query
        // that fails does not fail the load; the place just stays unset.
        std::optional<db::Recordset> place = AbrirRecordset(
            m_cnn,
            QStringLiteral("SELECT Ciudad.Sys_PK AS Ciudad, EdoProv.Sys_PK AS Estado, EdoProv.IPais AS Pais "
                           "FROM Domicilio JOIN Ciudad ON Domicilio.ICiudad = Ciudad.Sys_PK "
                           "LEFT JOIN EdoProv ON Ciudad.Estado = EdoProv.Sys_PK WHERE Domicilio.Sys_PK = ?"),
            {addressKey});
        if (place && place->hasRow()) {
            e.ciudad = ValorCampo(*place, QStringLiteral("Ciudad")).toLongLong();
            out->estado = ValorCampo(*place, QStringLiteral("Estado")).toLongLong();
            out->pais = ValorCampo(*place, QStringLiteral("Pais")).toLongLong();
        }
    }
    return true;
}

// Validates, reads what the save depends on, prepares the counter if a code is to be taken, then
// writes address and customer in a transaction that can be repeated. True means both rows are
// committed; false comes with the problem filled in.
bool CustomerRecord::save(const CustomerEntries& e, bool newCustomer, qint64 divisa, CustomerProblem* problem)
{
    // Gives false after filling in the problem, so each refusal is a single return statement.
    const auto fail = [&](const QString& text, ui::Icon icon = ui::Icon::Warning, int tab = -1,
                          const QString& field = {}) {
        *problem = CustomerProblem{text, icon, tab, field};
        return false;
    };
    if (std::optional<CustomerProblem> p = validateCustomer(e)) {
        *problem = *p;
        return false;
    }
    if (!m_cnn)
        return fail(QStringLiteral("Error al guardar cliente. No hay conexión."));
    // A new customer has no entity until his first save. It stays in m_customer after a refusal,
    // and the next attempt works on the same one.
    if (!m_customer) {
        m_customer = std::make_unique<entities::Cliente>();
        m_customer->setADOCnn(m_cnn);
    }
    entities::Cliente& c = *m_customer;
    if (c.Sys_PK() < 1)
        c.AddNew();
    c.setADOCnn(m_cnn);

    // Everything is read and checked before the transaction opens.
    entities::TipoCliente* tipo = c.Tipo();
    // The type is loaded into the customer's own Tipo object; its Codigo later serves as the
    // prefix of an automatic code.
    if (!tipo || !tipo->LoadFromADOConnection(e.tipo, {}, m_cnn, 1))
        return fail(QStringLiteral("Error al cargar tipo de cliente (") + (tipo ? tipo->lastErrDescrip : QString())
                    + QLatin1Char(')'));
    const qint64 currentDivisa = c.referenceKey(QStringLiteral("IDivisa"));
    qint64 newDivisa = currentDivisa;
    // An existing customer with a currency keeps it: with 3 stored, an edit leaves 3 whatever
    // divisa holds. Only a new customer, or one without a currency, takes divisa, and then it must
    // load.
    if (currentDivisa < 1 || newCustomer) {
        entities::Divisa check;
        if (!check.LoadFromADOConnection(divisa, {}, m_cnn, 1))
            return fail(QStringLiteral("Error al cargar divisa (") + check.lastErrDescrip + QLatin1Char(')'));
        newDivisa = divisa;
    }
    const bool automatic = asksAutomaticCode(e.codigo);
    const QString typedCode = e.codigo.trimmed();
    // An existing customer whose code is unchanged needs no lookup. This check gives an early
    // answer only; another terminal can still store the code before the write below, where the
    // duplicate-key error catches it.
    if (!automatic && (newCustomer || typedCode != c.text(QStringLiteral("Codigo")))) {
        const std::optional<bool> taken = codeTaken(m_cnn, typedCode, c.Sys_PK());
        if (!taken)
            return fail(QStringLiteral("Error al guardar cliente. ") + m_cnn->lastErrorText());
        if (*taken)
            return fail(kDuplicateCode, ui::Icon::Information, 1, QStringLiteral("txtCodigo"));
    }

    const QString codePrefix = tipo->text(QStringLiteral("Codigo"));
    if (automatic) {
        if (!m_codes)
            return fail(QStringLiteral("Error al guardar cliente. No se pudo obtener un código automático."));
        // The counter has to be taken on the connection that holds the transaction, or a rollback
        // would not return the number.
        m_codes->setConnection(m_cnn);
        // Must use the same entity, prefix and default length as NewCode below, so that both
        // arrive at the same counter row.
        if (!m_codes->Prepare(QStringLiteral("Cliente"), codePrefix))
            return fail(QStringLiteral("Error al guardar cliente. ") + m_codes->lastError);
    }

    // Terminals saving customers at once on other nodes of a cluster take
    // the same code counter: a save their commits undid is made again whole.
    const bool newRow = c.Sys_PK() < 1;
    // The block may run more than once, so it clears the problem and rebuilds its state at the
    // start of each try. newRow is fixed before the first one, because a successful Update can
    // give the customer a key that a rollback then makes void.
    return db::conflictretry::retried(*m_cnn, [&]() -> bool {
        *problem = CustomerProblem{};
        // A try undone after its row was written leaves a new customer
        // believing it was stored: it is made new again (here, so that the
        // refusal stays the connection's last answer until it is weighed).
        if (newRow && c.Sys_PK() >= 1)
            c.AddNew();
        // Without an address object on the customer, one is made that lives for this try; the
        // customer is tied to it by key once it is stored.
        entities::Domicilio* address = c.Domicilio1();
        std::unique_ptr<entities::Domicilio> ownAddress;
        if (!address) {
            ownAddress = std::make_unique<entities::Domicilio>();
            address = ownAddress.get();
        }
        // Noted before Update, after which the key no longer shows whether the address was new.
        const bool newAddress = address->Sys_PK() < 1;

        db::Transaction tx(*m_cnn);
        // Nothing has been written yet, so this refusal needs no undo.
        if (!tx.ok())
            return fail(QStringLiteral("Error al guardar cliente. ") + m_cnn->lastErrorText());

        // A failure below rolls both rows back; objects that believe they were
        // stored are turned back into new ones, so that the next attempt inserts
        // them again.
        const auto undo = [&](const QString& text, ui::Icon icon = ui::Icon::Warning, int tab = -1,
                              const QString& field = {}) {
            // Callers build their text from the last error before entering here, so the rollback
            // cannot replace it. An address that already existed is not made new, as its row is
            // still there.
            tx.rollback();
            if (newAddress)
                address->AddNew();
            return fail(text, icon, tab, field);
        };

        QString code = typedCode;
        if (automatic) {
            // Taken inside the transaction, since NewCode refuses otherwise. With prefix GEN and a
            // fresh counter at 1, the update makes it 2, the number is 2 - 1 = 1 and the code is
            // "GEN00001". A repeated try takes its code anew.
            code = m_codes->NewCode(QStringLiteral("Cliente"), codePrefix);
            if (code.isEmpty())
                return undo(QStringLiteral("Error al guardar cliente. ") + m_codes->lastError);
        }

        if (newAddress)
            address->AddNew();
        address->setADOCnn(m_cnn);
        address->set(QStringLiteral("Telefonos"), e.telefono.trimmed());
        address->set(QStringLiteral("Direccion"), e.direccion.trimmed());
        address->set(QStringLiteral("Notas"), e.referencia.trimmed());
        address->set(QStringLiteral("CodPos"), e.codPos.trimmed());
        address->set(QStringLiteral("Colonia"), e.colonia.trimmed());
        // Without a chosen city, or with one that cannot be loaded, the address's ICiudad is left
        // as it was and the save goes on.
        if (e.ciudad > 0) {
            clientbase::Ciudad city;
            if (city.LoadFromADOConnection(e.ciudad, {}, m_cnn, 1))
                address->setReferenceKey(QStringLiteral("ICiudad"), e.ciudad);
        }

        c.set(QStringLiteral("Estatus"), 1);
        c.set(QStringLiteral("Nombre"), e.nombre);
        c.setReferenceKey(QStringLiteral("Tipo"), e.tipo);
        c.setReferenceKey(QStringLiteral("IDivisa"), newDivisa);
        c.set(QStringLiteral("Codigo"), code);
        c.set(QStringLiteral("eMail"), e.eMail.trimmed());
        // The tab picks the copy as in validateCustomer, so the RFC stored is the one whose form
        // was checked.
        c.set(QStringLiteral("RFC"), (e.tab == 0 ? e.rfc : e.rfc2).trimmed());
        c.set(QStringLiteral("CURP"), (e.tab == 0 ? e.curp : e.curp2).trimmed());
        c.set(QStringLiteral("Telefonos"), e.telAlterno.trimmed());
        c.set(QStringLiteral("Notas"), e.notasCliente.trimmed());

        // The address goes first because the customer's row refers to it by the key that exists
        // only once it is stored.
        if (!address->Update())
            return undo(QStringLiteral("Error al guardar domicilio (") + address->lastErrDescrip + QLatin1Char(')'));
        c.setReferenceKey(QStringLiteral("Domicilio1"), address->Sys_PK());
        if (!c.Update()) {
            // The error kind is read before undo, while the refused write is still the
            // connection's last answer. The person sees the same message as from the early check.
            if (m_cnn->lastErrorKind() == db::ErrorKind::DuplicateKey)
                return undo(kDuplicateCode, ui::Icon::Information, 1, QStringLiteral("txtCodigo"));
            return undo(QStringLiteral("Error al guardar cliente. ") + c.lastErrDescrip);
        }
        // A refused commit counts as a failed save and takes the same way back as a refused write.
        if (!tx.commit())
            return undo(QStringLiteral("Error al guardar cliente. ") + m_cnn->lastErrorText());
        return true;
    });
}

} // namespace fingerkit::mesa
