#pragma once

#include "setup/mysqlsetup/ServerSetup.h"

#include <QDialog>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace widgets { class TouchButton; }

namespace mysqlsetup {

// The MariaDB set-up's only window: the server, port, database, account and
// password, the password of the suite's administrator (asked twice) for a
// new database, and whether the sample restaurant goes into a new one.
// "&Aceptar" sets the database up (ServerSetup) and closes once it is
// ready; a failure is told and the window stays for another try.
class dlgMysqlsetup : public QDialog
{
    Q_OBJECT
public:
    // The wizard's argument ("" when started by hand).
    explicit dlgMysqlsetup(const QString& argument, QWidget* parent = nullptr);
    ~dlgMysqlsetup() override;

    // The repository handed over, "" without one.
    const QString& repository() const { return m_repository; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void accepted();
    QLineEdit* field(const QString& caption, const char* name, const QString& text, bool secret = false);

    QString m_repository;
    QLabel* lblRepositorio = nullptr;
    QLineEdit* txtServidor = nullptr;
    QLineEdit* txtPuerto = nullptr;
    QLineEdit* txtBaseDatos = nullptr;
    QLineEdit* txtUsuario = nullptr;
    QLineEdit* txtClave = nullptr;
    QLineEdit* txtClaveAdmin = nullptr;
    QLineEdit* txtConfirmar = nullptr;
    QCheckBox* chkEjemplo = nullptr;
    widgets::TouchButton* cmdAceptar = nullptr;
    widgets::TouchButton* cmdCancelar = nullptr;
    QFormLayout* m_form = nullptr;
};

// The program's entry: the window for the program's arguments (the first
// is the wizard's), shown; it deletes itself when closed.
dlgMysqlsetup* start(const QStringList& arguments);

} // namespace mysqlsetup
