/*
 * Shows the form for the database set-up and runs it. The constructor builds the fields and reads
 * the repository from the start argument; accepted() turns the texts into a ServerAccount, checks
 * them and hands them to ServerSetup::run. A failure leaves the window open with its contents for
 * another try, while success clears the passwords and closes it. closeEvent then announces the end
 * through closed().
 */
#include "setup/mysqlsetup/dlgMysqlsetup.h"

#include "setup/shared/SetupScreens.h"

#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mysqlsetup {

dlgMysqlsetup::dlgMysqlsetup(const QString& argument, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgMysqlsetup"));
    setWindowTitle(QStringLiteral("Configurar MySQL para Tolvena"));
    auto* layout = new QVBoxLayout(this);
    lblRepositorio = new QLabel(this);
    lblRepositorio->setObjectName(QStringLiteral("lblRepositorio"));
    lblRepositorio->setWordWrap(true);
    layout->addWidget(lblRepositorio);
    // Must exist before the first call of field(), which adds its rows to this layout.
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(m_form);
    txtServidor = field(QStringLiteral("Servidor:"), "txtServidor", QStringLiteral("localhost"));
    txtPuerto = field(QStringLiteral("Puerto:"), "txtPuerto", QStringLiteral("3306"));
    txtBaseDatos = field(QStringLiteral("Base de datos:"), "txtBaseDatos", QStringLiteral("tolvena"));
    txtUsuario = field(QStringLiteral("Usuario del servidor:"), "txtUsuario", {});
    txtClave = field(QStringLiteral("Contraseña del servidor:"), "txtClave", {}, true);
    txtClaveAdmin = field(QStringLiteral("Contraseña del administrador de Tolvena:"), "txtClaveAdmin", {}, true);
    txtConfirmar = field(QStringLiteral("Confirme la contraseña del administrador:"), "txtConfirmar", {}, true);
    chkEjemplo = new QCheckBox(QStringLiteral("Cargar el restaurante de ejemplo en una base nueva"), this);
    chkEjemplo->setObjectName(QStringLiteral("chkEjemplo"));
    layout->addWidget(chkEjemplo);
    layout->addStretch();
    cmdAceptar = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    layout->addLayout(setup::buttonRow({cmdAceptar, cmdCancelar}));
    connect(cmdAceptar, &QPushButton::clicked, this, &dlgMysqlsetup::accepted);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);

    // Three cases: no argument, a readable one, and one that cannot be parsed. Only the readable
    // one sets m_repository; the other two just tell the user, and the set-up can still go on.
    if (argument.trimmed().isEmpty()) {
        lblRepositorio->setText(QStringLiteral("Sin repositorio: los programas de este equipo usan sus propios guiones."));
    } else if (const std::optional<Handover> handover = Handover::parse(argument)) {
        m_repository = handover->repository;
        lblRepositorio->setText(QStringLiteral("Repositorio: ") + m_repository);
    } else {
        lblRepositorio->setText(QStringLiteral("El argumento recibido no indica un repositorio: se sigue sin él."));
    }
    resize(620, 520);
}

dlgMysqlsetup::~dlgMysqlsetup() = default;

// Makes a captioned row and returns its box. The name must start with a three-letter prefix, which
// the label swaps for its own: "txtPuerto" gives "lblPuerto". The label is the box's buddy, so a
// shortcut in the caption would move the focus to the box.
QLineEdit* dlgMysqlsetup::field(const QString& caption, const char* name, const QString& text, bool secret)
{
    auto* box = new QLineEdit(text, this);
    box->setObjectName(QString::fromLatin1(name));
    if (secret)
        box->setEchoMode(QLineEdit::Password);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lbl") + box->objectName().mid(3));
    label->setBuddy(box);
    label->setWordWrap(true);
    m_form->addRow(label, box);
    return box;
}

void dlgMysqlsetup::accepted()
{
    bool isNumber = false;
    const int port = txtPuerto->text().trimmed().toInt(&isNumber);
    // A port that is not a number becomes 0, which accountProblem refuses as outside 1 to 65535,
    // so "abc" and "70000" get the same message.
    ServerAccount account{txtServidor->text(), isNumber ? port : 0, txtBaseDatos->text(), txtUsuario->text(),
                          txtClave->text()};
    QString problem = accountProblem(account);
    // Two empty passwords match and pass here. Whether one is needed depends on the database
    // having an administrator, which only run() can find out.
    if (problem.isEmpty() && txtClaveAdmin->text() != txtConfirmar->text())
        problem = QStringLiteral("La contraseña del administrador y su confirmación no coinciden.");
    if (!problem.isEmpty()) {
        ui::msgBox(this, problem, ui::Icon::Information);
        return;
    }
    settings::NodeVars settings;
    // The run blocks this thread until it returns. The override cursor is a stack, so this call
    // needs its matching restore before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ServerSetup::Outcome outcome =
        ServerSetup().run(account, txtClaveAdmin->text(), chkEjemplo->isChecked(), m_repository, settings);
    QApplication::restoreOverrideCursor();
    if (!outcome.ok) {
        ui::msgBox(this, outcome.message, ui::Icon::Critical);
        return;
    }
    // Cleared before the message, which stays open until the user answers, so the passwords do not
    // remain in the fields meanwhile.
    txtClave->clear();
    txtClaveAdmin->clear();
    txtConfirmar->clear();
    ui::msgBox(this,
               outcome.message
                   + (outcome.created ? QStringLiteral(" Inicie sesión con el usuario \"admin\" y la contraseña que "
                                                       "escribió para el administrador.")
                                      : QString()),
               ui::Icon::Information);
    close();
}

// Both the cancel button and a successful run reach this through close(), so closed() is emitted
// for either and does not tell them apart.
void dlgMysqlsetup::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

// With no arguments, value(0) gives an empty text and the window starts without a repository. The
// window deletes itself on closing, so the caller must not delete it or use the pointer
// afterwards.
dlgMysqlsetup* start(const QStringList& arguments)
{
    auto* window = new dlgMysqlsetup(arguments.value(0));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace mysqlsetup
