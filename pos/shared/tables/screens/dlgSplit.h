#pragma once

#include "pos/shared/tables/screens/AccountDialogs.h"
#include "pos/shared/tables/AccountSplit.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace widgets { class CaptionBand; class TouchButton; }

namespace pos {

// "Dividir mesa": divides the table-service screen's selected account into
// several and distributes its lines among them (AccountSplit does the
// work). The screen locks the sale, hides itself, calls NumeroCuentas and
// shows the dialog without waiting; the dialog releases the lock when it
// closes, and only its own buttons close it.
class dlgSplit : public QDialog
{
    Q_OBJECT
public:
    explicit dlgSplit(AccountDialogContext context, QWidget* parent = nullptr);
    ~dlgSplit() override;

    // The screen's way in: requires the right to divide an account, refuses
    // an account that is not open, locks the sale for this terminal (a sale
    // another terminal holds is refused with the lock's message), hides the
    // screen, prepares the first step and shows the dialog without waiting.
    bool Dividir(qint64 saleKey);
    bool NumeroCuentas(qint64& saleKey, bool unused, bool onlyShow);
    bool CargarOrdenes();

    AccountSplit& split() { return *m_split; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MostrarNumeroCuentas(bool show);
    bool ValidarNumeroCuentas(int* count);
    bool CrearCuentas(int count, bool undoJoin);
    void aceptarNumero();
    void mover(int mode, bool toTarget);
    void cuentaElegida(int index);
    void aplicar();
    void abandonar();
    void CerrarDialogo(bool refresh);
    void AjustarColumnas();
    void showFailure();
    void fillList(QTreeWidget* list, const QList<cCuenta>& rows, int selected);
    void fillHidden();
    void refreshLists(int fromSelected, int toSelected);

    AccountDialogContext m_context;
    std::unique_ptr<AccountSplit> m_split;
    FocusSwitchGuard m_focus;
    bool mBloquearCierre = true;
    bool m_unloaded = true;

    QLabel* m_bk;
    QFrame* m_eR;
    QLineEdit* m_txtCantidad;
    widgets::CaptionBand* m_lbl1;
    widgets::CaptionBand* m_lbl3;
    widgets::CaptionBand* m_lbl2;
    QLabel* m_lblMesaOrigen;
    QComboBox* m_cmbCuentas;
    QTreeWidget* m_lvwfrom;
    QTreeWidget* m_lvwTo;
    QList<widgets::TouchButton*> m_btn;
    QPlainTextEdit* m_txtNotas;
    widgets::TouchButton* m_btnOK;
    widgets::TouchButton* m_btnCancelar;
    QListWidget* m_lstDel;
    QListWidget* m_lstArticuloDel;
};

} // namespace pos
