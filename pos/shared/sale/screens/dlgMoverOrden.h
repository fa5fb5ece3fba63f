#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace db { class Connection; }

namespace pos {

// The modal choice of the open account that ordered items move to. The
// caller sets MiPKVenta (the account they come from, never listed) and the
// title, shows it, reads OKButton, mPkVenta and mIdMesa, and destroys it.
// It changes nothing in the database.
class dlgMoverOrden : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool OKButton MEMBER OKButton)
    Q_PROPERTY(QString mIdMesa MEMBER mIdMesa)
    Q_PROPERTY(qint64 mPkVenta MEMBER mPkVenta)
    Q_PROPERTY(qint64 MiPKVenta MEMBER MiPKVenta)
public:
    explicit dlgMoverOrden(db::Connection* connection, QWidget* parent = nullptr);

    bool OKButton = false;
    QString mIdMesa;
    qint64 mPkVenta = 0;
    qint64 MiPKVenta = 0;

    Q_INVOKABLE void SetTitle(const QString& text);
    // Fills the list with the open accounts but MiPKVenta, by table name;
    // run once when the dialog is first shown, or by the caller before.
    Q_INVOKABLE void CargarMesas();

    QListWidget* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void aceptar();
    void moverSeleccion(int index);

    QPointer<db::Connection> m_connection;
    QLabel* m_title;
    QListWidget* m_list;
    bool m_loaded = false;
};

} // namespace pos
