/*
 * Builds and runs the server set-up wizard. start creates the window, lets load choose its mode
 * from the joined arguments and returns at once. The fields feed updatePath, and mainAction takes
 * the target folder from the label that it fills. mainAction then unpacks the repository, shares
 * the folder if asked, writes the access file and starts an engine set-up, in that order, since
 * the last step hands over the paths settled by the earlier ones. Once the wait state is on, its
 * exits go through stop, which undoes it.
 */
#include "setup/hostsetup/wizCfgSvr.h"

#include "setup/hostsetup/Drives.h"
#include "setup/shared/ProgramLauncher.h"
#include "setup/shared/SetupScreens.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hostsetup {

const QString wizCfgSvr::DefaultFolder = QStringLiteral("TolvenaVelmor");
// Relative to the program folder, as is the next one. mainAction puts that folder in front.
const QString wizCfgSvr::MySqlSetupProgram = QStringLiteral("MySQL5/Mysqlsetup");
const QString wizCfgSvr::SqlServerSetupProgram = QStringLiteral("MSSQLSvr/Sqlsrvsetup");
const QString wizCfgSvr::ShareRemark = QStringLiteral("Servidor de sub-programas de Tolvena Prime");

namespace {

// Serves twice: as the folder made below the chosen one, and as the name before the bar in the
// argument for the engine set-up.
const QString kRepository = QStringLiteral("Tolvena");
// The existence of this file alone tells that a repository is installed. A folder without it, as
// an interrupted unpacking leaves, may be used again.
const QString kMarker = QStringLiteral("Application.qj");

QLabel* label(const QString& text, QWidget* parent, const char* name, bool heading = false)
{
    auto* l = new QLabel(text, parent);
    // The tests find the widgets by these object names, so renaming one breaks them.
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(!heading);
    if (heading) {
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(14.25);
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

QRadioButton* option(const QString& text, QWidget* parent, const char* name)
{
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(QString::fromLatin1(name));
    QFont font = o->font();
    font.setBold(true);
    o->setFont(font);
    return o;
}

} // namespace

// ShowWait creates it without a parent, so no other window deletes it: HideWait and the wizard's
// destructor do.
dlgMsg::dlgMsg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("dlgMsg"));
    setWindowTitle(QStringLiteral("Configurando repositorio"));
    // The selector with the object name keeps the white background from being applied to other
    // dialogs.
    setStyleSheet(QStringLiteral("QDialog#dlgMsg { background: white; }"));
    auto* layout = new QVBoxLayout(this);
    auto* copying = new QLabel(QStringLiteral("Copiando repositorio de Tolvena..."), this);
    copying->setObjectName(QStringLiteral("Label1"));
    QFont big(QStringLiteral("Arial"), 12);
    big.setBold(true);
    copying->setFont(big);
    auto* wait = new QLabel(QStringLiteral("Por favor espere."), this);
    wait->setObjectName(QStringLiteral("Label2"));
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(9.75);
    small.setBold(true);
    wait->setFont(small);
    auto* address = new QLabel(QStringLiteral("https://www.tolvena.mx"), this);
    address->setObjectName(QStringLiteral("Label3"));
    address->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    layout->addWidget(copying);
    layout->addWidget(wait);
    layout->addWidget(address);
    resize(415, 159);
}

// With these flags the title bar has no close button, so the user leaves through Cancelar or
// Escape, and both ask first.
wizCfgSvr::wizCfgSvr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("wizCfgSvr"));
    setStyleSheet(QStringLiteral("QDialog#wizCfgSvr, QWidget#Picture1, QWidget#DatabaseBlock { background: white; }"));
    auto* layout = new QVBoxLayout(this);
    auto* repository = new QGridLayout;
    Label2 = label(QStringLiteral("Repositorio del sistema"), this, "Label2", true);
    Label3 = label(QStringLiteral("Unidad de disco:"), this, "Label3");
    Label4 = label(QStringLiteral("Carpeta de archivos:"), this, "Label4");
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // Each entry shows its text and carries the bare root as data, which GetDriveRoot reads, so
    // the label in brackets does not get into a path.
    for (const Drive& drive : availableDrives(QDir::currentPath()))
        Drive1->addItem(drive.text(), drive.root);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setFrameShape(QFrame::Box);
    lblPath->setWordWrap(true);
    Check1 = new QCheckBox(QStringLiteral("Compartir la carpeta en la red"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    repository->addWidget(Label2, 0, 0, 1, 2);
    repository->addWidget(Label3, 1, 0);
    repository->addWidget(Label4, 1, 1);
    repository->addWidget(Drive1, 2, 0);
    repository->addWidget(Text1, 2, 1);
    repository->addWidget(lblPath, 3, 0);
    repository->addWidget(Check1, 3, 1);
    repository->setColumnStretch(0, 1);
    repository->setColumnStretch(1, 1);
    layout->addLayout(repository);

    // The database choices share one parent, so the repository mode can hide them in a single
    // call, and the radio buttons exclude one another.
    DatabaseBlock = new QWidget(this);
    DatabaseBlock->setObjectName(QStringLiteral("DatabaseBlock"));
    auto* database = new QVBoxLayout(DatabaseBlock);
    database->setContentsMargins(0, 8, 0, 0);
    Label1 = label(QStringLiteral("Servidor de base de datos"), DatabaseBlock, "Label1", true);
    Option2 = option(QStringLiteral("MySQL 5.0.2 o superior"), DatabaseBlock, "Option2");
    // The initial choice: unless another option is picked, mainAction starts the MySQL set-up.
    Option2->setChecked(true);
    Label6 = label(QStringLiteral("Este es un servidor de bases de datos ideal para procesar grandes cantidades de "
                                  "datos en un entorno multi-usuario. MySQL es una excelente opción de software "
                                  "libre. Requiere que cuente con el servidor previamente configurado y el "
                                  "controlador ODBC versión 3.51 o 5.1 instalado en este equipo."),
                   DatabaseBlock, "Label6");
    Option3 = option(QStringLiteral("Microsoft SQL Server 2000/2005"), DatabaseBlock, "Option3");
    Label7 = label(QStringLiteral("Esta es también una excelente opción para gestionar altos volúmenes de información "
                                  "en un entorno multi-usuarios. Use un servidor MS SQL si dispone de las licencias "
                                  "correspondientes, ha configurado el servidor y se encuentra instalado el Proveedor "
                                  "OLE DB para el cliente de MS SQL Server."),
                   DatabaseBlock, "Label7");
    Option4 = option(QStringLiteral("No configurar ninguna base de datos"), DatabaseBlock, "Option4");
    for (QLabel* explanation : {Label6, Label7})
        explanation->setContentsMargins(24, 0, 0, 4);
    database->addWidget(Label1);
    for (QWidget* w : std::initializer_list<QWidget*>{Option2, Label6, Option3, Label7, Option4})
        database->addWidget(w);
    layout->addWidget(DatabaseBlock);
    layout->addStretch();

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));

    KewlButtons1 = new widgets::TouchButton(QStringLiteral("&Aceptar"), Picture1);
    KewlButtons1->setObjectName(QStringLiteral("KewlButtons1"));
    KewlButtons1->setDefault(true);
    KewlButtons2 = new widgets::TouchButton(QStringLiteral("&Cancelar"), Picture1);
    KewlButtons2->setObjectName(QStringLiteral("KewlButtons2"));
    QHBoxLayout* bar = setup::buttonRow({KewlButtons1, KewlButtons2});
    bar->setContentsMargins(0, 4, 0, 0);
    Picture1->setLayout(bar);
    layout->addWidget(Picture1);

    // Connected after the list is filled, so nothing has computed the path yet. The label gets its
    // first text when load sets the folder name, which is why load must run before the wizard is
    // used.
    connect(Drive1, &QComboBox::currentIndexChanged, this, &wizCfgSvr::updatePath);
    connect(Text1, &QLineEdit::textChanged, this, &wizCfgSvr::updatePath);
    connect(KewlButtons1, &QPushButton::clicked, this, &wizCfgSvr::mainAction);
    connect(KewlButtons2, &QPushButton::clicked, this, &wizCfgSvr::leave);
    m_session.setWindow(this);
    resize(640, 600);
}

wizCfgSvr::~wizCfgSvr()
{
    // The wait dialog has no parent to delete it. The pointer is null when it isn't up, and
    // deleting null does nothing.
    delete m_wait.data();
}

void wizCfgSvr::load(const QString& commandLine)
{
    m_onlyRepository = false;
    // Changing the text from empty to the default also fires updatePath, which fills lblPath.
    Text1->setText(DefaultFolder);
    setWindowTitle(QStringLiteral("Configurar servidor de Tolvena [") + QStringLiteral(HOSTSETUP_VERSION)
                   + QStringLiteral("]"));
    if (commandLine.isEmpty())
        return;
    QString switchText = commandLine;
    // Quotes are removed wherever they stand and case is ignored, but blanks stay. "MONO" becomes
    // mono and matches, while an unknown text leaves the ordinary wizard.
    switchText.remove(QLatin1Char('"'));
    switchText = switchText.toLower();
    if (switchText == QLatin1String("onlyrep"))
        SetOnlyRepositoryMode();
    else if (switchText == QLatin1String("mono"))
        SetMonoMode();
}

void wizCfgSvr::SetOnlyRepositoryMode()
{
    // Only the repository block and the share box stay above the buttons.
    DatabaseBlock->hide();
    // The hidden button still counts: mainAction reads which option is checked, and this one means
    // that no engine set-up starts.
    Option4->setChecked(true);
    m_onlyRepository = true;
    adjustSize();
}

// Prepares the wizard for a single workstation. The box is unchecked as well as hidden, because
// mainAction looks at its state and not at its visibility.
void wizCfgSvr::SetMonoMode()
{
    // One workstation: nothing to share, and the bar covers the database
    // block's last choice.
    Check1->setChecked(false);
    Check1->setEnabled(false);
    Check1->hide();
    Option4->hide();
    adjustSize();
}

QString wizCfgSvr::GetDriveRoot() const
{
    const QVariant root = Drive1->currentData();
    // The text is taken apart only when the current entry has no data, for instance when the list
    // is empty.
    return root.isValid() ? root.toString() : driveRootOf(Drive1->currentText());
}

bool wizCfgSvr::IsLocalHardDisk() const
{
    return isLocalHardDisk(GetDriveRoot());
}

void wizCfgSvr::updatePath()
{
    // AddSlashPath sees to the separator: root "/srv" and folder "TolvenaVelmor" give
    // "/srv/TolvenaVelmor". mainAction uses this text as it stands.
    lblPath->setText(m_session.basic().AddSlashPath(GetDriveRoot()) + Text1->text());
}

void wizCfgSvr::ShowWait()
{
    if (!m_wait)
        m_wait = new dlgMsg;
    m_wait->show();
    m_wait->raise();
    // The unpacking that follows blocks the event loop, so pending events are handled now to let
    // the dialog be painted.
    QApplication::processEvents();
}

void wizCfgSvr::HideWait()
{
    // Deleting the dialog sets the guarded pointer to null, so a second call does no harm and the
    // next ShowWait builds a new one.
    delete m_wait.data();
    QApplication::processEvents();
}

// Ends the wait state of mainAction. Override cursors are stacked in Qt, so this must run exactly
// once for each setOverrideCursor.
void wizCfgSvr::stop()
{
    HideWait();
    QApplication::restoreOverrideCursor();
}

void wizCfgSvr::showFailure(int number, const QString& description)
{
    // The description is filled in last, so a percent sign in it isn't taken for a place marker.
    // Number 53 gives "Error 53 (...)".
    ui::msgBox(this, QStringLiteral("Error %1 (%2)").arg(number).arg(description));
}

void wizCfgSvr::mainAction()
{
    vqruntime::eBasic& basic = m_session.basic();
    if (m_onlyRepository)
        Option4->setChecked(true);
    if (Text1->text().trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Falta el nombre de carpeta de archivos."), ui::Icon::Information);
        Text1->setFocus();
        return;
    }
    // The question is asked only for a place that is no local disk. Its default is the second
    // button, No, which returns with nothing changed.
    if (!IsLocalHardDisk()
        && ui::msgBox(this,
                      QStringLiteral("La unidad seleccionada no es un disco duro local. Si continua no podrá compartir "
                                     "la carpeta en la red.\r\n\r\nSe le recomienda cambiar la unidad seleccionada."
                                     "\r\n\r\n¿Desea continuar a pesar de esta advertencia?"),
                      ui::Icon::Information, ui::Buttons::YesNo, {}, 2)
               == ui::Answer::No)
        return;
    // From here on each way out has to call stop, or the wait cursor and the dialog would remain.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowWait();
    const QString chosen = lblPath->text();
    const QString repository = basic.AddSlashPath(chosen) + kRepository;
    // Checked before anything is created, so an existing repository is left as it is.
    if (basic.FileExists(basic.AddSlashPath(repository) + kMarker)) {
        ui::msgBox(this, QStringLiteral("Imposible continuar. El repositorio ya existe."), ui::Icon::Warning);
        stop();
        return;
    }
    if (!basic.MakePath(chosen)) {
        stop();
        ui::msgBox(this, QStringLiteral("Error al crear ruta de aplicación"), ui::Icon::Warning);
        return;
    }
    // Drops a closing slash, so "/srv/datos/" and "/srv/datos" lead to the same shared folder and
    // share name.
    const QString base = chosen.endsWith(QLatin1Char('/')) ? chosen.chopped(1) : chosen;
    if (!basic.MakePath(repository)) {
        ui::msgBox(this, QStringLiteral("Error al crear carpeta de aplicación ") + repository, ui::Icon::Critical);
        stop();
        return;
    }
    const QString programFolder = basic.AddSlashPath(basic.GetProgramFolder());
    m_session.Unzip(programFolder + QStringLiteral("Tolvena.zip"), repository);
    // An empty text means not shared, whether the box is off or the share failed. The next line
    // then uses the local repository for the other workstations too.
    const QString network = Check1->isChecked() ? shareBase(base) : QString();
    const QString networkRepository = network.isEmpty() ? repository : basic.AddSlashPath(network) + kRepository;
    // False means that the file failed and the user chose not to go on. The wizard stays open,
    // while the unpacked repository and a share already made remain.
    if (!writeAccessFile(repository)) {
        stop();
        return;
    }
    // Option4 leaves this empty, and the start below is skipped.
    const QString engineProgram = Option2->isChecked()   ? MySqlSetupProgram
                                  : Option3->isChecked() ? SqlServerSetupProgram
                                                         : QString();
    if (!engineProgram.isEmpty()) {
        // The launcher returns a failure or nothing. The single argument has the form name, bar,
        // local path, semicolon, network path, as in
        // "Tolvena|/srv/TolvenaVelmor/Tolvena;//equipo/TolvenaVelmor/Tolvena".
        const std::optional<setup::StartFailure> failure = setup::programLauncher().start(
            programFolder + engineProgram,
            {kRepository + QLatin1Char('|') + repository + QLatin1Char(';') + networkRepository},
            setup::ShowStyle::Minimized);
        if (failure) {
            // Told with the wait dialog gone; the wizard then ends as after a start.
            stop();
            showFailure(failure->number, failure->description);
            close();
            return;
        }
    }
    stop();
    close();
}

// Shares the folder under its own name and returns its network form, "//equipo/TolvenaVelmor" on a
// machine called equipo. After a failure it tells the user and returns an empty text, so the
// set-up goes on with local paths.
QString wizCfgSvr::shareBase(const QString& base)
{
    vqruntime::eBasic& basic = m_session.basic();
    const int code = shareService().ShareFolder(QStringLiteral("//") + basic.GetMachineName(), base,
                                                basic.GetFolderName(base), ShareRemark, QString());
    if (code == 0)
        return QStringLiteral("//") + basic.GetMachineName() + QLatin1Char('/') + basic.GetFolderName(base);
    if (code == kShareNameInUse)
        ui::msgBox(this,
                   QStringLiteral("El nombre del recurso compartido ya existe en la red. No se pudo compartir la "
                                  "carpeta."),
                   ui::Icon::Information);
    else
        ui::msgBox(this,
                   QStringLiteral("Error al compartir la carpeta. Código de error: %1\r\nEs posible que no tenga los "
                                  "privilegios necesarios.")
                       .arg(code),
                   ui::Icon::Information);
    // Follows either failure message and names the folder that the user has to share by hand.
    ui::msgBox(this,
               QStringLiteral("El servidor de sub-programas no ha compartido la carpeta que contiene los archivos "
                              "requeridos, por favor comparta el recurso '")
                   + base + QStringLiteral("'"),
               ui::Icon::Information);
    return {};
}

// Returns whether the set-up may go on: true when the file was written, and also when it wasn't
// but the user answers Yes.
bool wizCfgSvr::writeAccessFile(const QString& repository)
{
    QString file;
    // The session also fills in the file's path, which the question below needs.
    if (m_session.writeScriptServerFile(repository, &file))
        return true;
    return ui::msgBox(this, QStringLiteral("Error al crear archivo ") + file + QStringLiteral(". ¿Desea continuar?"),
                      ui::Icon::Warning, ui::Buttons::YesNo)
           == ui::Answer::Yes;
}

void wizCfgSvr::leave()
{
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea salir del asistente?"), ui::Icon::Question,
                   ui::Buttons::YesNo)
        != ui::Answer::No)
        close();
}

void wizCfgSvr::reject()
{
    // Escape is the Cancelar button.
    leave();
}

void wizCfgSvr::closeEvent(QCloseEvent* event)
{
    // QDialog's own handler would call reject, which asks the leaving question. Accepting here
    // lets close end the wizard without asking again, after a finished set-up too.
    event->accept();
    emit closed();
}

wizCfgSvr* start(const QStringList& arguments)
{
    auto* window = new wizCfgSvr;
    // The window destroys itself once closed, so a caller that keeps the returned pointer needs a
    // guarded one such as QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Several arguments become one line with blanks between them, so a switch counts only when it
    // is the sole argument.
    window->load(arguments.join(QLatin1Char(' ')));
    window->show();
    return window;
}

} // namespace hostsetup
