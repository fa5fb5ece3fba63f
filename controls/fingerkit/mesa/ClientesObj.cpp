/*
 * Runs the customer editor as a modal dialog and passes the customer it saved to the caller, who
 * then owns it. Adding and editing share one path, told apart by the key: 0 means a new customer.
 * SetUp has to come first, because without a connection the answer is nothing.
 */
#include "controls/fingerkit/mesa/ClientesObj.h"

#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "controls/fingerkit/mesa/dlgCliente.h"
#include "framework/entities/Entities.h"
#include "framework/ui/DialogRunner.h"

#include <QApplication>

namespace fingerkit::mesa {

ClientesObj::ClientesObj(QObject* parent) : QObject(parent) {}

ClientesObj::~ClientesObj() = default;

void ClientesObj::SetUp(db::Connection* datos, QObject* catalogo, AutoCodigo* autocodigo)
{
    m_cnn = datos;
    m_catalogo = catalogo;
    m_codes = autocodigo;
}

std::unique_ptr<entities::Cliente> ClientesObj::AddCustomer(qint64 divisa, int, int, const QString& codigo, int, int)
{
    // The price, type, credit and discount arguments go no further than here.
    return run(0, divisa, codigo);
}

std::unique_ptr<entities::Cliente> ClientesObj::EditCustomer(qint64 key)
{
    if (key < 1)
        return nullptr;
    return run(key, 0, QString());
}

std::unique_ptr<entities::Cliente> ClientesObj::run(qint64 key, qint64 divisa, const QString& codigo)
{
    if (!m_cnn)
        return nullptr;
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    dlgCliente editor(m_cnn, m_codes, key, divisa, codigo, parent);
    if (!editor.loaded())
        return nullptr;
    if (ui::runDialog(editor) != QDialog::Accepted)
        return nullptr;
    return editor.takeCustomer();
}

} // namespace fingerkit::mesa
