/*
 * Places the widgets of the delivery screen and handles its keyboard, focus and closing events.
 * Positions are worked out in twips from the current window size. layoutScreen sets the outer
 * boxes first, and the Ajustar methods then read those boxes back to fit what lies inside, so
 * their order matters. The event filter keeps the two cash boxes as plain decimals while they are
 * edited and as formatted money otherwise.
 */
#include "pos/tillfront/frmHomeDelivery.h"
#include "pos/tillfront/DeliveryScreenParts.h"

#include "pos/tillfront/CashierShell.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/cAppLogic.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace tillfront {

using namespace deliveryscreen;

// --- layout ---------------------------------------------------------------

void frmHomeDelivery::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sizes that arrive while the form does not fill the screen are passed to the base class and
    // leave the layout alone.
    if (pos::onWholeScreen(this))
        layoutScreen();
}

// Lays out the left panel from top to bottom, then the bars and the list to its right. Each top is
// derived from the element above it, so a taller preparation button pushes down the caption and
// the grid of delivery people.
void frmHomeDelivery::layoutScreen()
{
    const double screenWidth = tw(width());
    const double screenHeight = tw(height());
    const double panelHeight = screenHeight - FootBand;
    place(PicPanel, 0, 0, PanelWidth, panelHeight);
    place(lbl1, 0, 0, PanelWidth, CaptionHeight);
    const double prepTop = CaptionHeight + 100;
    const double prepWidth = PanelWidth - 200;
    place(BtnEnPrep, (PanelWidth - prepWidth) / 2, prepTop, prepWidth, PreparationHeight);
    // The button may be taller than designed (a finger's height).
    const double lbl2Top = prepTop + std::max(PreparationHeight, double(vb::PixelsToTwips(BtnEnPrep->minimumSizeHint().height()))) + 100;
    place(lbl2, 0, lbl2Top, PanelWidth, CaptionHeight);
    const double gridTop = lbl2Top + CaptionHeight + 100;
    const double gridWidth = PanelWidth - 200;
    gbRepartidor->setWidthButtons(float(gridWidth - 50));
    place(gbRepartidor, (PanelWidth - gridWidth) / 2, gridTop, gridWidth, panelHeight - gridTop - 200);
    // The 100 taken off become a margin of 50 on each side of the sales grid, which starts at
    // PanelWidth + 50.
    const double barWidth = screenWidth - PanelWidth - 100;
    place(PicUp, PanelWidth, 0, barWidth, TopBarHeight);
    AjustarBarraSuperior();
    // The grid keeps its old height for now; AjustarListaVentas reads its top and width back and
    // sets the height that suits the view.
    place(Grid, PanelWidth + 50, TopBarHeight + 50, barWidth, tw(Grid->height()));
    place(picBottom, tw(picBottom->x()), tw(picBottom->y()), barWidth, BottomBarHeight);
    AjustarListaVentas();
    AjustarBarraInferior();
    AjustarAreaDialogo();
    place(ctrB, 0, 0, screenWidth, panelHeight);
}

void frmHomeDelivery::AjustarBarraSuperior()
{
    const double barWidth = tw(PicUp->width());
    const double h = TopBarHeight - SearchComboHeight - 300;
    // Ten buttons with eleven gaps of 50 (550) fill the bar. With a bar of 15550 each is 1500
    // wide, the second starts at 1600 and the tenth ends at 15500.
    const double w = (barWidth - 550) / 10;
    place(btnNueva, 50, 50, w, h);
    // The search row moves in height alone, to just below the buttons; each widget keeps its own
    // x.
    for (QWidget* search : {static_cast<QWidget*>(cmbBuscarpor), static_cast<QWidget*>(txtBuscarVenta),
                            static_cast<QWidget*>(btnBuscarOK), static_cast<QWidget*>(btnDVenta)})
        search->move(search->x(), px(50 + h + 50));
    QList<widgets::TouchButton*> row;
    const bool preparation = enPreparacion();
    // These four belong to the preparation view. In the sent view they are hidden and left out of
    // the row, so the remaining buttons close up to the left at the same width.
    for (widgets::TouchButton* b : {btnAgregar, BtnEnviar, BtnCobrar, btnFacturar})
        b->setVisible(preparation);
    if (preparation)
        row = {btnAgregar, BtnEnviar, BtnCobrar, btnFacturar};
    row << btnCancelar << btnArqueo << btnCorte << btnMas << btnCloseHDelivery;
    double left = 50;
    for (widgets::TouchButton* b : row) {
        left += w + 50;
        place(b, left, 50, w, h);
    }
}

// Sizes the sales list for the current view. Sent sales have the bottom bar with its charge
// buttons, so there the list gives up that height plus a gap of 30; in preparation it takes the
// space over.
void frmHomeDelivery::AjustarListaVentas()
{
    const bool sent = !enPreparacion();
    picBottom->setVisible(sent);
    const double panelHeight = tw(PicPanel->height());
    const double listTop = tw(Grid->y());
    if (sent) {
        const double listHeight = panelHeight - TopBarHeight - BottomBarHeight - 30;
        place(Grid, tw(Grid->x()), listTop, tw(Grid->width()), listHeight);
        place(picBottom, PanelWidth, listTop + listHeight + 30, tw(picBottom->width()), BottomBarHeight);
    } else {
        place(Grid, tw(Grid->x()), listTop, tw(Grid->width()), panelHeight - TopBarHeight);
    }
}

void frmHomeDelivery::AjustarBarraInferior()
{
    // Three equal buttons with gaps of 50: a bar of 9000 gives a width of 2900 and lefts of 50,
    // 3000 and 5950.
    const double b = tw(picBottom->width()) / 3 - 100;
    // The buttons are at least a finger high, whatever their twips say.
    const double high = std::max(BottomButtonHeight, double(widgets::kTouchSize) * 15);
    const double top = (BottomBarHeight - high) / 2;
    place(btnCambiarRep, 50, top, b, BottomButtonHeight);
    place(btnCobrarSel, 50 + b + 50, top, b, BottomButtonHeight);
    place(btnCobrarTodo, 50 + 2 * (b + 50), top, b, BottomButtonHeight);
}

// Stretches the dialog area over everything but the foot band and centres the open panel again,
// since a resize moves the middle. With no panel open nothing is centred.
void frmHomeDelivery::AjustarAreaDialogo()
{
    place(picDialog, 0, 0, tw(width()), tw(height()) - FootBand);
    if (m_panel == PanelDetalle)
        CentrarPanel(eRDVenta);
    else if (m_panel == PanelRepartidor)
        CentrarPanel(eRRep);
    else if (m_panel == PanelFormaPago)
        CentrarPanel(eRFP);
    else if (m_panel == PanelNotas)
        CentrarPanel(eRNotas);
    else if (m_panel == PanelCobroTodo)
        CentrarPanel(eRPTodo);
}

// --- keys, activation, closing ------------------------------------------------

bool frmHomeDelivery::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == cmbBuscarpor || watched == txtBuscarVenta || watched == GridDVenta || watched == cmbRep
            || watched == txtEntregaNotas || (watched == txtExt && txtExt->isEnabled()))
            keyboardTarget(static_cast<QWidget*>(watched));
        // The formatted amount is rewritten as a bare number for editing: with two decimals, "$
        // 1,234.50" becomes "1234.50".
        if (QLineEdit* cash = cashField(watched)) {
            // Typed as plain decimal text.
            if (cash->text().isEmpty())
                cash->setText(QStringLiteral("0"));
            cash->setText(cashAmount(cash->text()).toString(m_shell.app().gAppLogic()->Settings.gMoneyDecimals));
            // Coming back from another window (the on-screen keypad) the
            // field is still being edited. Otherwise the whole amount is
            // selected, so that what the cashier types replaces it; the
            // touch that brought the focus does not put the caret inside.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                cash->selectAll();
                m_cashTouch = reason == Qt::MouseFocusReason ? cash : nullptr;
            }
            keyboardTarget(cash);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (QLineEdit* cash = event->type() == QEvent::MouseButtonPress ? cashField(watched) : nullptr) {
        // Swallows the one press that brought the focus, which would otherwise drop the selection
        // made above. The mark is cleared at once, so the next touch places the caret as usual.
        if (m_cashTouch == cash) {
            m_cashTouch = nullptr;
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (QLineEdit* cash = event->type() == QEvent::FocusOut ? cashField(watched) : nullptr) {
        // A mark left over from this visit would swallow the first press of a later one.
        if (m_cashTouch == cash)
            m_cashTouch = nullptr;
        // Leaving the box puts the money format back; text that does not read turns into a zero
        // amount.
        cash->setText(moneyText(cashAmount(cash->text())));
        return QWidget::eventFilter(watched, event);
    }
    if (QLineEdit* cash = event->type() == QEvent::KeyPress ? cashField(watched) : nullptr)
        return cashKey(cash, static_cast<QKeyEvent*>(event));
    if (pos::screenKeyReleased(this, watched, event, [this] { Actualizar(false); },
                               [this](const QString& command) { m_shell.EjecutarComandoTeclado(command); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmHomeDelivery::closeEvent(QCloseEvent* event)
{
    // An open panel may still hold the lock on its sale, so closing is refused until the panel is
    // gone.
    if (m_panelActive) {
        event->ignore();
        return;
    }
    m_shell.giveBackCommandFocus(FOKB);
    event->accept();
}

void frmHomeDelivery::changeEvent(QEvent* event)
{
    // Qt sends this event on losing activation too, hence the second test: the command focus is
    // taken when the window becomes the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        takeCommandFocus();
    QWidget::changeEvent(event);
}

} // namespace tillfront
