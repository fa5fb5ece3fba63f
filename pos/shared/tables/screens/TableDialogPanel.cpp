/*
 * Builds two frames on one panel, a global discount and a tip for the selected account, and
 * carries the cashier's entries to the sale logic and to the callbacks of the screen.
 * AbrirDescuento and AbrirPropina both check the account and the permission, take the lock, fill
 * the amounts under m_reglas and then show their frame while hiding the other. From there the text
 * boxes drive the work: a change in one box recalculates the others, with m_reglas.llenando
 * telling the handlers of the discount boxes which changes come from the code. The discount ends
 * in btnDescOKClick, the tip in propina, and both Cancel buttons in cancelar.
 */
#include "pos/shared/tables/screens/TableDialogPanel.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/TableServiceState.h"

#include "framework/core/TypedNumber.h"
#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TextFields.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace pos {

namespace ts = tableservice;

namespace {

// A frame of the dialog panel, hidden until an operation shows it.
QFrame* panelFrame(QWidget* panel, const char* name, double width, double height)
{
    // The explicit hide() matters: Qt shows the children of a widget together with it unless they
    // were hidden by a call of their own. Without it, showing the panel for one operation would
    // bring up the other frame too.
    auto* frame = new QFrame(panel);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::Box);
    placeTwips(frame, 0, 0, width, height);
    frame->hide();
    return frame;
}

// A right-aligned amount label of a frame.
QLabel* amountLabel(QWidget* frame, const char* name, double left, double top, double width)
{
    auto* label = new QLabel(frame);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(label, left, top, width, 300);
    return label;
}

const QString kValorIncorrecto = QStringLiteral("Valor incorrecto.");
const QString kHintCortesia =
    QString::fromUtf8("Valor incorrecto. Realice el cobro por cortesía si desea un importe total de cero.");

} // namespace

// m_reglas reads the logic pointer from m_screen, not from the parameter, which has been moved
// from by then; this relies on m_screen being declared before m_reglas. The callbacks
// keyboardTarget, facturaImpideCambios and agregarPropina are tested before use and may be left
// empty. The others are called untested, so the screen must set them.
TableDialogPanel::TableDialogPanel(TableDialogScreen screen, QWidget* parent)
    : QFrame(parent), m_screen(std::move(screen)), m_reglas(m_screen.logic)
{
    setObjectName(QStringLiteral("picDialog"));
    // The band is created before the two frames because Qt stacks later siblings above earlier
    // ones: made after them, it would cover the frames once AjustarBanda stretches it over the
    // panel.
    m_bk = new widgets::CaptionBand(QString(), this);
    m_bk->setObjectName(QStringLiteral("Bk"));
    hide();
    buildTipControls();
    buildDiscountControls();
}

void TableDialogPanel::AjustarBanda()
{
    m_bk->setGeometry(0, 0, width(), height());
}

QString TableDialogPanel::dinero(const QVariant& amount) const
{
    return ts::dinero(m_screen.logic, amount);
}

// The tip frame: the amounts before and after taxes, a percentage that
// works out the tip on each, the amount typed by the user, each handed to
// the tip operation by its button, and two buttons that empty a box.
void TableDialogPanel::buildTipControls()
{
    // Rows 900 twips apart hold a box and its button of 750 twips, so no
    // touch target covers another and every caption reads whole.
    m_eRP = panelFrame(this, "eRP", 8000, 5600);
    const auto caption = [this](const QString& text, double top) {
        auto* label = new QLabel(text, m_eRP);
        placeTwips(label, 300, top, 2400, 300);
    };
    caption(QStringLiteral("Antes de impuestos:"), 150);
    m_lblTAntesI = amountLabel(m_eRP, "lblTAntesI", 2700, 150, 1500);
    caption(QString::fromUtf8("Después de impuestos:"), 500);
    m_lblTDespuesI = amountLabel(m_eRP, "lblTDespuesI", 2700, 500, 1500);
    // The box in one row ends 150 twips before the next begins: 1000 + 750 = 1750, and the second
    // row starts at 1900. Boxes and buttons take their top from this array, so a row moves as a
    // whole.
    const double rows[] = {1000, 1900, 2800, 3700};
    const auto box = [this](const char* name, double top) {
        auto* edit = new QLineEdit(m_eRP);
        edit->setObjectName(QString::fromLatin1(name));
        placeTwips(edit, 300, top, 1500, 750);
        return edit;
    };
    m_txtPProp = box("txtPProp", rows[0]);
    m_txtProp1 = box("txtProp1", rows[1]);
    m_txtProp2 = box("txtProp2", rows[2]);
    m_txtIPropina = box("txtIPropina", rows[3]);
    const auto button = [this](const char* name, const QString& caption, double left, double top, double width) {
        widgets::TouchButton* b = namedButton(m_eRP, name, caption);
        placeTwips(b, left, top, width, 750);
        return b;
    };
    // The three tip buttons differ just in the box they hand to propina. The text is read when the
    // button is pressed, so an amount the cashier corrected by hand after the percentage filled it
    // in is the one that counts.
    connect(button("btnPAI", QStringLiteral("% Antes de impuestos"), 1950, rows[1], 4000), &QAbstractButton::clicked,
            this, [this] { propina(m_txtProp1); });
    connect(button("btnPDI", QString::fromUtf8("% Después de impuestos"), 1950, rows[2], 4000),
            &QAbstractButton::clicked, this, [this] { propina(m_txtProp2); });
    connect(button("KewlButtons1", QStringLiteral("Establecer este importe de propina"), 1950, rows[3], 4000),
            &QAbstractButton::clicked, this, [this] { propina(m_txtIPropina); });
    // Clearing the percentage raises textChanged when there was text in the box, so txtPPropChange
    // runs with an empty box, which it reads as 0, and both calculated tips go back to zero.
    connect(button("KewlButtons2", QStringLiteral("<- 0%"), 1950, rows[0], 1500), &QAbstractButton::clicked, this, [this] {
        m_txtPProp->clear();
        m_txtPProp->setFocus();
    });
    connect(button("KewlButtons3", QStringLiteral("= $ 0"), 6100, rows[3], 1600), &QAbstractButton::clicked, this, [this] {
        m_txtIPropina->clear();
        m_txtIPropina->setFocus();
    });
    connect(button("btnPropCancel", QStringLiteral("Cancelar"), 5700, 4700, 2000), &QAbstractButton::clicked, this,
            [this] { cancelar(); });
    connect(m_txtPProp, &QLineEdit::textChanged, this, [this] { txtPPropChange(); });
}

// The global-discount frame: the account's amounts, the discount as a
// percentage or as an amount (each works the other out) and the total left.
void TableDialogPanel::buildDiscountControls()
{
    // The two boxes are a finger high; each caption is centred on its box.
    m_eRDesc = panelFrame(this, "eRDesc", 5000, 4500);
    const auto row = [this](const QString& caption, double top) {
        auto* label = new QLabel(caption, m_eRDesc);
        placeTwips(label, 300, top, 2000, 300);
    };
    const auto value = [this](const char* name, double top) { return amountLabel(m_eRDesc, name, 2400, top, 2200); };
    // The offset of 225 centres a box of 750 on a caption of 300, since (750 - 300) / 2 = 225. For
    // the percentage row at 1475 the caption spans 1475 to 1775 and the box 1250 to 2000; the
    // discount box then starts at 2325 - 225 = 2100, clear of it.
    const auto box = [this](const char* name, double top) {
        auto* edit = new QLineEdit(m_eRDesc);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight);
        placeTwips(edit, 2400, top - 225, 2200, 750);
        return edit;
    };
    const struct
    {
        const char* caption;
        double top;
    } rows[] = {{"Subtotal:", 150}, {"Impuestos:", 500}, {"Total:", 850}, {"% Descuento:", 1475},
                {"Descuento:", 2325}, {"Total con descuento:", 3000}};
    for (const auto& r : rows)
        row(QString::fromUtf8(r.caption), r.top);
    m_lblDescSub1 = value("lblDescSub1", 150);
    m_lblDescI = value("lblDescI", 500);
    m_lblDescT1 = value("lblDescT1", 850);
    m_txtP1 = box("txtP1", 1475);
    m_txtD1 = box("txtD1", 2325);
    m_lblDescT2 = value("lblDescT2", 3000);
    widgets::TouchButton* ok = namedButton(m_eRDesc, "btnDescOK", QStringLiteral("Aceptar"));
    placeTwips(ok, 300, 3550, 2000, 750);
    widgets::TouchButton* cancel = namedButton(m_eRDesc, "btnDescCancel", QStringLiteral("Cancelar"));
    placeTwips(cancel, 2600, 3550, 2000, 750);
    connect(ok, &QAbstractButton::clicked, this, [this] { btnDescOKClick(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { cancelar(); });
    // These two handlers write to each other's box. The flag m_reglas.llenando, raised around
    // those writes, keeps one change from bouncing back and forth and from rewriting the text the
    // cashier is typing.
    connect(m_txtP1, &QLineEdit::textChanged, this, [this] { txtP1Change(); });
    connect(m_txtD1, &QLineEdit::textChanged, this, [this] { txtD1Change(); });
}

// Shared end of the three tip buttons. A text that importePropina refuses is explained and leaves
// the cashier in the box, with nothing handed over. An accepted amount goes to the screen's
// callback; this method itself neither closes the panel nor releases the account.
void TableDialogPanel::propina(QLineEdit* box)
{
    QString error;
    const std::optional<Currency> amount = ts::DescuentoPropina::importePropina(box->text(), &error);
    if (!amount) {
        ui::msgBox(this, error, ui::Icon::Information);
        box->setFocus();
        return;
    }
    if (m_screen.agregarPropina)
        m_screen.agregarPropina(*amount);
}

// Works from the current size of the panel, so it is called at each opening instead of once when
// the frames are built.
void TableDialogPanel::centrar(QWidget* frame)
{
    frame->move((width() - frame->width()) / 2, (height() - frame->height()) / 2);
}

// Opens the discount frame in a fixed order: lock, deal with an earlier discount, read the total,
// fill, show. Every way out has to lower llenando again, or the discount boxes would stop reacting
// to typing; once the lock is held, the ways out before the frame is shown also have to release
// it, which is what stop() is for.
void TableDialogPanel::AbrirDescuento(const QString& subtotal, const QString& taxes)
{
    cAppLogic* logic = m_screen.logic;
    m_reglas.llenando = true;
    const qint64 key = m_screen.cuentaSeleccionada();
    // The lock is the last condition on purpose: the tests run from left to right and end at the
    // first that fails, so an account that is not valid or a user without the permission leaves
    // nothing locked.
    if (key < 1 || !logic || !ts::concedido(m_screen.users, "QJ1-20-11-011") || !m_reglas.bloquear(key)) {
        m_reglas.llenando = false;
        return;
    }
    rulecore::cActions* rules = logic->TlvnBLogic();
    const double before = rules->ObtenerPorcDescuentoGlobal(key);
    const auto stop = [this] {
        m_reglas.liberar();
        m_reglas.llenando = false;
    };
    // A negative percentage means the earlier discount could not be read, which LastErrDescrip
    // explains. The cashier may go on, and in that case nothing is removed. Zero means there is no
    // earlier discount and skips both questions.
    if (before < 0) {
        if (ui::msgBox(this,
                       QStringLiteral("Error(") + rules->LastErrDescrip
                           + QStringLiteral("). No se pudo confirmar descuentos anteriores.\r\n")
                           + QString::fromUtf8("¿Desea continuar y aplicar un nuevo descuento?"),
                       ui::Icon::Warning, ui::Buttons::YesNo)
            == ui::Answer::No)
            return stop();
    } else if (before > 0) {
        if (ui::msgBox(this,
                       QString::fromUtf8("Ya existen un descuento aplicado.¿Desea continuar y cancelar el descuento "
                                         "actual?"),
                       ui::Icon::Question, ui::Buttons::YesNo)
            == ui::Answer::No)
            return stop();
        if (!rules->QuitarUltimoDescuentoGlobal(key, true)) {
            ui::msgBox(this, QString::fromUtf8("Error al quitar último descuento global."), ui::Icon::Warning);
            return stop();
        }
        // The screen is read again before abrirDescuento asks it for the total column below.
        // Otherwise the new discount would be worked out on a total that still has the removed one
        // in it.
        m_screen.actualizarTodo();
    }
    m_reglas.tomarVenta(key);
    centrar(m_eRDesc);
    m_lblDescSub1->setText(subtotal);
    m_lblDescI->setText(taxes);
    m_reglas.abrirDescuento(m_screen.campoCuenta(ts::ColTotal));
    m_lblDescT1->setText(dinero(QVariant::fromValue(m_reglas.totalDescuento())));
    m_lblDescT2->setText(m_lblDescT1->text());
    // Both boxes change while llenando is still raised, so neither handler takes these starting
    // values for something the cashier typed.
    m_txtP1->setText(QStringLiteral("0"));
    m_txtD1->setText(dinero(0));
    m_reglas.llenando = false;
    m_eRP->hide();
    m_screen.mostrarPanel();
    m_eRDesc->show();
}

// Returns true for a refusal, so a handler can stop at once. Putting "0" in the box raises
// textChanged while llenando is down, so the same handler runs again for the zero, nested in this
// call, and brings the other fields in line with it. The outer handler must therefore not go on
// with the refused value.
bool TableDialogPanel::rechazado(QLineEdit* box, ts::Revision revision)
{
    QString why;
    switch (revision) {
    case ts::Revision::Aceptado:
        return false;
    case ts::Revision::Incorrecto:
        why = kValorIncorrecto;
        break;
    case ts::Revision::MayorAlTotal:
        why = QStringLiteral("El descuento no pude ser mayor al total.");
        break;
    case ts::Revision::Cortesia:
        why = kHintCortesia;
        break;
    }
    ui::msgBox(this, why, ui::Icon::Information);
    box->setText(QStringLiteral("0"));
    return true;
}

void TableDialogPanel::txtP1Change()
{
    if (m_reglas.llenando)
        return;
    // While it is being typed a text may not read yet ("," alone): nothing
    // follows from it until it does; accepting names what does not read.
    const core::TypedNumber typed = core::readTypedNumber(m_txtP1->text());
    if (!typed.ok() && !typed.empty)
        return;
    // An empty box gets this far and counts as 0, so wiping the percentage also resets the
    // discount and the final total instead of leaving the figures of the last number typed.
    const double p = typed.ok() ? typed.toDouble() : 0.0;
    if (rechazado(m_txtP1, ts::DescuentoPropina::revisarPorcentajeDescuento(p)))
        return;
    m_reglas.llenando = true;
    const Currency discount = m_reglas.montoDePorcentaje(m_reglas.totalDescuento(), p);
    m_txtD1->setText(dinero(QVariant::fromValue(discount)));
    // The discount is subtracted as an amount already worked out, so the two figures shown add up
    // to the total: with a total of 200 and a discount of 20, this label reads 180.
    m_lblDescT2->setText(dinero(QVariant::fromValue(m_reglas.totalDescuento() - discount)));
    m_reglas.llenando = false;
}

// The mirror of txtP1Change. The amount typed stays as it is and the percentage box follows it.
// That box is what btnDescOKClick reads, so an amount typed here reaches the sale by way of its
// percentage.
void TableDialogPanel::txtD1Change()
{
    if (m_reglas.llenando)
        return;
    const core::TypedNumber typed = core::readTypedNumber(m_txtD1->text());
    if (!typed.ok() && !typed.empty)
        return;
    const Currency d = typed.ok() ? typed.toCurrency().value_or(Currency()) : Currency();
    if (rechazado(m_txtD1, m_reglas.revisarDescuento(d)))
        return;
    m_reglas.llenando = true;
    // The percentage to four decimals, as plain text.
    m_txtP1->setText(vb::Format(m_reglas.porcentajeDeDescuento(d), QString()));
    m_lblDescT2->setText(dinero(QVariant::fromValue(m_reglas.totalDescuento() - d)));
    m_reglas.llenando = false;
}

void TableDialogPanel::btnDescOKClick()
{
    QString error;
    const std::optional<double> typed = core::typedDouble(m_txtP1->text(), &error);
    // A blank box also gives no number but is let through here: it becomes 0 below and gets the
    // request for a percentage, which tells the cashier more than a reading error would.
    if (!typed && !m_txtP1->text().trimmed().isEmpty()) {
        ui::msgBox(this, error, ui::Icon::Information);
        m_txtP1->setFocus();
        return;
    }
    const double p = typed.value_or(0.0);
    if (p <= 0) {
        ui::msgBox(this, QStringLiteral("Indique un porcentaje de descuento."), ui::Icon::Information);
        m_txtP1->setFocus();
        return;
    }
    // The account the frame was opened for and locked.
    const qint64 key = m_reglas.venta();
    cAppLogic* logic = m_screen.logic;
    if (key < 1 || !logic)
        return;
    rulecore::cActions* rules = logic->TlvnBLogic();
    if (rules->DistribuirDescuentosEnVenta(key, p, true)) {
        m_screen.actualizarTodo();
        m_screen.cerrarPanel();
    } else {
        ui::msgBox(this, QStringLiteral("Error al aplicar descuento. ") + rules->LastErrDescrip, ui::Icon::Warning);
    }
    // The key is the local copy taken above, because closing the panel may already have made
    // m_reglas forget the account through Cerrado.
    logic->DesbloquearVenta(key);
}

// The release comes before the closing: Cerrado makes m_reglas forget its account, and after that
// there would be nothing left to tell liberar which one to unlock.
void TableDialogPanel::cancelar()
{
    m_reglas.liberar();
    m_screen.cerrarPanel();
}

void TableDialogPanel::AbrirPropina(const QString& tip)
{
    const qint64 key = m_screen.cuentaSeleccionada();
    if (key < 1 || !m_screen.logic || !ts::concedido(m_screen.users, "QJ1-20-11-012"))
        return;
    // A sale that must not change is turned away before the lock is asked for, so this way out has
    // nothing to release.
    if (m_screen.facturaImpideCambios && m_screen.facturaImpideCambios(key))
        return;
    if (!m_reglas.bloquear(key))
        return;
    centrar(m_eRP);
    m_reglas.abrirPropina(m_screen.campoCuenta(ts::ColSubtotal), m_screen.campoCuenta(ts::ColDescuento1),
                          m_screen.campoCuenta(ts::ColDescuento2), m_screen.campoCuenta(ts::ColTotal));
    m_lblTAntesI->setText(dinero(QVariant::fromValue(m_reglas.antesImpuestos())));
    m_lblTDespuesI->setText(dinero(QVariant::fromValue(m_reglas.despuesImpuestos())));
    // The percentage is emptied before the two calculated tips are set: if it held text from an
    // earlier opening, its handler runs and writes to both boxes, and the lines below then replace
    // what it wrote.
    m_txtPProp->setText(QString());
    m_txtProp1->setText(dinero(0));
    m_txtProp2->setText(dinero(0));
    // The account panel's tip comes as formatted money; without its signs it is a plain number the
    // cashier can edit, "$1,234.50" becoming "1234.50".
    m_txtIPropina->setText(QString(tip).remove(QLatin1Char('$')).remove(QLatin1Char(',')).trimmed());
    m_eRDesc->hide();
    m_screen.mostrarPanel();
    m_eRP->show();
}

// Needs no llenando guard: the two boxes it fills have no textChanged handler, so nothing comes
// back to it. The amounts are written as plain numbers with the configured decimals, ready to be
// read again by propina.
void TableDialogPanel::txtPPropChange()
{
    const core::TypedNumber typed = core::readTypedNumber(m_txtPProp->text());
    if (!typed.ok() && !typed.empty)
        return;
    const double p = typed.ok() ? typed.toDouble() : 0.0;
    if (rechazado(m_txtPProp, ts::DescuentoPropina::revisarPorcentajePropina(p)))
        return;
    const int decimals = m_reglas.decimales();
    m_txtProp1->setText(m_reglas.montoDePorcentaje(m_reglas.antesImpuestos(), p).toString(decimals));
    m_txtProp2->setText(m_reglas.montoDePorcentaje(m_reglas.despuesImpuestos(), p).toString(decimals));
}

// The boxes txtProp1 and txtProp2, filled from the percentage, are left out, so their keys and
// focus take the ordinary course of a line edit.
bool TableDialogPanel::esCajaImporte(QObject* watched) const
{
    return watched && (watched == m_txtP1 || watched == m_txtD1 || watched == m_txtPProp || watched == m_txtIPropina);
}

bool TableDialogPanel::FiltrarCaja(QObject* watched, QEvent* event)
{
    if (!esCajaImporte(watched))
        return false;
    // The cast holds because esCajaImporte has just matched the object against the panel's own
    // line edits. A refused key is swallowed by returning true; a focus event is acted on and
    // still passed on, since the box needs it to show its caret.
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress && widgets::amountKeyRefused(*box, *static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::FocusIn) {
        if (m_screen.keyboardTarget)
            m_screen.keyboardTarget(box);
        // A zero in the tip boxes is removed on entry so typing starts in an empty box. The
        // discount boxes keep their "0" and rely on the selection below to have it replaced.
        if ((box == m_txtPProp || box == m_txtIPropina) && core::readTypedNumber(box->text()).toDouble() == 0)
            box->clear();
        // The whole text is selected, also once the touch that gave the
        // focus has placed its caret: what the cashier types replaces
        // the "0" shown instead of landing beside it.
        box->selectAll();
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return false;
}

} // namespace pos
