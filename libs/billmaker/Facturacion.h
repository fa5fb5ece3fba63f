#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace core { class ObjectFactory; }
namespace db { class Connection; }

namespace billmaker {

// The invoicing service "Billmaker.Facturacion": made afresh for each use,
// given the program's objects with SetObjects, then Facturar runs the
// ticket search and the invoice dialog and answers the keys of the invoices
// made, joined with "|" ("" when nothing was invoiced). Every new instance
// puts MontoMinimoEnDinero back at 0.01. No member throws: a failure is ""
// or 0.
class Facturacion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double MontoMinimoEnDinero READ montoMinimoEnDinero WRITE setMontoMinimoEnDinero)
public:
    Q_INVOKABLE explicit Facturacion(QObject* parent = nullptr);

    // The data-access object (the program's connection), the catalogue
    // object, and the library-wide keys.
    Q_INVOKABLE void SetObjects(QObject* vYBO, QObject* vCat, qint64 DivisaPred, qint64 vICaja, qint64 vICorte,
                                qint64 vICConsumo, qint64 vIAgente);
    Q_INVOKABLE QString Facturar();
    Q_INVOKABLE qint64 BuscarTicket();
    void setMontoMinimoEnDinero(double value);
    double montoMinimoEnDinero() const;

    // The dialogs' owner window (the active window when none).
    void setParentWidget(QWidget* parent) { m_parent = parent; }

private:
    QWidget* owner() const;

    QPointer<QObject> m_datos;
    QPointer<db::Connection> m_cnn;
    QPointer<QObject> m_catalogo;
    QPointer<QWidget> m_parent;
};

// Registers "Billmaker.Facturacion"; true when it is known afterwards.
bool registerClasses(core::ObjectFactory& factory);

} // namespace billmaker
