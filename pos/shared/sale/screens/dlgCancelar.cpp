/*
 * Asks what to do with an account and reports the choice in Opt, which install's callback hands
 * back to the sale logic. The buttons and the time-out both end in answer(), the one place that
 * sets Opt, stops the timer and finishes the dialog. Escape and window close requests are
 * swallowed, so neither can end the dialog past answer().
 */
#include "pos/shared/sale/screens/dlgCancelar.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/ShellData.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"

#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace pos {

// CustomizeWindowHint with only the title hint leaves the window without a close button.
dlgCancelar::dlgCancelar(int timeoutSeconds, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_timeout(timeoutSeconds)
{
    setObjectName(QStringLiteral("dlgCancelar"));
    setWindowTitle(QStringLiteral("Cambiar ordenes"));
    auto* layout = new QVBoxLayout(this);
    const QString captions[] = {QStringLiteral(" Cancelar &todo   "), QStringLiteral(" &Modificar orden"),
                                QStringLiteral("&Cerrar")};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "btn" + QByteArray::number(i);
        m_btn[std::size_t(i)] = namedButton(this, name.constData(), captions[i]);
        m_btn[std::size_t(i)]->setProperty("Index", i);
        layout->addWidget(m_btn[std::size_t(i)]);
        connect(m_btn[std::size_t(i)], &QPushButton::clicked, this, [this, i] { btnClick(i); });
    }
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &dlgCancelar::tick);
}

void dlgCancelar::Config(bool wholeEnabled, bool editEnabled)
{
    m_btn[0]->setEnabled(wholeEnabled);
    m_btn[1]->setEnabled(editEnabled);
}

// This only disables, so it has to run after Config: a later Config(true, true) would enable the
// button again.
void dlgCancelar::check_formapago(db::Connection* connection, qint64 saleKey)
{
    const QVariant form = ScalarQuery(connection, QStringLiteral("SELECT FormaPago FROM Venta WHERE Sys_PK = ?"),
                                      QStringLiteral("FormaPago"), {saleKey});
    bool ok = false;
    // toInt stands left of && because it fills ok before the right side reads it; a value that is
    // not a number leaves ok false.
    if (form.toInt(&ok) == sale::Credito && ok) {
        m_btn[1]->setEnabled(false);
        m_btn[1]->setCaption(QStringLiteral("Modificar(tickets contado)"));
    }
}

void dlgCancelar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing starts the count afresh.
    m_ticks = 1;
    m_limit = m_timeout;
    m_timer->start();
}

void dlgCancelar::tick()
{
    // With a limit of 3, the first three ticks raise the count from 1 to 4 and the fourth closes
    // the dialog. With 0 the first test fails at once and the next one keeps the dialog open.
    if (m_ticks <= m_limit) {
        ++m_ticks;
        return;
    }
    if (m_limit != 0)
        answer(Cerrar);
}

void dlgCancelar::btnClick(int index)
{
    switch (index) {
    case 0:
        // A refused authorisation or an answer other than Yes returns without answer(), so the
        // dialog stays up and the timer goes on.
        if (ValidarAutorizacion && !ValidarAutorizacion(QStringLiteral("Todo")))
            return;
        if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea cancelar esta cuenta?"), ui::Icon::Question,
                       ui::Buttons::YesNo, QString(), 2)
            != ui::Answer::Yes)
            return;
        answer(CancelarTodo);
        return;
    case 1:
        answer(ModificarOrden);
        return;
    default:
        answer(Cerrar);
        return;
    }
}

void dlgCancelar::answer(int opt)
{
    // Opt is set before done() so that whoever is waiting for the dialog finds the answer ready.
    Opt = opt;
    m_timer->stop();
    done(opt == Cerrar ? QDialog::Rejected : QDialog::Accepted);
    hide();
}

void dlgCancelar::closeEvent(QCloseEvent* event)
{
    // No close box: only the buttons and the time-out end it.
    event->ignore();
}

void dlgCancelar::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject itself on Escape, with Opt and the timer left untouched.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void dlgCancelar::install(cAppLogic& logic, std::function<int()> timeoutSeconds,
                          std::function<bool(const QString& action)> authorise)
{
    // Both functions are captured by value, since the callback outlives this call. A new dialog is
    // built for each question, so Opt starts as Cerrar.
    logic.afterSaleSetup.cancelDialog = [timeoutSeconds, authorise](const QString& caption, bool whole, bool edit) {
        dlgCancelar dialog(timeoutSeconds ? timeoutSeconds() : 45);
        dialog.ValidarAutorizacion = authorise;
        if (!caption.isEmpty())
            dialog.setWindowTitle(caption);
        dialog.Config(whole, edit);
        ui::runDialog(dialog);
        return dialog.Opt;
    };
}

} // namespace pos
