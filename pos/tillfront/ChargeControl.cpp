/*
 * Prepares the payment control for one sale and, once it is paid, shows the change and checks the
 * drawer. Setting up and showing share state through the widget tree: the change label is a direct
 * child of the control's window and is found again by its object name, so one label per window
 * serves payment after payment. The main window's status bar carries the same text and outlasts
 * the touch that hides the label. Setting up the next sale clears both first.
 */
#include "pos/tillfront/ChargeControl.h"

#include "pos/tillfront/CashierShell.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "controls/fingerkit/cobro/PaymentRules.h"
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/entities/Entities.h"
#include "framework/vqlbn/vqLBN.h"

#include <QDateTime>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace tillfront {

namespace {

const QString kNoticeName = QStringLiteral("lblCambioCobro");

// The change of the last payment, at the foot of its screen; it follows the
// screen's size and stays above the screen's panels.
class ChangeNotice : public QLabel
{
public:
    explicit ChangeNotice(QWidget* screen) : QLabel(screen)
    {
        setObjectName(kNoticeName);
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.8);
        setFont(f);
        setFrameShape(QFrame::Box);
        // This filter stays for the label's whole life, so a resize while the label is hidden
        // moves it too.
        screen->installEventFilter(this);
    }

    void place()
    {
        const QWidget* screen = parentWidget();
        // The margin adds 40 by 16 pixels to the hint. With a hint of 300 by 50 on a screen of 800
        // by 600, the label is 340 by 66 at y 534; a smaller screen caps the width and keeps y at
        // 0 or above.
        const QSize wanted = sizeHint() + QSize(40, 16);
        const int width = std::min(wanted.width(), screen->width());
        setGeometry(0, std::max(0, screen->height() - wanted.height()), width, wanted.height());
        raise();
    }

protected:
    // Shown, it watches the touches: the first one on its screen after the
    // charge takes it away (the status bar keeps the change), so it never
    // stays over the buttons at the screen's foot.
    void showEvent(QShowEvent* event) override
    {
        QLabel::showEvent(event);
        // A press is delivered to the child widget under the finger, so a filter on the screen
        // alone could miss it. The application-wide filter is held only while the label is
        // visible.
        qApp->installEventFilter(this);
    }
    void hideEvent(QHideEvent* event) override
    {
        qApp->removeEventFilter(this);
        QLabel::hideEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            auto* touched = static_cast<QWidget*>(watched);
            // isAncestorOf stops at window boundaries, so a press inside a separate dialog leaves
            // the label up.
            if (touched == this || parentWidget()->isAncestorOf(touched))
                hide();
        }
        // The base filter returns false, so the touch that hides the label still reaches the
        // button it was meant for.
        return QLabel::eventFilter(watched, event);
    }
};

ChangeNotice* noticeOf(QWidget* screen)
{
    return screen ? screen->findChild<ChangeNotice*>(kNoticeName, Qt::FindDirectChildrenOnly) : nullptr;
}

QStatusBar* mainStatus(CashierShell& shell)
{
    pos::frmMain* main = shell.app().MainForm();
    return main ? main->statusBar() : nullptr;
}

} // namespace

void configurarCobro(fingerkit::ctrCobro& control, CashierShell& shell, qint64 sale, Currency total)
{
    if (ChangeNotice* notice = noticeOf(control.window()))
        notice->hide();
    if (QStatusBar* status = mainStatus(shell))
        status->clearMessage();
    pos::cAppLogic* logic = shell.app().gAppLogic();
    const pos::SaleSettings& s = logic->Settings;
    // The cash movement of the payment carries a reference of its own.
    cashrules::LBEfectivo* cash = logic->objects().LBEfectivo;
    // Without the cash object the reference stays empty and the control is set up all the same.
    const QString reference = cash ? cash->Funciones()->NewReference() : QString();
    control.ConfigurarCobro(qint32(sale), total, qint32(s.gDefaultCurrency), qint32(logic->sale.defaultCustomer),
                            qint32(s.gPaymentCategory), reference, QString(), QDateTime::currentDateTime(),
                            qint16(s.gMoneyDecimals), s.gMoneyFormat, shell.cash().Options.switches[0]);
}

pos::OtherPayment otraFormaElegida(const fingerkit::ctrCobro& control)
{
    return pos::OtherPayment{control.FormaOtra(), control.ReferenciaOtra()};
}

void mostrarCambio(fingerkit::ctrCobro& control, CashierShell& shell, Currency change)
{
    // Money on screen with two decimals, whatever the program's own mask.
    const QString text =
        QStringLiteral("Cambio: ") + fingerkit::cobro::AmountFormat(2, QStringLiteral("$ #,##0.00")).format(change);
    if (QWidget* screen = control.window()) {
        ChangeNotice* notice = noticeOf(screen);
        if (!notice)
            notice = new ChangeNotice(screen);
        // The text is set before place(), which sizes the label from its hint.
        notice->setText(text);
        notice->place();
        notice->show();
    }
    if (QStatusBar* status = mainStatus(shell))
        status->showMessage(text);
}

void evaluarRecoleccion(CashierShell& shell, QWidget* parent)
{
    // A null result or a key below 1 means there is no recorded drop, so nothing is printed.
    const std::unique_ptr<entities::MovCaja> drop = shell.gRecoleccion().EvaluarSaldos(parent);
    if (drop && drop->keyValue() > 0)
        shell.app().output().PrintCashOut(int(drop->keyValue()));
}

} // namespace tillfront
