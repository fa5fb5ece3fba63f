#pragma once

#include "backoffice/menuworks/WaiterRecord.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace menuworks {

// What both log-in dialogs of a waiter share: the waiter's key and name,
// his credential row, the "Mesero:" label, "&Aceptar" and "&Cancelar".
// OkButton is True after a successful store, False after Cancel; a failed
// store tells why and keeps the dialog open.
class WaiterLoginDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool OkButton READ OkButton)
public:
    bool OkButton() const { return m_ok; }

    // Keeps the connection, the waiter's key and name, and loads his row.
    Q_INVOKABLE void CargarDatos(db::Connection* ADOCnn, qint64 Sys_PK, const QString& Nombre);

protected:
    explicit WaiterLoginDialog(QWidget* parent);
    // The rows of the dialog's own controls go into this layout's form.
    QWidget* fields() const { return m_fields; }
    virtual void showStored(const waiter::Credentials&) {}
    virtual waiter::CredentialOutcome store(db::Connection& cnn, qint64 waiter, waiter::Credentials& current) = 0;

private:
    void accept() override;
    void reject() override;

    QPointer<db::Connection> m_cnn;
    qint64 m_waiter = 0;
    waiter::Credentials m_current;
    bool m_ok = false;
    QLabel* m_name;
    QWidget* m_fields;
};

// "Cambiar contraseña": the waiter's password for the terminals that ask
// for one. "Anterior" is enabled only when a password is stored.
class dlgPWDAgente : public WaiterLoginDialog
{
    Q_OBJECT
public:
    explicit dlgPWDAgente(QWidget* parent = nullptr);

protected:
    void showStored(const waiter::Credentials& current) override;
    waiter::CredentialOutcome store(db::Connection& cnn, qint64 waiter, waiter::Credentials& current) override;

private:
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
};

// "Configurar cadena predefinida": the text a waiter identifies himself
// with. The box opens empty: the stored text is never shown.
class dlgCadenaAgente : public WaiterLoginDialog
{
    Q_OBJECT
public:
    explicit dlgCadenaAgente(QWidget* parent = nullptr);

protected:
    waiter::CredentialOutcome store(db::Connection& cnn, qint64 waiter, waiter::Credentials& current) override;

private:
    QLineEdit* m_text;
};

} // namespace menuworks
