/*
 * Builds the launcher's window and turns a command line or a choice into the start of one other
 * program. start() makes the window and hands load() the joined arguments; load() marks the
 * workstation, then either HandleCommandLine() starts a program and the window goes unseen, or the
 * dialog shows. Aceptar runs through accepted() and run() to the program launcher, Cancelar and
 * Escape through cancelled(). m_switchFailed carries a failed switch from HandleCommandLine() to
 * load(), so the switch has to be handled before the dialog's settings are written.
 */
#include "setup/editionwiz/dlgWiz.h"

#include "setup/shared/SetupScreens.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace editionwiz {

const QString dlgWiz::ServerSetupProgram = QStringLiteral("Hostsetup");
const QString dlgWiz::ConnectProgram = QStringLiteral("Joinwiz");
const QString dlgWiz::UpdateProgram = QStringLiteral("Upgradewiz");
const QString dlgWiz::SampleProgram = QStringLiteral("Demoseed");

namespace {

const QString kApplication = QString::fromLatin1(setup::kSuiteGroup);

// A program the switch may name: a file name of the launcher's own folder,
// without any folder part.
bool isProgramName(const QString& name)
{
    // The name is appended to the launcher's folder, so a separator or ".." could lead out of it:
    // "Hostsetup" passes, "sub/Demoseed" and "../x" do not, and a leading dot is refused too.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QStringLiteral("..")) && !name.startsWith(QLatin1Char('.'));
}

QLabel* explanation(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // 32 on the left sets the text in under its option; 8 below parts it from the next one.
    label->setContentsMargins(32, 0, 0, 8);
    return label;
}

} // namespace

dlgWiz::dlgWiz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgWiz"));
    // The selector needs the object name set above; with it the white background stays off other
    // dialogs that have this window as parent.
    setStyleSheet(QStringLiteral("QDialog#dlgWiz { background: white; }"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("¿Qué desea hacer?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    Label1->setFont(bold);
    Option1 = new QRadioButton(QStringLiteral("Configurar servidor y base de datos."), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Label2 = explanation(QStringLiteral("Use esta opción para configurar un servidor para trabajar en red o si solo "
                                        "usará este equipo de forma independiente(monopuesto)."),
                         this, "Label2");
    Option2 = new QRadioButton(QStringLiteral("Conectar a un servidor existente."), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Label3 = explanation(QStringLiteral("Use esta opción para conectarse a través de la red a un servidor "
                                        "previamente configurado."),
                         this, "Label3");
    Option3 = new QRadioButton(QStringLiteral("Actualizar un servidor existente."), this);
    Option3->setObjectName(QStringLiteral("Option3"));
    Label10 = explanation(QStringLiteral("Use esta opción para actualizar un servidor previamente instalado. Esta "
                                         "actualización esta disponible únicamente para versiones Prime o "
                                         "posteriores."),
                          this, "Label10");
    Command2 = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    Command3 = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    layout->addWidget(Label1);
    // The list type is spelled out because radio buttons and labels give no common type to deduce;
    // the order puts each explanation under its option.
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Label2, Option2, Label3, Option3, Label10})
        layout->addWidget(w);
    layout->addStretch();
    layout->addLayout(setup::buttonRow({Command2, Command3}));
    connect(Command2, &QPushButton::clicked, this, &dlgWiz::accepted);
    connect(Command3, &QPushButton::clicked, this, &dlgWiz::cancelled);
    m_session.setWindow(this);
    resize(560, 420);
}

dlgWiz::~dlgWiz() = default;

bool dlgWiz::load(const QString& commandLine)
{
    setWindowTitle(QStringLiteral("Asistente de configuración Tolvena [") + QStringLiteral(EDITIONWIZ_VERSION)
                   + QStringLiteral("]"));
    // Written before the switch is looked at, so a start that shows no dialog marks the
    // workstation as well.
    MarkInitialized();
    if (HandleCommandLine(commandLine))
        return false;
    show();
    raise();
    activateWindow();
    // Paints at once, so the dialog is drawn before the writes below and their possible warning.
    repaint();
    // A named program that failed to start leaves only the dialog: the
    // security status and the persons sample are written on a plain start.
    if (!m_switchFailed) {
        ResetSecStatus();
        if (!ConfigConnectionTomexa())
            ui::msgBox(this, QStringLiteral("Error al configurar conexión de ejemplo de Tomexa QJ."), ui::Icon::Warning);
    }
    return true;
}

QString dlgWiz::programFolder()
{
    return m_session.basic().AddSlashPath(m_session.basic().GetProgramFolder());
}

void dlgWiz::MarkInitialized()
{
    m_session.nodeVars().SetSetting(kApplication, QStringLiteral("Initial"), QStringLiteral("X-INIT"), QStringLiteral("1"));
}

void dlgWiz::ResetSecStatus()
{
    m_session.nodeVars().SetSetting(kApplication, QStringLiteral("Config"), QStringLiteral("SecStatus"), QStringLiteral("0"));
}

bool dlgWiz::ConfigConnectionTomexa()
{
    return m_session.ConfigConnectionTomexa();
}

bool dlgWiz::HandleCommandLine(const QString& commandLine)
{
    const QString line = commandLine.trimmed();
    if (line.isEmpty() || !line.startsWith(QStringLiteral("-t"), Qt::CaseInsensitive))
        return false;
    // "-tHostsetup" and "-t Hostsetup" both give "Hostsetup"; a bare "-t" leaves nothing and takes
    // the default.
    QString name = line.mid(2).trimmed();
    if (name.isEmpty())
        name = SampleProgram;
    std::optional<setup::StartFailure> failure;
    if (!isProgramName(name))
        failure = setup::StartFailure{5, QStringLiteral("El nombre de programa no es válido: ") + name};
    else
        failure = setup::programLauncher().start(programFolder() + name, {}, setup::ShowStyle::Normal);
    // Returning false makes load() go on and show the dialog, while the flag tells it to leave the
    // settings alone.
    if (failure) {
        ui::msgBox(this, QStringLiteral("Error ") + failure->description, ui::Icon::Critical);
        m_switchFailed = true;
        return false;
    }
    close();
    return true;
}

bool dlgWiz::run(const QString& program, setup::ShowStyle style)
{
    // An empty result means the program was started; otherwise the box shows number and
    // description, as in "53(...)".
    const std::optional<setup::StartFailure> failure =
        setup::programLauncher().start(programFolder() + program, {}, style);
    if (!failure)
        return true;
    ui::msgBox(this, QString::number(failure->number) + QStringLiteral("(") + failure->description + QStringLiteral(")"),
               ui::Icon::Critical);
    return false;
}

bool dlgWiz::RunServerSetup()
{
    return run(ServerSetupProgram, setup::ShowStyle::Minimized);
}

bool dlgWiz::RunConnect()
{
    return run(ConnectProgram, setup::ShowStyle::Minimized);
}

bool dlgWiz::RunUpdate()
{
    return run(UpdateProgram, setup::ShowStyle::Normal);
}

void dlgWiz::accepted()
{
    // Radio buttons with one parent exclude each other, so one of the three tests holds. The
    // results are not used: the window closes after a failed start too, once its message is
    // answered.
    if (Option1->isChecked())
        RunServerSetup();
    if (Option2->isChecked())
        RunConnect();
    if (Option3->isChecked())
        RunUpdate();
    close();
}

void dlgWiz::cancelled()
{
    if (ui::msgBox(this, QStringLiteral("Está seguro que desea cerrar del asistente de configuración"),
                   ui::Icon::Warning, ui::Buttons::YesNo)
        != ui::Answer::No)
        close();
}

void dlgWiz::reject()
{
    // Escape is the Cancelar button.
    cancelled();
}

// Replaces QDialog's handler, which would call reject() on a visible dialog and so ask the
// question of cancelled(). Here a close goes through unasked, which accepted() and cancelled()
// count on when they call close().
void dlgWiz::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

dlgWiz* start(const QStringList& arguments)
{
    auto* window = new dlgWiz;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // In this case close() has already scheduled the deletion; deleting directly drops that
    // pending event, and the window is gone before nullptr is returned.
    if (!window->load(arguments.join(QLatin1Char(' ')))) {
        delete window;
        return nullptr;
    }
    return window;
}

} // namespace editionwiz
