#pragma once

#include "pos/shared/tables/screens/AccountDialogs.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace widgets { class TouchButton; }

namespace pos {

// "Seleccionar cuenta de mesa dividida": the sub-accounts of one table, as
// the table-service screen listed them in `lst`. Aceptar hands the chosen
// name to the screen (SeleccionarExt); "Agregar sub-cuenta" opens one more
// sub-account of the table with the first free suffix (AccountNames), the
// waiter of the table's newest open account (or the identified waiter of
// the waiter terminal), one person and the note "Subcuenta".
class dlgSelCuenta : public QDialog
{
    Q_OBJECT
public:
    explicit dlgSelCuenta(AccountDialogContext context, QWidget* parent = nullptr);
    ~dlgSelCuenta() override;

    // The screen's way in when a marked table is touched: lists every
    // account of `accounts` (the screen's list, in its order) named
    // table + "@…" and, when there is one, runs the dialog. False when the
    // table has no sub-account.
    bool Ofrecer(const QStringList& accounts, const QString& table);

    QListWidget* lst() const { return m_list; }
    void MostrarTotalCuentas();

    void Aceptar();
    void AgregarSubcuenta();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint64 ObtenerMeseroCuenta();
    qint64 CrearSubcuenta(const QString& name, qint64 waiter);

    AccountDialogContext m_context;
    QListWidget* m_list;
    QLabel* m_count;
    widgets::TouchButton* m_more;
};

} // namespace pos
