/*
 * Lets the user write one message and leaves the checking and sending to the Composer. The
 * constructor loads the template list, so fill can select from it before the window is shown.
 * Choosing a template replaces the subject and the body, whether the user or fill chose it. The
 * result is set in cmdEnviar_Click, which closes the window only when the message went out; until
 * then each press is a new attempt.
 */
#include "framework/mailer/screens/dlgCorreo.h"

#include "framework/mailer/Composer.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace mailer {

dlgCorreo::dlgCorreo(Composer& composer, QString recipient, QWidget* parent)
    : QDialog(parent), m_composer(composer), m_recipient(std::move(recipient))
{
    setObjectName(QStringLiteral("dlgCorreo"));
    setWindowTitle(QStringLiteral("Enviar correo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    const auto line = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setMinimumHeight(widgets::kTouchSize);
        return box;
    };
    txtPara = line("txtPara");
    txtCC = line("txtCC");
    txtAsunto = line("txtAsunto");
    txtAsunto->setMaxLength(255);
    cboPlantilla = new QComboBox(this);
    cboPlantilla->setObjectName(QStringLiteral("cboPlantilla"));
    cboPlantilla->setMinimumHeight(widgets::kTouchSize);
    // This entry keeps index 0, so the templates start at 1; fill and templateChosen both take 0
    // or less as "no template".
    cboPlantilla->addItem(QStringLiteral("(ninguna)"));
    cboPlantilla->addItems(m_composer.templates());
    txtCuerpo = new QPlainTextEdit(this);
    txtCuerpo->setObjectName(QStringLiteral("txtCuerpo"));
    cmdEnviar = new widgets::TouchButton(QStringLiteral("&Enviar"), this);
    cmdEnviar->setObjectName(QStringLiteral("cmdEnviar"));
    cmdCancel = new widgets::TouchButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // Two fields a row, so the message keeps its height above a docked
    // keyboard.
    auto* fields = new QGridLayout;
    const auto caption = [this](const char* text) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    fields->addWidget(caption("Para:"), 0, 0);
    fields->addWidget(txtPara, 0, 1);
    fields->addWidget(caption("Copia:"), 0, 2);
    fields->addWidget(txtCC, 0, 3);
    fields->addWidget(caption("Plantilla:"), 1, 0);
    fields->addWidget(cboPlantilla, 1, 1);
    fields->addWidget(caption("Asunto:"), 1, 2);
    fields->addWidget(txtAsunto, 1, 3);
    // The two columns of boxes share the spare width equally, while the captions keep their own.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEnviar);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("Mensaje:"), this));
    // The stretch gives the message box all the spare height.
    layout->addWidget(txtCuerpo, 1);
    layout->addLayout(buttons);
    setMinimumWidth(520);
    resize(900, 460);

    // `activated` fires when the user picks an entry, not when code sets the index, so filling the
    // window does not load a template by this route.
    connect(cboPlantilla, &QComboBox::activated, this, &dlgCorreo::templateChosen);
    connect(cmdEnviar, &QPushButton::clicked, this, &dlgCorreo::cmdEnviar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgCorreo::fill(const QString& addresses, const QString& copyTo, const QString& subject, const QString& body,
                     const QString& templateName)
{
    txtPara->setText(addresses);
    txtCC->setText(copyTo);
    // findText answers -1 for a name that is not listed, so an absent name, an unknown one and
    // "(ninguna)" all fail the test below and leave the list as it was.
    const int chosen = templateName.isEmpty() ? -1 : cboPlantilla->findText(templateName);
    if (chosen > 0) {
        cboPlantilla->setCurrentIndex(chosen);
        // Called by hand, because setCurrentIndex does not emit `activated`.
        templateChosen(chosen);
    }
    // Must come after the template, so that given texts win over it. With a template of subject
    // "Oferta", an empty `subject` and the body "Hola", the window shows "Oferta" and "Hola".
    if (!subject.isEmpty())
        txtAsunto->setText(subject);
    if (!body.isEmpty())
        txtCuerpo->setPlainText(body);
}

void dlgCorreo::templateChosen(int index)
{
    // Going back to "(ninguna)" keeps what the boxes hold.
    if (index <= 0)
        return;
    QString error;
    const std::optional<MailTemplate> chosen = m_composer.templateNamed(cboPlantilla->itemText(index), &error);
    // A template that cannot be loaded is reported and the boxes stay untouched.
    if (!chosen) {
        ui::msgBox(this, error, ui::Icon::Critical);
        return;
    }
    // Both boxes are replaced, so a template without an "Asunto:" line empties the subject.
    txtAsunto->setText(chosen->subject);
    txtCuerpo->setPlainText(chosen->body);
}

void dlgCorreo::cmdEnviar_Click()
{
    QString error;
    m_sent = m_composer.send(m_recipient, txtPara->text(), txtCC->text(), txtAsunto->text(), txtCuerpo->toPlainText(),
                             &error);
    // A text may come with either result: together with true it means the message went out but was
    // not recorded, so it is shown as a warning and the window still closes.
    if (!error.isEmpty())
        ui::msgBox(this, error, m_sent ? ui::Icon::Warning : ui::Icon::Critical);
    if (m_sent)
        accept();
}

void dlgCorreo::showEvent(QShowEvent* event)
{
    // Fitted before the base class handles the event, and again each time the window is shown.
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
}

} // namespace mailer
