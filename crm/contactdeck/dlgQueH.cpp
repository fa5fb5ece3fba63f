/*
 * Asks which of four steps comes next and hands the caller the number of the accepted one. The
 * constructor fills m_options in caption order; cmdOk_Click turns the checked position into
 * Respuesta and closes the dialog, or keeps it open while nothing is checked. The mail button
 * passes its click on to ctr and leaves both the choice and the dialog as they are, so ctr must be
 * null or outlive the dialog.
 */
#include "crm/contactdeck/dlgQueH.h"

#include "crm/contactdeck/ctrDnContacts.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace contactdeck {

dlgQueH::dlgQueH(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgQueH"));
    setWindowTitle(QString::fromUtf8("¿Qué hacer?"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    const char* const captions[] = {"Agendar una próxima llamada", "Crear un proyecto", "Marcar sin interés",
                                    "Descartar"};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), this);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        option->setMinimumHeight(widgets::kTouchSize);
        group->addButton(option, i + 1);
        // Only the circle and its caption answer a touch: the button keeps its own width.
        column->addWidget(option, 0, Qt::AlignLeft);
        // The order kept here gives the answer its meaning: the third caption, "Marcar sin
        // interés", sits at position 2 and yields Respuesta 3.
        m_options << option;
    }
    cmdMail = new widgets::TouchButton(QStringLiteral("Enviar un correo"), this);
    cmdMail->setObjectName(QStringLiteral("cmdMail"));
    cmdOk = new widgets::TouchButton(QStringLiteral("Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdMail);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    column->addSpacing(widgets::kTouchSize / 4);
    column->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &dlgQueH::cmdOk_Click);
    connect(cmdMail, &QPushButton::clicked, this, &dlgQueH::cmdMail_Click);
}

void dlgQueH::cmdOk_Click()
{
    // Cleared first, so that 0 after the loop can only mean that nothing is checked, whatever an
    // earlier click left here.
    Respuesta = 0;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked())
            Respuesta = qint16(i + 1);
    if (Respuesta == 0) {
        ui::msgBox(this, QString::fromUtf8("Debe seleccionar una opción"));
        return;
    }
    accept();
}

void dlgQueH::cmdMail_Click()
{
    if (ctr)
        ctr->cmdSend_Click();
}

} // namespace contactdeck
