/*
 * Runs the payment panel of a sale with three frames that take turns: cash and cards, invoice
 * data, and another form of payment. ConfigurarCobro loads a sale and proposes its whole total in
 * cash; edits in the boxes then flow through followCards and CalcularCambio to the labels.
 * ValidarCobro checks the boxes and emits the accepted payment, while the other frames store their
 * choices in members for the host. SetDataObjects has to supply the connection before card types
 * or customers can be read. Focus, touches and keys of the boxes pass through eventFilter, which
 * keeps track of amounts that are proposed but not yet edited.
 */
#include "controls/fingerkit/cobro/ctrCobro.h"

#include "controls/fingerkit/cobro/InvoiceData.h"
#include "controls/fingerkit/cobro/eFolioField.h"
#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TextFields.h"
#include "framework/widgets/TwipsPlace.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPalette>
#include <QResizeEvent>

#include <algorithm>
#include <utility>
#include <limits>

namespace fingerkit {

namespace {

const QString kTitle = QStringLiteral("Tolvena");

int px(int twips)
{
    return vb::TwipsToPixels(twips);
}

using widgets::twipsRect;

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& text = {})
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

widgets::TouchButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

// Design sizes, in twips.
constexpr int kFrameWidth = 8340;
constexpr int kFrameHeight = 4740;
constexpr int kCaptionHeight = 390;
constexpr int kButtonTop = 4125;
constexpr int kButtonHeight = 540;
constexpr int kAnswerWidth = 1590; // Aceptar and Cancelar
constexpr int kInvoiceWidth = 6750;
constexpr int kInvoiceHeight = 4410;
constexpr int kOtherWidth = 6750;
constexpr int kOtherHeight = 3600;

// What a framed panel takes around its body: the design sizes are those of
// the body, so nothing designed to its edge is cut off.
QSize chrome(const widgets::FramedPanel* panel)
{
    // A panel without a layout counts as having no margins. The frame width is doubled because it
    // is taken on both opposite sides.
    const QMargins m = panel->layout() ? panel->layout()->contentsMargins() : QMargins();
    const int frame = 2 * panel->frameWidth();
    return QSize(m.left() + m.right() + frame, m.top() + m.bottom() + frame);
}

void sizeBody(widgets::FramedPanel* panel, int width, int height)
{
    panel->resize(QSize(width, height) + chrome(panel));
}

void centre(QWidget* w, const QSize& inner)
{
    // A widget larger than the room is placed at 0 instead of a negative position, so its top left
    // corner, with the caption, stays in view.
    w->move(std::max(0, (inner.width() - w->width()) / 2), std::max(0, (inner.height() - w->height()) / 2));
}

} // namespace

ctrCobro::ctrCobro(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrCobro"));
    // Created first so that the frames made afterwards stack above it; resizeEvent lowers it again
    // whenever the size changes.
    BK = label(this, "BK", {});
    BK->setAutoFillBackground(true);
    buildPaymentFrame();
    buildInvoiceFrame();
    buildOtherFormFrame();

    // The touch customer search; a host may plug in another one.
    setCustomerSearch(new ctrTlvnBuscar);
    // Needs the payment frame already laid out, since the control's starting size is that frame
    // plus 20 pixels each way.
    resize(eR->size() + QSize(20, 20));
}

ctrCobro::~ctrCobro() = default;

// Creates the widgets at their design positions and connects them. The vertical positions are
// provisional: layoutPaymentFrame recomputes them, but it keeps the horizontal positions and most
// widths set here.
void ctrCobro::buildPaymentFrame()
{
    eR = new widgets::FramedPanel(QString(), this);
    eR->setObjectName(QStringLiteral("eR"));
    QWidget* body = eR->body();

    ShortcutCaption1 = new widgets::CaptionBand(QStringLiteral("Cobro"), body);
    ShortcutCaption1->setObjectName(QStringLiteral("ShortcutCaption1"));
    ShortcutCaption1->setGeometry(twipsRect(0, 0, kFrameWidth, kCaptionHeight));

    eRoundFrame1 = new QFrame(body);
    eRoundFrame1->setObjectName(QStringLiteral("eRoundFrame1"));
    eRoundFrame1->setFrameShape(QFrame::StyledPanel);
    eRoundFrame1->setGeometry(twipsRect(120, 480, 5700, 1350));
    const QString placeholder = QStringLiteral("$ 999,999.00");
    label(eRoundFrame1, "Label1", QStringLiteral("Total:"))->setGeometry(twipsRect(120, 90, 1800, 360));
    lblTotal = label(eRoundFrame1, "lblTotal", placeholder);
    lblTotal->setGeometry(twipsRect(2000, 90, 3500, 360));
    label(eRoundFrame1, "Label2", QStringLiteral("Importe:"))->setGeometry(twipsRect(120, 500, 1800, 360));
    lblImporte = label(eRoundFrame1, "lblImporte", placeholder);
    lblImporte->setGeometry(twipsRect(2000, 500, 3500, 360));
    lblC = label(eRoundFrame1, "lblC", QStringLiteral("Cambio"));
    lblC->setGeometry(twipsRect(120, 910, 1800, 360));
    lblCambio = label(eRoundFrame1, "lblCambio", placeholder);
    lblCambio->setGeometry(twipsRect(2000, 910, 3500, 360));
    for (QLabel* amount : {lblTotal, lblImporte, lblCambio})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblEfectivo = label(body, "lblEfectivo", QStringLiteral("Efectivo:"));
    lblEfectivo->setGeometry(twipsRect(120, 1900, 1800, 420));
    txtEfectivo = box(body, "txtEfectivo", placeholder);
    txtEfectivo->setGeometry(twipsRect(2120, 1900, 3500, 420));
    txtEfectivo->setAlignment(Qt::AlignRight);

    PicTarjetas = new QWidget(body);
    PicTarjetas->setObjectName(QStringLiteral("PicTarjetas"));
    PicTarjetas->setGeometry(twipsRect(120, 2400, 6000, 1650));
    lblTarjetas = label(PicTarjetas, "lblTarjetas", QStringLiteral("Tarjetas:"));
    lblTarjetas->setGeometry(twipsRect(0, 0, 1800, 330));
    Label3 = label(PicTarjetas, "Label3", QStringLiteral("Número tarjeta:"));
    Label3->setGeometry(twipsRect(3500, 0, 2400, 330));
    for (int i = 0; i < 3; ++i) {
        // Object names count from 1 (lblT1, txtT1, txtRefT1) while m_rows and the row numbers
        // passed around count from 0.
        const QByteArray n = QByteArray::number(i + 1);
        const int top = 360 + i * 420;
        CardRowWidgets& row = m_rows[i];
        row.label = label(PicTarjetas, ("lblT" + n).constData(), QStringLiteral("Visa"));
        row.label->setGeometry(twipsRect(0, top, 1680, 390));
        row.amount = box(PicTarjetas, ("txtT" + n).constData(), placeholder);
        row.amount->setGeometry(twipsRect(1700, top, 1710, 390));
        row.amount->setAlignment(Qt::AlignRight);
        row.number = box(PicTarjetas, ("txtRefT" + n).constData());
        row.number->setGeometry(twipsRect(3500, top, 2400, 390));
        row.number->installEventFilter(this);
        row.amount->installEventFilter(this);
        // The order matters: followCards may rewrite the cash box, and CalcularCambio has to read
        // the cash after that. The row's reference box is enabled or disabled last, from the same
        // new text.
        connect(row.amount, &QLineEdit::textChanged, this, [this, i] {
            followCards();
            CalcularCambio();
            HabilitarReferencia(i);
        });
    }
    txtEfectivo->installEventFilter(this);
    connect(txtEfectivo, &QLineEdit::textChanged, this, [this] {
        // An edit by the user ends the proposal, and from then on card amounts no longer change
        // the cash. Texts set through rewrite leave the flag as it was.
        if (!m_rewriting)
            m_cashProposed = false;
        CalcularCambio();
    });

    Picture1 = new QWidget(body);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(6300, 480, 1900, 1950));
    btnCredit = button(Picture1, "btnCredit", QStringLiteral("Crédito"), twipsRect(0, 120, 1815, 660));
    btnOtro = button(Picture1, "btnOtro", QStringLiteral("Otra forma pago"), twipsRect(0, 840, 1815, 660));
    btnFree = button(Picture1, "btnFree", QStringLiteral("Cortesía"), twipsRect(0, 1500, 1815, 345));
    btnFree->hide();

    btnOK = button(body, "btnOK", QStringLiteral("&Aceptar"), twipsRect(2775, kButtonTop, kAnswerWidth, kButtonHeight));
    btnCancel = button(body, "btnCancel", QStringLiteral("&Cancelar"),
                       twipsRect(4425, kButtonTop, kAnswerWidth, kButtonHeight));
    // The design positions are remembered because layoutPaymentFrame can move both buttons into
    // the right-hand column and must be able to bring them back. They have to be stored before
    // MostrarTarjetas, which runs that layout.
    m_okLeft = btnOK->x();
    m_cancelLeft = btnCancel->x();
    MostrarTarjetas(true);

    connect(btnOK, &QPushButton::clicked, this, [this] { ValidarCobro(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        CerrarFacturacion();
        emit OnClickCancel();
    });
    // Credit goes straight to the host with the rounded total; the contents of the cash and card
    // boxes are not checked.
    connect(btnCredit, &QPushButton::clicked, this, [this] { emit OnClickOtraForma(m_pkVenta, m_total, cCredito); });
    connect(btnOtro, &QPushButton::clicked, this, [this] { MostrarOtraForma(true); });
    connect(btnFree, &QPushButton::clicked, this, [this] {
        emit OnClickCortesia(m_pkVenta, m_total, m_catIngreso, m_referencia, m_notas, m_fecha);
    });
}

// Builds the invoice frame hidden. FacturarVenta fills and shows it, and ConfirmarFacturacion or
// CerrarFacturacion leads back to the payment frame.
void ctrCobro::buildInvoiceFrame()
{
    eRF = new widgets::FramedPanel(QString(), this);
    eRF->setObjectName(QStringLiteral("eRF"));
    eRF->hide();
    QWidget* body = eRF->body();

    auto* caption = new widgets::CaptionBand(QStringLiteral("Datos de facturación"), body);
    caption->setObjectName(QStringLiteral("ShortcutCaption2"));
    caption->setGeometry(twipsRect(0, 0, kInvoiceWidth, kCaptionHeight));

    eFolio = new eFolioField(body);
    eFolio->setObjectName(QStringLiteral("eFolio"));
    eFolio->setCaption(QStringLiteral("Referencia:"));
    eFolio->setGeometry(twipsRect(210, 495, 3540, 510));
    connect(eFolio, &eFolioField::OnGotFocus, this, [this] { emit OnCtrlGotFocus(eFolio); });

    label(body, "Label4", QStringLiteral("Cliente:"))->setGeometry(twipsRect(210, 1110, 1200, 330));
    txtCliente = box(body, "txtCliente");
    txtCliente->setReadOnly(true);
    QPalette grey = txtCliente->palette();
    // The box is read-only, so its background takes the button colour to show that it cannot be
    // typed into.
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    txtCliente->setPalette(grey);
    txtCliente->setGeometry(twipsRect(210, 1440, 6240, 420));
    // The focus signal is raised here by a change of text, so it also goes out when the code fills
    // or clears the box with something different.
    connect(txtCliente, &QLineEdit::textChanged, this, [this] { emit OnCtrlGotFocus(txtCliente); });

    label(body, "Labeld", QStringLiteral("Domicilio fiscal:"))->setGeometry(twipsRect(210, 1950, 1800, 330));
    lblDir = label(body, "lblDir", QString());
    lblDir->setWordWrap(true);
    lblDir->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDir->setGeometry(twipsRect(210, 2280, 6240, 600));

    btnNuevoCliente = button(body, "btnNuevoCliente", QStringLiteral("Nuevo"), twipsRect(3270, 2925, 1590, 465));
    btnBuscar = button(body, "btnBuscar", QStringLiteral("Modificar/Cambiar"), twipsRect(4920, 2925, 1800, 465));

    auto* line = new QFrame(body);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twipsRect(210, 3660, 6240, 30));

    btnFacOK = button(body, "btnFacOK", QStringLiteral("Cobrar"), twipsRect(3270, 3750, 1590, 540));
    btnFacOK->setToolTip(QStringLiteral("Factura y cobra la venta. La mesa queda disponible"));
    btnFacCancel = button(body, "btnFacCancel", QStringLiteral("Cancelar"), twipsRect(4935, 3750, 1590, 540));
    btnOnlyPrint =
        button(body, "btnOnlyPrint", QStringLiteral("Imprimir y Cerrar (no visible)"), twipsRect(210, 3750, 1590, 540));
    btnOnlyPrint->setToolTip(QStringLiteral("Crea e imprime la factura sin cobrar"));
    btnOnlyPrint->hide();
    // Takes the design height, or more if the button ends lower than designed. QRect::bottom() is
    // the last pixel inside the rectangle, hence the 1 added before the margin.
    sizeBody(eRF, px(kInvoiceWidth), std::max(px(kInvoiceHeight), btnFacOK->geometry().bottom() + 1 + px(60)));

    connect(btnBuscar, &QPushButton::clicked, this, [this] { openSearch(false); });
    connect(btnNuevoCliente, &QPushButton::clicked, this, [this] { openSearch(true); });
    connect(btnFacOK, &QPushButton::clicked, this, [this] { ConfirmarFacturacion(); });
    connect(btnFacCancel, &QPushButton::clicked, this, [this] {
        CerrarFacturacion();
        emit OnClickCancel();
    });
}

void ctrCobro::buildOtherFormFrame()
{
    eOF = new widgets::FramedPanel(QString(), this);
    eOF->setObjectName(QStringLiteral("eOF"));
    eOF->hide();
    QWidget* body = eOF->body();

    auto* caption = new widgets::CaptionBand(QStringLiteral("Otra forma de pago"), body);
    caption->setObjectName(QStringLiteral("ShortcutCaption3"));
    caption->setGeometry(twipsRect(0, 0, kOtherWidth, kCaptionHeight));
    label(body, "lblFormaOtra", QStringLiteral("Forma de pago:"))->setGeometry(twipsRect(210, 540, 3000, 360));
    int left = 210;
    // The buttons come from the same list that otherFormProblem validates against, and each
    // carries its form key as its tag. ConfirmarOtraForma reads the choice back from that tag, so
    // a new entry in the list needs no further wiring here. Buttons are 1500 twips wide and start
    // 1590 apart.
    for (const cobro::OtherForm& form : cobro::otherForms()) {
        widgets::TouchButton* b = button(body, form.objectName, form.caption, twipsRect(left, 960, 1500, 660));
        b->setCheckable(true);
        b->setTag(form.form);
        m_formButtons << b;
        left += 1590;
        // Clicking a checkable button toggles it, so a second click on the chosen one would clear
        // it. Setting the state of each button here keeps the clicked one checked.
        connect(b, &QPushButton::clicked, this, [this, b] {
            // One form at a time.
            for (widgets::TouchButton* other : std::as_const(m_formButtons))
                other->setChecked(other == b);
            txtRefOtra->setFocus();
        });
    }
    label(body, "lblRefOtra", QStringLiteral("Referencia:"))->setGeometry(twipsRect(210, 1860, 1800, 420));
    txtRefOtra = box(body, "txtRefOtra");
    txtRefOtra->setGeometry(twipsRect(2010, 1860, 4530, 420));
    // The same limit that otherFormProblem applies to the trimmed reference.
    txtRefOtra->setMaxLength(50);
    txtRefOtra->installEventFilter(this);

    btnOtroOK = button(body, "btnOtroOK", QStringLiteral("Cobrar"), twipsRect(3270, 2760, 1590, 540));
    btnOtroCancel = button(body, "btnOtroCancel", QStringLiteral("Regresar"), twipsRect(4935, 2760, 1590, 540));
    sizeBody(eOF, px(kOtherWidth), std::max(px(kOtherHeight), btnOtroOK->geometry().bottom() + 1 + px(60)));

    connect(btnOtroOK, &QPushButton::clicked, this, [this] { ConfirmarOtraForma(); });
    connect(btnOtroCancel, &QPushButton::clicked, this, [this] {
        // The payment frame has to be shown again first, because proposeCash does nothing while it
        // is hidden.
        MostrarOtraForma(false);
        proposeCash();
    });
}

void ctrCobro::MostrarOtraForma(bool shown)
{
    if (shown) {
        // Each time a choice of its own: nothing preselected.
        for (widgets::TouchButton* b : std::as_const(m_formButtons))
            b->setChecked(false);
        txtRefOtra->clear();
        centre(eOF, contentsRect().size());
    }
    // The two frames swap places, so the payment boxes keep their contents behind this one and are
    // there again on return.
    eOF->setVisible(shown);
    eR->setVisible(!shown);
}

void ctrCobro::ConfirmarOtraForma()
{
    int form = 0;
    // form stays 0 when no button is checked, and otherFormProblem turns that into a message. The
    // focus then stays where it is, since the reference box is not what needs correcting.
    for (const widgets::TouchButton* b : std::as_const(m_formButtons))
        if (b->isChecked())
            form = b->Tag().toInt();
    const QString problem = cobro::otherFormProblem(form, txtRefOtra->text());
    if (!problem.isEmpty()) {
        ui::msgBox(this, problem, ui::Icon::Information, ui::Buttons::Ok, kTitle);
        if (form != 0)
            txtRefOtra->setFocus();
        return;
    }
    // Stored before the signal goes out, because its arguments carry neither the form nor the
    // reference. The payment frame is already back in view when the host receives it.
    m_otraForma = form;
    m_referenciaOtra = cobro::otherFormReference(form, txtRefOtra->text());
    MostrarOtraForma(false);
    emit OnClickOtraForma(m_pkVenta, m_total, cOtro);
}

void ctrCobro::setFolioFacturacion(QObject* folio)
{
    if (m_folio == folio)
        return;
    // The former folio is deleted only while it is still a child of this control. One that was
    // given another parent belongs to that owner and is merely forgotten here.
    if (m_folio && m_folio->parent() == this)
        m_folio->deleteLater();
    m_folio = folio;
}

void ctrCobro::SetDataObjects(QObject* ObjDatakernel)
{
    m_root = ObjDatakernel;
    m_cnn = ObjDatakernel ? ObjDatakernel->property("ADOCnn").value<db::Connection*>() : nullptr;
    // Covers a connection that arrives after the search was plugged in; setCustomerSearch covers
    // the opposite order.
    if (m_searchPlugged && ctrB)
        QMetaObject::invokeMethod(ctrB, "SetConnection", Q_ARG(db::Connection*, m_cnn.data()));
}

// Starts a new sale on a control that may have served an earlier one, so each leftover is reset
// before the new amounts go in. Card types are loaded after the boxes are cleared, and the cash is
// proposed last, when the layout is settled. The returned value is an empty QVariant.
QVariant ctrCobro::ConfigurarCobro(qint32 mPKVenta, Currency Total, qint32 mDivisaPredeterminada,
                                   qint32 mClientePred, qint32 mCatIngreso, const QString& mReferencia,
                                   const QString& mNotas, const QDateTime& mFecha, qint16 mDecimales,
                                   const QString& mFormato, bool mPermitirCobroTarjetas)
{
    setFolioFacturacion(nullptr);
    m_facturar = false;
    m_otraForma = 0;
    m_referenciaOtra.clear();
    // isHidden tells whether the frame itself was hidden, even if the whole control is not on
    // screen yet; isVisible would be false in that case.
    if (!eOF->isHidden())
        MostrarOtraForma(false);

    m_pkVenta = mPKVenta;
    m_divisa = mDivisaPredeterminada;
    m_clientePred = mClientePred;
    m_catIngreso = mCatIngreso;
    m_referencia = mReferencia;
    m_notas = mNotas;
    m_fecha = mFecha;
    m_format = cobro::AmountFormat(mDecimales, mFormato);
    m_permitirTarjetas = mPermitirCobroTarjetas;
    // The amount charged is the rounded total itself: what the label shows
    // is only its picture.
    m_total = m_format.round(Total);

    MostrarTarjetas(mPermitirCobroTarjetas);
    lblTotal->setText(m_format.format(m_total));
    lblImporte->setText(m_format.format(Currency()));
    lblCambio->setText(m_format.format(Currency()));
    for (CardRowWidgets& row : m_rows) {
        row.label->clear();
        // Goes through rewrite so that followCards does nothing: the proposal flag may still be
        // set from the sale before, and the cash would be recalculated from half-cleared rows.
        rewrite(row.amount, m_format.format(Currency()));
        row.number->clear();
    }
    rewrite(txtEfectivo, m_format.editable(m_total));
    m_cashProposed = true;
    // A text equal to the one before raises no change: the amounts of the
    // new payment are worked out here whatever the boxes held.
    CalcularCambio();
    // Called explicitly for the same reason as the change: a box that already held the zero amount
    // raises no signal.
    for (int i = 0; i < 3; ++i)
        HabilitarReferencia(i);
    if (mPermitirCobroTarjetas)
        loadCardTypes();
    // The whole total is proposed in cash, ready to be typed over.
    proposeCash();
    return {};
}

void ctrCobro::proposeCash()
{
    // A hidden frame is left alone; the focus must not jump to a box behind the invoice or
    // other-form frame.
    if (eR->isHidden())
        return;
    // A box that already has the focus gets no new FocusIn, so the plain text that amountBoxEvent
    // would write on entry is written here. Otherwise setFocus brings that event about.
    if (txtEfectivo->hasFocus()) {
        const auto amount = m_format.read(txtEfectivo->text());
        if (amount)
            rewrite(txtEfectivo, m_format.editable(*amount));
    } else {
        txtEfectivo->setFocus(Qt::OtherFocusReason);
    }
    txtEfectivo->selectAll();
    // Marks the amount as a proposal, so the next digit replaces it whole instead of being
    // inserted.
    m_proposal = txtEfectivo;
}

void ctrCobro::rewrite(QLineEdit* box, const QString& text)
{
    // The previous value is restored rather than false, so a rewrite inside another one does not
    // end the outer one early. textChanged is still emitted and the change is recalculated; the
    // flag just keeps the edit from counting as the user's.
    const bool before = std::exchange(m_rewriting, true);
    box->setText(text);
    m_rewriting = before;
}

void ctrCobro::followCards()
{
    // Reformatting a card box on entering or leaving it is no new amount, so the cash stays put
    // while m_rewriting is set.
    if (!m_cashProposed || m_rewriting)
        return;
    Currency cards;
    for (const CardRowWidgets& row : m_rows)
        cards += m_format.readOrZero(row.amount->text());
    // With a total of 500, a card of 200 leaves 300 proposed in cash. A card of 600 would leave
    // -100 and gives 0 instead. Unreadable card texts count as 0 until they become readable.
    const Currency rest = std::max(Currency(), m_total - cards);
    // A focused box holds the plain number for editing, the others the text with the mask.
    rewrite(txtEfectivo, txtEfectivo->hasFocus() ? m_format.editable(rest) : m_format.format(rest));
}

void ctrCobro::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Proposes the cash again on showing, because focus asked for while the control was off screen
    // may not have reached the box.
    proposeCash();
}

void ctrCobro::MostrarTarjetas(bool shown)
{
    // Visibility is set first, since the layout tests it to decide whether the card rows take up
    // any room.
    PicTarjetas->setVisible(shown);
    layoutPaymentFrame();
}

void ctrCobro::layoutPaymentFrame()
{
    // The designed columns, in rows a finger high where they are touched;
    // what is only read keeps a line's height.
    constexpr int gap = 3;
    const int finger = widgets::kTouchSize;
    // The larger of the design height and the real font height, so a bigger font does not cut off
    // the text.
    const int line = std::max(px(330), QFontMetrics(lblTotal->font()).height() + 4);
    const int caption = std::max(px(kCaptionHeight), ShortcutCaption1->sizeHint().height());
    ShortcutCaption1->setGeometry(0, 0, px(kFrameWidth), caption);

    int y = caption + gap;
    const QList<QWidget*> totals = {eRoundFrame1->findChild<QLabel*>(QStringLiteral("Label1")), lblTotal,
                                    eRoundFrame1->findChild<QLabel*>(QStringLiteral("Label2")), lblImporte, lblC,
                                    lblCambio};
    // The list holds label and amount in pairs, so i / 2 is the row: 0 and 1 share the first, 4
    // and 5 the third. The list order must be kept for this to hold.
    for (int i = 0; i < totals.size(); ++i)
        totals[i]->setGeometry(totals[i]->x(), 2 + (i / 2) * (line + 2), totals[i]->width(), line);
    eRoundFrame1->setGeometry(eRoundFrame1->x(), y, eRoundFrame1->width(), 3 * (line + 2) + 4);

    // Despite its name this is the running height of the right-hand column. Hidden buttons are
    // skipped and leave no hole.
    int right = 0;
    for (QWidget* b : {static_cast<QWidget*>(btnCredit), static_cast<QWidget*>(btnOtro), static_cast<QWidget*>(btnFree)}) {
        if (b->isHidden())
            continue;
        b->setGeometry(0, right, b->width(), finger);
        right += finger + gap;
    }
    Picture1->setGeometry(Picture1->x(), y, Picture1->width(), std::max(right, finger));

    y = eRoundFrame1->geometry().bottom() + 1 + gap;
    lblEfectivo->setGeometry(lblEfectivo->x(), y, lblEfectivo->width(), finger);
    txtEfectivo->setGeometry(txtEfectivo->x(), y, txtEfectivo->width(), finger);
    int bottom = y + finger;

    // Asks whether the cards would show once the frame does, so the layout is also right before
    // the control is first shown or while eR is hidden.
    if (PicTarjetas->isVisibleTo(eR)) {
        lblTarjetas->setGeometry(0, 0, lblTarjetas->width(), line);
        Label3->setGeometry(Label3->x(), 0, Label3->width(), line);
        int rowTop = line + 2;
        // Rows without a card type are hidden by loadCardTypes and take no height, so the block
        // shrinks to the types on offer.
        for (CardRowWidgets& row : m_rows) {
            if (row.amount->isHidden())
                continue;
            for (QWidget* w : {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.amount),
                               static_cast<QWidget*>(row.number)})
                w->setGeometry(w->x(), rowTop, w->width(), finger);
            rowTop += finger + 2;
        }
        PicTarjetas->setGeometry(PicTarjetas->x(), bottom + gap, PicTarjetas->width(), rowTop);
        bottom = PicTarjetas->geometry().bottom() + 1;
    }
    // Aceptar and Cancelar go under the columns; where the room the control
    // has is too short for that, they stand at the foot of the right-hand
    // column instead, under its payment buttons.
    const int room = height() - (eR->height() - eR->body()->height());
    const int below = std::max(bottom, Picture1->geometry().bottom() + 1) + gap;
    const int column = Picture1->geometry().bottom() + 1 + gap;
    // Moves the buttons only if they do not fit below and the column has space for both. Say
    // finger is 44, bottom 400, column 200 and room 420: below is 403, and 403 + 44 + 3 = 450
    // exceeds 420, while 200 + 88 + 6 = 294 fits above 400. Cancelar then stands at 356 and
    // Aceptar at 309.
    if (height() > 0 && below + finger + gap > room && column + 2 * finger + 2 * gap <= bottom) {
        const int left = Picture1->x();
        btnCancel->setGeometry(left, bottom - finger, Picture1->width(), finger);
        btnOK->setGeometry(left, bottom - 2 * finger - gap, Picture1->width(), finger);
        sizeBody(eR, px(kFrameWidth), bottom + gap);
    } else {
        btnOK->setGeometry(m_okLeft, below, px(kAnswerWidth), finger);
        btnCancel->setGeometry(m_cancelLeft, below, px(kAnswerWidth), finger);
        sizeBody(eR, px(kFrameWidth), below + finger + gap);
    }
    // The body size has just changed, so the frame is centred again here and callers other than
    // resizeEvent need not do it.
    centre(eR, contentsRect().size());
}

void ctrCobro::loadCardTypes()
{
    QString error;
    const auto types = cobro::loadCardTypes(m_cnn, &error);
    if (!types) {
        // Rows left from an earlier payment would offer card types that
        // may no longer be there: no cards this time.
        MostrarTarjetas(false);
        ui::msgBox(this, cobro::DbFailure{m_cnn ? m_cnn->lastErrorNumber() : 0, error}.message(),
                   ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        CardRowWidgets& row = m_rows[i];
        // Types fill the rows from the top, so with two types the third row is hidden and its key
        // goes back to 0.
        const bool offered = i < types->size();
        row.label->setVisible(offered);
        row.amount->setVisible(offered);
        row.number->setVisible(offered);
        row.cardType = offered ? types->at(i).key : 0;
        if (offered) {
            row.label->setText(types->at(i).name);
            row.label->setProperty("Tag", types->at(i).key);
        }
    }
    const bool any = !types->isEmpty();
    lblTarjetas->setVisible(any);
    Label3->setVisible(any);
    // Either way the layout runs after the rows' visibility is set, because the heights depend on
    // it.
    if (!any)
        MostrarTarjetas(false);
    else
        layoutPaymentFrame();
}

void ctrCobro::CalcularCambio()
{
    // Works from the texts of the boxes and the rounded total, never from the labels, so it can
    // run at any moment and as often as needed.
    const cobro::Received r = cobro::recalculate(
        m_total, txtEfectivo->text(), {m_rows[0].amount->text(), m_rows[1].amount->text(), m_rows[2].amount->text()},
        m_format);
    lblImporte->setText(m_format.format(r.received));
    lblCambio->setText(m_format.format(r.change));
    lblC->setText(r.stillToCollect() ? QStringLiteral("Por cobrar:") : QStringLiteral("Cambio:"));
}

void ctrCobro::HabilitarReferencia(int row)
{
    QLineEdit* number = m_rows[row].number;
    // Any readable amount other than 0 opens the number box, even a negative one that checkPayment
    // will refuse later. Disabling keeps a number already typed; a row at 0 is ignored when the
    // lines are made.
    const bool enabled = m_format.readOrZero(m_rows[row].amount->text()) != Currency();
    number->setEnabled(enabled);
    // Window background when it can be typed into, button face when not.
    QPalette palette = number->palette();
    // Colours come from the default palette and not from the box's own, which may already hold the
    // grey of an earlier call.
    palette.setColor(QPalette::Base, QPalette().color(enabled ? QPalette::Base : QPalette::Button));
    number->setPalette(palette);
}

std::array<cobro::CardRow, 3> ctrCobro::cardRows() const
{
    std::array<cobro::CardRow, 3> rows;
    for (int i = 0; i < 3; ++i) {
        const CardRowWidgets& w = m_rows[i];
        // isHidden is used so that the answer does not depend on the control being on screen.
        // Hidden rows are handed over with their texts as well; they add nothing because
        // ConfigurarCobro set them to the zero amount.
        rows[i] = cobro::CardRow{!w.label->isHidden() && !PicTarjetas->isHidden(), w.cardType, w.label->text(),
                                 w.amount->text(), w.number->text()};
    }
    return rows;
}

QWidget* ctrCobro::focusTarget(cobro::Focus focus) const
{
    switch (focus) {
    case cobro::Focus::Cash: return txtEfectivo;
    case cobro::Focus::Card1: return m_rows[0].amount;
    case cobro::Focus::Card2: return m_rows[1].amount;
    case cobro::Focus::Card3: return m_rows[2].amount;
    case cobro::Focus::Number1: return m_rows[0].number;
    case cobro::Focus::Number2: return m_rows[1].number;
    case cobro::Focus::Number3: return m_rows[2].number;
    case cobro::Focus::None: break;
    }
    // Reached for Focus::None; ValidarCobro then leaves the focus where it is.
    return nullptr;
}

void ctrCobro::releaseLines()
{
    // Lines go before the currency because each of them points at it.
    qDeleteAll(m_lines);
    m_lines.clear();
    delete m_linesCurrency;
    m_linesCurrency = nullptr;
}

// Checks, asks, builds the card lines and only then emits. Each failure returns false with the
// panel still open and no signal sent, so the cashier can correct the amounts and press again.
bool ctrCobro::ValidarCobro()
{
    const std::array<cobro::CardRow, 3> rows = cardRows();
    const cobro::PaymentCheck check = cobro::checkPayment(m_total, txtEfectivo->text(), rows, m_format);
    if (!check.accepted) {
        ui::msgBox(this, check.message, check.icon, ui::Buttons::Ok, check.title);
        if (QWidget* target = focusTarget(check.focus))
            target->setFocus();
        return false;
    }

    // The question is asked only for a large change. Any answer but Yes goes back to the cash box
    // with its amount selected, ready to be typed over.
    if (cobro::changeNeedsConfirmation(check.change)
        && ui::msgBox(this, cobro::largeChangeQuestion(check.received, m_total, check.change, m_format),
                      ui::Icon::Question, ui::Buttons::YesNo, kTitle)
               != ui::Answer::Yes) {
        proposeCash();
        return false;
    }

    // Lines of an earlier acceptance are dropped even when this payment has no cards, so a cash
    // payment is emitted with an empty list. Objects received with a previous OnClickOK are gone
    // after this.
    releaseLines();
    if (check.cards[0] + check.cards[1] + check.cards[2] > Currency()) {
        QString error;
        // The new lines and their currency become children of this control, which keeps them until
        // the next releaseLines or its own end.
        auto lines = cobro::makeCardLines(m_cnn, m_divisa, rows, check.cards, this, &error);
        if (!lines) {
            ui::msgBox(this, error, ui::Icon::Warning, ui::Buttons::Ok, kTitle);
            return false;
        }
        m_linesCurrency = lines->currency;
        for (QObject* line : std::as_const(lines->lines))
            m_lines << line;
    }
    // The cash goes out as typed, not reduced by the change: 200 handed over for a total of 150 is
    // emitted as cash 200 and change 50.
    emit OnClickOK(m_pkVenta, m_total, check.cash, check.change, m_lines, m_catIngreso, m_referencia, m_notas,
                   m_fecha);
    return true;
}

void ctrCobro::CerrarFacturacion()
{
    // Safe to call when no invoice is open: it merely restores the payment frame. The folio and
    // the chosen customer are not touched here.
    eR->show();
    eRF->hide();
    m_facturar = false;
}

void ctrCobro::showCustomer(qint32 key, const QString& text)
{
    m_customer = key;
    txtCliente->setText(text);
    MostrarDomicilio(key);
}

void ctrCobro::FacturarVenta()
{
    m_facturar = true;
    txtCliente->clear();
    // A customer left from an earlier sale must never be invoiced by
    // mistake: this sale's own customer, or none until one is chosen.
    m_customer = 0;
    lblDir->clear();
    // The folio field gets the data root given to SetDataObjects, so that call has to come before
    // this one.
    eFolio->Setup(m_root, 4);
    eR->hide();
    eRF->show();
    // Read after the frame is shown and the old customer cleared. If reading fails, the frame
    // stays open with customer 0, and one can still be chosen through the search.
    const cobro::SaleCustomerRead read = cobro::readSaleCustomer(m_cnn, m_pkVenta);
    if (read.failure) {
        ui::msgBox(this, read.failure->message(), ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        return;
    }
    if (read.customer) {
        // The bare name is kept apart from the "code-name" text in the box, because openSearch
        // uses it as the text to look for.
        m_customerTag = read.customer->name;
        txtCliente->setProperty("Tag", m_customerTag);
        showCustomer(read.customer->key, read.customer->display());
    }
}

void ctrCobro::MostrarDomicilio(qint32 customer)
{
    const QString address = DomicilioFiscalTexto(customer, m_cnn);
    lblDir->setText(address.isEmpty() ? QStringLiteral("No se pudo mostrar...") : address);
}

void ctrCobro::openSearch(bool newCustomer)
{
    // ctrB can be gone or lack the needed members, so both are tested before anything is hidden.
    if (!m_searchPlugged || !ctrB) {
        ui::msgBox(this, QStringLiteral("La búsqueda de clientes no está disponible en este equipo."),
                   ui::Icon::Information, ui::Buttons::Ok, kTitle);
        return;
    }
    ctrB->setGeometry(0, 0, width(), height());
    ctrB->setProperty("EditAfterFind", true);
    ctrB->show();
    ctrB->raise();
    ctrB->setProperty("AlwaysShowResult", true);
    ctrB->setProperty("DivisaPredeterminada", m_divisa);
    if (newCustomer) {
        // The search is known here as a plain QWidget, so its methods are called by name and its
        // options set as properties. That lets a host plug in a class this code has no header for.
        QMetaObject::invokeMethod(ctrB, "NewCustomer");
    } else {
        QMetaObject::invokeMethod(ctrB, "ShowFind", Q_ARG(QString, QString()));
        QMetaObject::invokeMethod(ctrB, "SetDefaultText", Q_ARG(QString, m_customerTag.trimmed()));
    }
    // The invoice frame comes back through searchChose or searchCancelled, so one of those has to
    // be reached for the user to return to it.
    eRF->hide();
}

void ctrCobro::setCustomerSearch(QWidget* search)
{
    // Null is ignored and the current search stays. Otherwise this control becomes the parent of
    // the new one and deletes the one before.
    if (!search)
        return;
    delete ctrB.data();
    ctrB = search;
    search->setParent(this);
    search->setObjectName(QStringLiteral("ctrB"));
    search->hide();
    const QMetaObject* meta = search->metaObject();
    const auto has = [meta](const char* signature) {
        // Signatures are normalized first, because indexOfSignal compares exact text and a stray
        // space would make an existing signal look absent.
        return meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData()) >= 0;
    };
    bool chose = false;
    // The key may come as int or as a 64-bit number, depending on the search. Only one of the two
    // is connected, so a choice is not handled twice.
    if (has("OnClickOK(int,QString,QString,QString)"))
        chose = connect(search, SIGNAL(OnClickOK(int, QString, QString, QString)), this,
                        SLOT(searchChose(int, QString, QString, QString)));
    else if (has("OnClickOK(qlonglong,QString,QString,QString)"))
        chose = connect(search, SIGNAL(OnClickOK(qlonglong, QString, QString, QString)), this,
                        SLOT(searchChose64(qlonglong, QString, QString, QString)));
    // Cancel and focus signals are optional; their absence does not keep the search from being
    // used.
    if (has("OnClickCancel()"))
        connect(search, SIGNAL(OnClickCancel()), this, SLOT(searchCancelled()));
    if (has("OnCtrlGotFocus(QObject*)"))
        connect(search, SIGNAL(OnCtrlGotFocus(QObject*)), this, SLOT(searchFocus(QObject*)));
    else if (has("OnCtrlGotFocus(QWidget*)"))
        connect(search, SIGNAL(OnCtrlGotFocus(QWidget*)), this, SLOT(searchFocusWidget(QWidget*)));
    // Usable means that a choice can come back and that a find can be started. Without either,
    // openSearch shows its message instead of opening a screen that leads nowhere.
    m_searchPlugged = chose && meta->indexOfMethod("ShowFind(QString)") >= 0;
    if (!m_searchPlugged)
        qWarning("ctrCobro: the customer search lacks OnClickOK or ShowFind; it is not used");
    if (m_cnn)
        QMetaObject::invokeMethod(search, "SetConnection", Q_ARG(db::Connection*, m_cnn.data()));
}

void ctrCobro::searchChose(int PK, const QString& ID, const QString& Desc, const QString& /*Notas*/)
{
    if (ctrB)
        ctrB->hide();
    // Changes the panel only. The customer is written into the sale later, in
    // ConfirmarFacturacion.
    m_customer = PK;
    txtCliente->setText(ID + u'-' + Desc);
    eRF->show();
    MostrarDomicilio(PK);
}

void ctrCobro::searchChose64(qlonglong PK, const QString& ID, const QString& Desc, const QString& Notas)
{
    // A key that does not fit an int becomes 0, meaning no customer, instead of wrapping round to
    // some other key: 3000000000 would otherwise turn into -1294967296.
    searchChose(PK > std::numeric_limits<int>::max() || PK < 0 ? 0 : static_cast<int>(PK), ID, Desc, Notas);
}

void ctrCobro::searchCancelled()
{
    // The customer chosen before the search was opened is kept.
    eRF->show();
    if (ctrB)
        ctrB->hide();
}

void ctrCobro::searchFocus(QObject* Ctr)
{
    emit OnCtrlGotFocus(Ctr);
}

// A slot of its own because string-based connections match parameter types by text, so a signal
// with QWidget* cannot be joined to the slot that takes QObject*.
void ctrCobro::searchFocusWidget(QWidget* Ctr)
{
    emit OnCtrlGotFocus(Ctr);
}

// Goes from the cheapest check to the folio and stops at the first problem with the invoice frame
// still open. Success returns to the payment frame with m_facturar still set; the payment itself
// is confirmed there afterwards.
bool ctrCobro::ConfirmarFacturacion()
{
    const QString choice = cobro::invoiceCustomerChoiceProblem(m_customer, m_clientePred);
    if (!choice.isEmpty()) {
        ui::msgBox(this, choice, ui::Icon::Information, ui::Buttons::Ok, kTitle);
        return false;
    }
    // The chosen customer is the sale's at once, whatever the invoice's own
    // checks say of it next.
    if (const auto failure = cobro::writeSaleCustomer(m_cnn, m_pkVenta, m_customer)) {
        ui::msgBox(this, failure->message(), ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        return false;
    }
    // An invoice cannot be made without the customer's valid tax id.
    const QString taxId = cobro::invoiceTaxIdProblem(m_cnn, m_customer);
    if (!taxId.isEmpty()) {
        ui::msgBox(this, taxId, ui::Icon::Information, ui::Buttons::Ok, kTitle);
        return false;
    }
    // Asked for last, so no folio object is requested for a customer that was refused. A failure
    // here does not undo the customer already written into the sale.
    QObject* folio = eFolio->Folio(this);
    if (!folio) {
        ui::msgBox(this, QStringLiteral("Error al crear folio."), ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        return false;
    }
    setFolioFacturacion(folio);
    eRF->hide();
    eR->show();
    return true;
}

bool ctrCobro::isAmountBox(QObject* object) const
{
    return object == txtEfectivo || object == m_rows[0].amount || object == m_rows[1].amount ||
           object == m_rows[2].amount;
}

// Returns true when the event is used up and must not reach the box. Three members carry the state
// between events: m_proposal is the box whose amount is still an untouched suggestion,
// m_focusTouch the box that a touch has just given the focus, and m_rewriting marks texts set by
// the code.
bool ctrCobro::amountBoxEvent(QLineEdit* amountBox, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Coming back from another window (the on-screen keypad) the box
        // is still being edited: its text stays as the user left it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // The user edits the plain number, without symbol or grouping.
        // A text that is not an amount (pasted) stays as it is, so that
        // accepting names it instead of silently counting 0.
        const QString text = amountBox->text().trimmed().isEmpty() ? QStringLiteral("0") : amountBox->text();
        const auto amount = m_format.read(text);
        // With the mask "$ #,#.00" the text "$ 150.50" turns into "150.5" on entry and gets its
        // mask back on leaving.
        rewrite(amountBox, amount ? cobro::AmountFormat::plain(*amount) : text);
        amountBox->selectAll();
        m_proposal = amountBox;
        // Qt delivers the focus before the press that caused it, so this remembers that the coming
        // press belongs to the same touch.
        m_focusTouch = reason == Qt::MouseFocusReason ? amountBox : nullptr;
        emit OnCtrlGotFocus(amountBox);
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // Leaving the box accepts what it holds; a proposal does not survive the loss of focus.
        if (m_proposal == amountBox)
            m_proposal = nullptr;
        // An emptied box comes back as a formatted 0, whereas text that does not read is left as
        // typed for checkPayment to name.
        const QString text = amountBox->text().trimmed().isEmpty() ? QStringLiteral("0") : amountBox->text();
        const auto amount = m_format.read(text);
        rewrite(amountBox, amount ? m_format.format(*amount) : text);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_focusTouch == amountBox || !amountBox->hasFocus() || m_proposal == amountBox) {
            // The touch that brings the focus, or that lands on a proposal
            // not yet touched, selects the whole amount; the press does not
            // go on to put the caret somewhere in it.
            m_focusTouch = nullptr;
            amountBox->setFocus(Qt::MouseFocusReason);
            amountBox->selectAll();
            m_proposal = amountBox;
            return true;
        }
        // A touch inside the focused box places the caret: the user edits.
        m_proposal = nullptr;
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_proposal == amountBox) {
            const QString typed = key->text();
            // On a proposal one stroke removes the whole amount, not just a character. Clearing
            // counts as an edit by the user, so in the cash box it also stops followCards.
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
                m_proposal = nullptr;
                amountBox->clear();
                return true;
            }
            // Whatever the caret and selection, the first digit or point
            // typed replaces the proposal.
            if (typed == QLatin1String(".") || typed == QLatin1String(",")
                || (typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9')) {
                // The box is emptied and the key then goes on to it as usual: typing 2 over the
                // proposal 150.00 gives "2". Modifier keys alone do not end the proposal, since a
                // shifted digit may follow them.
                m_proposal = nullptr;
                amountBox->clear();
            } else if (typed.isEmpty() && key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control
                       && key->key() != Qt::Key_Alt && key->key() != Qt::Key_Meta) {
                // Moving the caret: the user edits the amount.
                m_proposal = nullptr;
            }
        }
        // Judged after the proposal is cleared, so a point typed first is compared with an empty
        // box and not with the point of the old amount.
        if (widgets::amountKeyRefused(*amountBox, *key))
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}

bool ctrCobro::eventFilter(QObject* watched, QEvent* event)
{
    // The cast below relies on this test, which matches only the four line edits themselves.
    if (isAmountBox(watched)) {
        if (amountBoxEvent(static_cast<QLineEdit*>(watched), event))
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // The reference boxes report their focus to the host but are otherwise left to Qt, with no
        // proposal and no key filter.
        for (const CardRowWidgets& row : m_rows)
            if (watched == row.number)
                emit OnCtrlGotFocus(row.number);
        if (watched == txtRefOtra)
            emit OnCtrlGotFocus(txtRefOtra);
    }
    return QWidget::eventFilter(watched, event);
}

void ctrCobro::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Runs before the centring because the new height can move the buttons and so change the size
    // of eR.
    layoutPaymentFrame();
    const QSize inner = contentsRect().size();
    BK->setGeometry(0, 0, inner.width(), inner.height());
    BK->lower();
    centre(eR, inner);
    centre(eRF, inner);
    centre(eOF, inner);
    if (ctrB) {
        centre(ctrB, inner);
        ctrB->setGeometry(ctrB->x(), ctrB->y(), inner.width(), inner.height());
    }
}

} // namespace fingerkit
