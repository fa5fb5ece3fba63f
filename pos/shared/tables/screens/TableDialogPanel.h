#pragma once

#include "pos/shared/tables/DiscountTip.h"

#include <QFrame>
#include <QVariant>

#include <functional>

class QEvent;
class QLabel;
class QLineEdit;

namespace widgets { class CaptionBand; }

namespace pos {

class cAppLogic;

// What the dialog panel asks of the screen it stands on.
struct TableDialogScreen
{
    cAppLogic* logic = nullptr;   // sale logic: settings, locks, discounts
    QObject* users = nullptr;     // user manager (CheckItem)
    std::function<void(QWidget*)> keyboardTarget;
    // The key of the selected open account, 0 after telling why not.
    std::function<qint64()> cuentaSeleccionada;
    // A column of the selected account by its code.
    std::function<QVariant(qint64 code)> campoCuenta;
    // Everything read again; the panel shown (and the screen's close
    // refused); the panel closed.
    std::function<void()> actualizarTodo;
    std::function<void()> mostrarPanel;
    std::function<void()> cerrarPanel;
    // True when the sale must not be changed (the check tells the user).
    std::function<bool(qint64 saleKey)> facturaImpideCambios;
    // The tip of the selected account, handed by a tip button.
    std::function<void(Currency amount)> agregarPropina;
};

// The table screen's dialog panel "picDialog", over the whole screen: the
// global-discount frame "eRDesc" and the tip frame "eRP", one shown at a
// time on a caption band. Each frame locks the selected account while it is
// up; its state and arithmetic are tableservice::DescuentoPropina's.
class TableDialogPanel : public QFrame
{
    Q_OBJECT
public:
    TableDialogPanel(TableDialogScreen screen, QWidget* parent);

    // The discount frame for the selected account, which stays locked by
    // this workstation while the frame is up (removing an earlier global
    // discount first, when the user agrees). The account panel's subtotal
    // and taxes as it shows them.
    void AbrirDescuento(const QString& subtotal, const QString& taxes);
    // The tip frame for the selected account, locked the same way, with the
    // tip the account panel shows.
    void AbrirPropina(const QString& tip);
    // The panel went away: the frame's account is forgotten.
    void Cerrado() { m_reglas.soltarVenta(); }
    // The caption band follows the panel's size.
    void AjustarBanda();
    // The key and focus handling of the four amount boxes (true: the key
    // was refused).
    bool FiltrarCaja(QObject* watched, QEvent* event);

private:
    void buildTipControls();
    void buildDiscountControls();
    void centrar(QWidget* frame);
    void propina(QLineEdit* box);
    // Tells why a typed value is refused and puts "0" in its box; false
    // when it is accepted.
    bool rechazado(QLineEdit* box, tableservice::Revision revision);
    void txtP1Change();
    void txtD1Change();
    void btnDescOKClick();
    void txtPPropChange();
    // Cancel of the discount or tip frame: the account is released.
    void cancelar();
    bool esCajaImporte(QObject* watched) const;
    QString dinero(const QVariant& amount) const;

    TableDialogScreen m_screen;
    tableservice::DescuentoPropina m_reglas;
    widgets::CaptionBand* m_bk = nullptr;
    QFrame* m_eRDesc = nullptr;
    QLabel* m_lblDescSub1 = nullptr;
    QLabel* m_lblDescI = nullptr;
    QLabel* m_lblDescT1 = nullptr;
    QLabel* m_lblDescT2 = nullptr;
    QLineEdit* m_txtP1 = nullptr;
    QLineEdit* m_txtD1 = nullptr;
    QFrame* m_eRP = nullptr;
    QLabel* m_lblTAntesI = nullptr;
    QLabel* m_lblTDespuesI = nullptr;
    QLineEdit* m_txtPProp = nullptr;
    QLineEdit* m_txtProp1 = nullptr;
    QLineEdit* m_txtProp2 = nullptr;
    QLineEdit* m_txtIPropina = nullptr;
};

} // namespace pos
