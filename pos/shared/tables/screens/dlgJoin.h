#pragma once

#include "pos/shared/tables/screens/AccountDialogs.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace pos {

// "Unir mesa": joins the account chosen as origin into the one chosen as
// destination, which takes the name origin + "+" + destination. The
// business rules do the work (UnirMesas, which locks both sales and runs
// in one transaction); the dialog re-reads both accounts' status right
// before. However it closes, the table-service screen comes back maximised
// with its join button up, refreshed and on the joined account after a join.
class dlgJoin : public QDialog
{
    Q_OBJECT
public:
    explicit dlgJoin(AccountDialogContext context, QWidget* parent = nullptr);
    ~dlgJoin() override;

    // The screen's way in: with the right to join accounts, loads the open
    // accounts, selects the two names (either may be empty), hides the
    // screen and shows the dialog without waiting. False when the right is
    // refused or the list cannot be read.
    bool Unir(const QString& origin, const QString& destination);
    bool CargarCuentasAbiertas();
    void Seleccionar(const QString& origin, const QString& destination);

    QListWidget* lstFrom() const { return m_from; }
    QListWidget* lstTo() const { return m_to; }
    bool joined() const { return m_joined; }
    const QString& joinedName() const { return m_joinedName; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ValidarSeleccion();
    void Aceptar();
    void Cancelar();

    AccountDialogContext m_context;
    FocusSwitchGuard m_focus;
    bool m_loaded = false;
    bool m_joined = false;
    QString m_joinedName;
    QLabel* m_bk;
    QWidget* m_eR;
    QLabel* m_label1;
    QLabel* m_label2;
    QListWidget* m_from;
    QListWidget* m_to;
};

} // namespace pos
