/*
 * Runs one invoicing session: SetObjects stores the connection, the catalogue and the shared keys,
 * then Facturar lets the user pick a ticket and hands it to the invoice dialog. The keys and the
 * minimum amount live in libraryValues() and are shared by all instances, while the objects are
 * held per instance. SetObjects has to come before Facturar, which passes on the connection it
 * stored.
 */
#include "libs/billmaker/Facturacion.h"

#include "framework/core/ObjectFactory.h"
#include "framework/db/Connection.h"
#include "framework/ui/DialogRunner.h"
#include "libs/billmaker/Billmaker.h"
#include "libs/billmaker/dlgFac.h"
#include "libs/billmaker/dlgSelTkt.h"

#include <QApplication>
#include <QWidget>

namespace billmaker {

Facturacion::Facturacion(QObject* parent) : QObject(parent)
{
    libraryValues().montoMinimoEnDinero = 0.01;
}

void Facturacion::SetObjects(QObject* vYBO, QObject* vCat, qint64 DivisaPred, qint64 vICaja, qint64 vICorte,
                             qint64 vICConsumo, qint64 vIAgente)
{
    m_datos = vYBO;
    // Null when the object is not a db::Connection; the dialogs are then given a null connection.
    m_cnn = qobject_cast<db::Connection*>(vYBO);
    m_catalogo = vCat;
    LibraryValues& values = libraryValues();
    values.divisaPred = DivisaPred;
    values.caja = vICaja;
    values.corte = vICorte;
    values.cConsumo = vICConsumo;
    values.agente = vIAgente;
}

void Facturacion::setMontoMinimoEnDinero(double value)
{
    libraryValues().montoMinimoEnDinero = value;
}

double Facturacion::montoMinimoEnDinero() const
{
    return libraryValues().montoMinimoEnDinero;
}

QWidget* Facturacion::owner() const
{
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

qint64 Facturacion::BuscarTicket()
{
    dlgSelTkt search(owner());
    search.Conexion = m_cnn;
    ui::runDialog(search);
    return search.SysPKTicket;
}

QString Facturacion::Facturar()
{
    const qint64 ticket = BuscarTicket();
    if (ticket < 1)
        return QString();
    dlgFac invoice(owner());
    invoice.FacturasGeneradas.clear();
    invoice.DatosObj = m_cnn;
    invoice.CatalogoObj = m_catalogo;
    invoice.SysPKTicket = ticket;
    // Cargar() comes after the connection, catalogue and ticket key are set and before the dialog
    // is shown.
    invoice.Cargar();
    ui::runDialog(invoice);
    QString result = invoice.FacturasGeneradas;
    invoice.FacturasGeneradas.clear();
    return result;
}

bool registerClasses(core::ObjectFactory& factory)
{
    const QString name = QStringLiteral("Billmaker.Facturacion");
    // A refused registration still counts as success when the name is known, so calling this twice
    // answers true both times.
    return factory.registerFactory(name, [] { return new Facturacion; }) || factory.contains(name);
}

} // namespace billmaker
