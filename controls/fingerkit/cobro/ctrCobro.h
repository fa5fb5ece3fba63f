#pragma once

#include "controls/fingerkit/cobro/PaymentRules.h"
#include "framework/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QFrame;
namespace db { class Connection; }
namespace widgets { class CaptionBand; class FramedPanel; class TouchButton; }

namespace fingerkit {

class eFolioField;

// The touch panel on which a cashier charges a sale: the amount to charge,
// a cash box and up to three card rows (card type, amount, card number), the
// amount received and the change or what is still to collect. An accepted
// payment goes to the host through OnClickOK; the panel itself writes
// nothing on that path, the host records the payment.
//
// The invoice mode (FacturarVenta) shows the invoice frame first: the
// folio field, the sale's customer with the fiscal address, and buttons to
// choose another customer through the embedded customer search ("ctrB").
// "Cobrar" checks the customer (never the default one, never none, and
// only with a valid tax id), writes it into the sale at once and takes a
// folio object; the payment then goes on with Facturar true.
//
// Rules the panel keeps:
//  - the total to charge is the rounded amount handed in, kept as a number
//    (never read back from its display text);
//  - an amount box holds an amount of 0 or more; anything else is refused
//    with a message naming the box when the payment is accepted;
//  - the change always comes out of the cash: cards above the total by more
//    than 0.009 are refused;
//  - card numbers reach the card lines masked but for their last four
//    characters;
//  - an amount box that takes the focus (and the cash box when a payment
//    is set up) holds its amount selected whole: the first digit typed, on
//    the keyboard or the on-screen keypad, replaces it instead of joining
//    it;
//  - cash that would leave a change above the largest banknote is asked
//    about before the payment goes on (cobro::changeNeedsConfirmation);
//  - "Otra forma pago" first asks the form (card, voucher, cheque,
//    deposit) and its reference; the host reads them from FormaOtra and
//    ReferenciaOtra in its OnClickOtraForma handler.
class ctrCobro : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* FolioFacturacion READ FolioFacturacion WRITE setFolioFacturacion)
    Q_PROPERTY(qint32 Sys_PKVenta READ Sys_PKVenta)
    Q_PROPERTY(bool Facturar READ Facturar)
    Q_PROPERTY(int FormaOtra READ FormaOtra)
    Q_PROPERTY(QString ReferenciaOtra READ ReferenciaOtra)
public:
    enum enumOtraFormaPago { cCredito = 0, cOtro = 2 };
    Q_ENUM(enumOtraFormaPago)

    explicit ctrCobro(QWidget* parent = nullptr);
    ~ctrCobro() override;

    // The folio object of the invoice: set by a confirmed "Cobrar", emptied
    // by ConfigurarCobro. An object the panel made is its own and goes when
    // it is replaced; the host reads it inside its OnClickOK handler.
    QObject* FolioFacturacion() const { return m_folio.data(); }
    void setFolioFacturacion(QObject* folio);
    qint32 Sys_PKVenta() const { return m_pkVenta; }
    bool Facturar() const { return m_facturar; }
    // The other form of payment chosen for this sale (a cashrules payment
    // form, 0 before a choice) and its reference as it is kept (trimmed, a
    // card number masked); emptied by ConfigurarCobro.
    int FormaOtra() const { return m_otraForma; }
    QString ReferenciaOtra() const { return m_referenciaOtra; }

    // Keeps the data-object root and its connection ("ADOCnn"), which every
    // database access of the panel uses, and hands the connection to the
    // customer search.
    Q_INVOKABLE void SetDataObjects(QObject* ObjDatakernel);
    // Sets up one payment. The result is always empty.
    Q_INVOKABLE QVariant ConfigurarCobro(qint32 mPKVenta, Currency Total, qint32 mDivisaPredeterminada,
                                         qint32 mClientePred, qint32 mCatIngreso, const QString& mReferencia,
                                         const QString& mNotas, const QDateTime& mFecha, qint16 mDecimales,
                                         const QString& mFormato, bool mPermitirCobroTarjetas = true);
    // Switches the panel to the invoice frame with the sale's customer.
    Q_INVOKABLE void FacturarVenta();

    // The customer search shown over the panel ("ctrB"): a widget with the
    // members SetConnection, EditAfterFind, AlwaysShowResult,
    // DivisaPredeterminada, ShowFind, SetDefaultText and NewCustomer and the
    // events OnClickOK(int, QString, QString, QString), OnClickCancel and
    // OnCtrlGotFocus(QObject*), reached by name. The panel takes it over.
    void setCustomerSearch(QWidget* search);

    // The card lines of the last accepted payment, in row order; they are
    // the panel's and go at the next acceptance.
    const QList<QObject*>& DetalleTarjetas() const { return m_lines; }
    // The amount being charged and the customer chosen for the invoice.
    Currency totalToCharge() const { return m_total; }
    qint32 customerKey() const { return m_customer; }

signals:
    void OnClickOtraForma(qint32 PKVenta, Currency Total, int Forma);
    void OnClickCortesia(qint32 PKVenta, Currency Total, qint32 CategoriaIngreso, const QString& Referencia,
                         const QString& Notas, const QDateTime& Fecha);
    void OnClickOK(qint32 PKVenta, Currency Total, Currency curEfectivo, Currency curCambio,
                   const QList<QObject*>& DetalleTarjetas, qint32 CategoriaIngreso, const QString& Referencia,
                   const QString& Notas, const QDateTime& Fecha);
    void OnClickCancel();
    void OnCtrlGotFocus(QObject* Ctr);
    // Declared for hosts that connect to it; the panel never raises it.
    void OnClickOnlyPrintInvoice(qint32 PKVenta, Currency Total);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void searchChose(int PK, const QString& ID, const QString& Desc, const QString& Notas);
    void searchChose64(qlonglong PK, const QString& ID, const QString& Desc, const QString& Notas);
    void searchCancelled();
    void searchFocus(QObject* Ctr);
    void searchFocusWidget(QWidget* Ctr);

private:
    struct CardRowWidgets
    {
        QLabel* label = nullptr;
        QLineEdit* amount = nullptr;
        QLineEdit* number = nullptr;
        qint32 cardType = 0;
    };

    void buildPaymentFrame();
    void buildInvoiceFrame();
    void buildOtherFormFrame();
    void MostrarOtraForma(bool shown);
    void ConfirmarOtraForma();
    // The cash box, focused and its proposal selected whole.
    void proposeCash();
    // The cash box shows the rest of the total after the card amounts,
    // while it holds the panel's proposal.
    void followCards();
    // Sets a box's text as the panel's own rewrite, not the cashier's typing.
    void rewrite(QLineEdit* box, const QString& text);
    bool amountBoxEvent(QLineEdit* box, QEvent* event);
    void MostrarTarjetas(bool shown);
    // Places the payment frame's rows for what it shows now.
    void layoutPaymentFrame();
    void loadCardTypes();
    void CalcularCambio();
    void HabilitarReferencia(int row);
    bool ValidarCobro();
    void releaseLines();
    void CerrarFacturacion();
    bool ConfirmarFacturacion();
    void openSearch(bool newCustomer);
    void MostrarDomicilio(qint32 customer);
    void showCustomer(qint32 key, const QString& text);
    QWidget* focusTarget(cobro::Focus focus) const;
    bool isAmountBox(QObject* object) const;
    std::array<cobro::CardRow, 3> cardRows() const;

    // Payment frame.
    QLabel* BK;
    widgets::FramedPanel* eR;
    widgets::CaptionBand* ShortcutCaption1;
    QFrame* eRoundFrame1;
    QLabel* lblTotal;
    QLabel* lblImporte;
    QLabel* lblC;
    QLabel* lblCambio;
    QLabel* lblEfectivo;
    QLineEdit* txtEfectivo;
    QWidget* PicTarjetas;
    QLabel* lblTarjetas;
    QLabel* Label3;
    std::array<CardRowWidgets, 3> m_rows;
    QWidget* Picture1;
    widgets::TouchButton* btnCredit;
    widgets::TouchButton* btnOtro;
    widgets::TouchButton* btnFree;
    widgets::TouchButton* btnOK;
    widgets::TouchButton* btnCancel;
    // Where the two stand under the columns, as designed.
    int m_okLeft = 0;
    int m_cancelLeft = 0;

    // Invoice frame.
    widgets::FramedPanel* eRF;
    eFolioField* eFolio;
    QLineEdit* txtCliente;
    QLabel* lblDir;
    widgets::TouchButton* btnNuevoCliente;
    widgets::TouchButton* btnBuscar;
    widgets::TouchButton* btnFacOK;
    widgets::TouchButton* btnFacCancel;
    widgets::TouchButton* btnOnlyPrint;

    // Other form of payment.
    widgets::FramedPanel* eOF;
    QList<widgets::TouchButton*> m_formButtons;
    QLineEdit* txtRefOtra;
    widgets::TouchButton* btnOtroOK;
    widgets::TouchButton* btnOtroCancel;

    QPointer<QWidget> ctrB;
    bool m_searchPlugged = false;

    QPointer<QObject> m_root;
    QPointer<db::Connection> m_cnn;
    QPointer<QObject> m_folio;
    QList<QObject*> m_lines;
    QObject* m_linesCurrency = nullptr;

    qint32 m_pkVenta = 0;
    Currency m_total;
    qint32 m_divisa = 0;
    qint32 m_clientePred = 0;
    qint32 m_catIngreso = 0;
    QString m_referencia;
    QString m_notas;
    QDateTime m_fecha;
    cobro::AmountFormat m_format;
    bool m_permitirTarjetas = true;
    bool m_facturar = false;
    qint32 m_customer = 0;
    int m_otraForma = 0;
    QString m_referenciaOtra;
    // The amount box whose text is still the proposal, untouched since the
    // box took the focus: the first key typed replaces it.
    QPointer<QLineEdit> m_proposal;
    // The cash box still holds what the panel proposed (the rest of the
    // total after the cards), not an amount the cashier typed: it follows
    // the card amounts, so that a card paying the whole leaves no cash and
    // no change behind.
    bool m_cashProposed = false;
    // The panel itself is rewriting a box (its picture or its proposal).
    bool m_rewriting = false;
    // The amount box that the touch now being pressed gave the focus to.
    QPointer<QLineEdit> m_focusTouch;
    QString m_customerTag;
};

} // namespace fingerkit
