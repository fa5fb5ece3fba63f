#pragma once

#include "pos/tillfront/CounterSale.h"

#include "pos/shared/sale/screens/dlgComanda.h"

#include "controls/fingerkit/OrderLine.h"
#include "framework/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTextBrowser;
class QTreeWidget;
namespace fingerkit { class ctrCobro; class ctrTlvnBuscar; }
namespace pos { struct OtherPayment; }
namespace widgets { class CaptionBand; class FramedPanel; class TouchButton; }
namespace datacore { class DataRoot; }

namespace tillfront {

class CashierShell;

// The counter ("Comida rápida"): one sale at a time from the customer and the
// order to its payment or its cancellation. Between sales it shows the
// workstation's counter page under a bar with the cash count, the cash cut,
// the options panel and the way back home.
//
// Two ways of taking a sale ("NodeVars" "QJCT202"): customer first (the
// customer step creates the sale, then the order dialog opens on it) or
// order first (the order dialog opens with no sale; once the customer is
// chosen the sale and its order are written together). The sale-logic
// object reaches the screen by name through ComandaCol, NotasGenerales,
// BuscarCliente, RealizarCobro and CancelCommandInFastFood.
//
// While the customer step, the payment choice or the payment panel shows,
// the screen is busy and refuses to close. Panels and the page are laid out
// only while the screen is maximised.
//
// No sale is lost to an interruption: the open counter sales of the cash cut
// (a program that ended mid-sale leaves them) are listed under "Ventas
// abiertas", shown by itself when the screen loads with any, where each can
// be ordered on, charged or cancelled. Leaving the screen with open sales
// asks first.
class frmFastFood : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<fingerkit::Collection<fingerkit::cItemAB>> ComandaCol MEMBER ComandaCol)
    Q_PROPERTY(QString NotasGenerales MEMBER NotasGenerales)
    Q_PROPERTY(bool FOKB MEMBER FOKB)
public:
    using OrderLines = fingerkit::Collection<fingerkit::cItemAB>;

    explicit frmFastFood(CashierShell& shell, QWidget* parent = nullptr);
    ~frmFastFood() override;

    // The order taken before the sale exists (order-first mode) and its notes.
    std::shared_ptr<OrderLines> ComandaCol;
    QString NotasGenerales;
    // The main window's keep-the-command-line-focused switch as it was when
    // the screen loaded or became active; put back when it unloads.
    bool FOKB = false;

    // The payment routines and the whole-account cancellation of the sale
    // logic, as the program provides them. Without one, its button says that
    // a component is missing.
    struct Payments
    {
        // sale, total, courtesy, notes, reference, date, cash, change, card
        // lines (or nullptr), mark processed, invoice, invoice folio, own
        // transaction.
        std::function<bool(qint64, Currency, bool, const QString&, const QString&, const QDateTime&, Currency,
                           Currency, const QList<QObject*>*, bool, bool, QObject*, bool)>
            PaySale;
        // sale, 1 credit / 0 another form, mark processed, invoice, folio,
        // the form and reference chosen.
        std::function<bool(qint64, int, bool, bool, QObject*, const pos::OtherPayment&)> PayByOtherForm;
        CounterSale::CancelTicket CancelarTicket;
    };
    Payments payments;

    // Loading: panels hidden, controls given the connection, the page shown.
    void Load();

    Q_INVOKABLE void CancelCommandInFastFood();
    Q_INVOKABLE void RealizarCobro(qint64 PKVenta);
    Q_INVOKABLE void BuscarCliente();
    // The order taken before the customer step was saved with its sale
    // (order-first mode): the customer step names that sale's customer.
    Q_INVOKABLE void VentaComandada(qint64 PKVenta);
    // The open sales of the cash cut, over the screen.
    void MostrarVentasAbiertas();

    // The sale-logic object brings the screen to the front by name.
    Q_INVOKABLE void activateWindow() { QWidget::activateWindow(); }

    qint64 currentSale() const { return m_sale; }
    bool busy() const { return m_busy; }
    pos::dlgComanda* orderDialog() const { return m_orderDialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Customer
    {
        qint64 key = 0;
        QString code;
        QString name;
    };

    void NuevaVenta();
    void ClienteSeleccionado(qint64 customer, const QString& code, const QString& name, const QString& notes);
    qint64 CrearVenta(qint64 customer, const QString& notes, bool openDialog);
    bool Cobrar(bool invoice);
    void MostrarFormaCobro();
    void OcultarPaneles();
    void TerminarVenta();
    void IniciarSiguienteVenta();
    bool CancelarVenta();
    void askCancel();
    bool confirmarSalida();
    qint64 ventaAbiertaElegida();
    void ordenarVentaAbierta();
    void cobrarVentaAbierta();
    void cancelarVentaAbierta();

    void paid(qint32 sale, Currency total, Currency cash, Currency change, const QList<QObject*>& cards,
              const QString& reference, const QString& notes, const QDateTime& date);
    void courtesy(qint32 sale, Currency total, const QString& reference, const QString& notes, const QDateTime& date);
    void otherForm(qint32 sale, int form);

    bool openOrderDialog(qint64 sale, const char* confirm);
    Customer defaultCustomer() const;
    bool nodeSwitch(const char* key, const char* fallback) const;
    int debugMode() const;
    void debug(const QString& line) const;
    void keyboardTarget(QObject* control);
    void layoutTopBar();
    void layoutScreen();
    void missingComponent();

    CashierShell& m_shell;
    CounterSale m_counter;
    std::unique_ptr<datacore::DataRoot> m_dataRoot;
    qint64 m_sale = 0;
    bool m_busy = false;

    QWidget* Picture1;
    widgets::TouchButton* btnNueva;
    widgets::TouchButton* btnArqueo;
    widgets::TouchButton* btnCorte;
    widgets::TouchButton* btnMas;
    widgets::TouchButton* btnCloseFastFood;
    widgets::TouchButton* btnAbiertas;
    QTextBrowser* W;
    fingerkit::ctrTlvnBuscar* ctrB;
    QWidget* picFormaCobro;
    widgets::CaptionBand* Bk;
    widgets::FramedPanel* eR;
    widgets::CaptionBand* ShortcutCaption1;
    widgets::TouchButton* btnNota;
    widgets::TouchButton* btnFacturar;
    widgets::TouchButton* btnCancel;
    fingerkit::ctrCobro* m_cobro;
    QWidget* picAbiertas;
    QTreeWidget* lstAbiertas;
    QPointer<pos::dlgComanda> m_orderDialog;
};

} // namespace tillfront
