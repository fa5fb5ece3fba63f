/*
 * Prepares the sample installation behind a small progress window: it unpacks the repository, then
 * configures, connects and fills in each sample database, and last writes the workstation's
 * settings. start() shows the window and queues Doit, which does all the work in one pass. Between
 * steps progress() lets events through, so the window can be closed midway and Doit then returns
 * early. The installed flag is 0 from the start of the run until the last step, so an interrupted
 * run stays marked as unfinished. The helpers act on whichever database m_session has as its
 * current one.
 */
#include "setup/demoseed/frmmain.h"

#include "setup/shared/SetupServices.h"

#include "setup/shared/SampleDatabase.h"

#include "framework/connreg/InstallationKey.h"
#include "framework/connreg/PasswordEncoder.h"
#include "framework/db/Transaction.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/Folders.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTextStream>
#include <QVBoxLayout>

namespace demoseed {

namespace {

const QString kApplication = QString::fromLatin1(setup::kSuiteGroup);
const QString kInstallerSection = QStringLiteral("Demoseed");
const QString kInitial = QStringLiteral("Initial");
const QString kInstalledKey = QStringLiteral("X-SAMPLE");
const QString kConfig = QStringLiteral("Config");

// The shipped defaults of the installer's two secrets; an installation sets
// its own in the settings before the run.
const QString kDefaultDatabasePassword = QStringLiteral("Qm7Rt2Lx9Wv4=");
const QString kDefaultCredential = QStringLiteral("3fbc5e5601fab6e500dbfc256fef2cdf");

// Each electronic-invoice setting and its template under the repository.
const QList<std::pair<QString, QString>> kInvoiceTemplates{
    {QStringLiteral("QJCA303x"), QStringLiteral("Reports/Ventas/cfdi/Factura cfdi.xpd")},
    {QStringLiteral("CFDImp002"), QStringLiteral("Reports/Ventas/cfdi/Factura cfdi.xpd")},
    {QStringLiteral("CFDImp006"), QStringLiteral("Reports/Ventas/cfdi/Nota de Credito cfdi.xpd")},
    {QStringLiteral("CFDImp007"), QStringLiteral("Reports/Cuentas por cobrar/cfdi/Nota de credito cxc cfdi.xpd")},
    {QStringLiteral("CFDImp008"), QStringLiteral("Reports/Cuentas por cobrar/cfdi/Nota de cargo cfdi.xpd")},
    {QStringLiteral("CFDImp010"), QStringLiteral("Reports/Cuentas por cobrar/cfdi/Factura parcialidad cfdi.xpd")},
    {QStringLiteral("CFDImp011"), QStringLiteral("Reports/Cuentas por cobrar/cfdi/Factura anticipo cfdi.xpd")},
};
// Serves both as the file name of the .cer and .pfx files and as the key of the ut_CFDInfo row to
// update; the private key file has a name of its own.
const QString kCertificate = QStringLiteral("10001200000000022517");
// Relative to the repository; the closing slash is needed because file names are appended
// directly.
const QString kCertificateFolder = QStringLiteral("Data/Trial/cer_digital_ejemplo_SAT/");

// An empty value counts as not set, so a blank entry in the settings gives the fallback.
QString settingOr(const settings::NodeVars& settings, const QString& key, const QString& fallback)
{
    const QString value = settings.Get(kApplication, kInstallerSection, key);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString InstallerSettings::databasePassword(const settings::NodeVars& settings)
{
    return settingOr(settings, QStringLiteral("ClaveBaseEjemplo"), kDefaultDatabasePassword);
}

QString InstallerSettings::stampingCredential(const settings::NodeVars& settings)
{
    return settingOr(settings, QStringLiteral("CredencialTimbrado"), kDefaultCredential);
}

// Only the exact text 1 counts; the 0 that Doit writes at its start reads as not installed.
bool InstallerSettings::installed(const settings::NodeVars& settings)
{
    return settings.Get(kApplication, kInitial, kInstalledKey) == QLatin1String("1");
}

// The stream is kept as a reference, so it must outlive the window.
frmmain::frmmain(QTextStream& out, QWidget* parent) : QWidget(parent), m_out(out)
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Configurando..."));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Realizando configuraciones finales. Por favor espere..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lblcommand = new QLabel(QStringLiteral("proceso actual"), this);
    lblcommand->setObjectName(QStringLiteral("lblcommand"));
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    // The upper end matches the last value Doit reports, 20; new steps have to stay within it.
    PB->setRange(0, 20);
    PB->setValue(0);
    Labeld = new QLabel(QStringLiteral("https://www.tolvena.mx"), this);
    Labeld->setObjectName(QStringLiteral("Labeld"));
    layout->addWidget(Label1);
    layout->addWidget(lblcommand);
    layout->addWidget(PB);
    layout->addWidget(Labeld);
    m_session.setWindow(this);
    resize(480, 180);
}

frmmain::~frmmain() = default;

// Returned without a closing slash, so whoever appends to it must go through AddSlashPath first.
// Doit spells the parent folder again to create it, and both must stay the same.
QString frmmain::repositoryFolder()
{
    vqruntime::eBasic basic;
    return basic.AddSlashPath(basic.AddSlashPath(basic.GetSampleBaseFolder()) + QStringLiteral("Tolvena_Trial"))
           + QStringLiteral("Tolvena");
}

// Handles the user's close and Doit's own alike, so finished() does not mean success;
// InstallerSettings::installed tells that.
void frmmain::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    event->accept();
    emit finished();
}

// Events are handled here in the middle of Doit, and one of them may be the close. On false the
// caller has to return at once, since a window from start() is deleted once closed.
bool frmmain::progress(int value)
{
    PB->setValue(value);
    repaint();
    QApplication::processEvents();
    return !m_closed;
}

bool frmmain::step(const QString& label, int value)
{
    lblcommand->setText(label);
    // Ends with a flush, so the output names the step before its long work begins.
    m_out << label << Qt::endl;
    return progress(value);
}

void frmmain::Doit()
{
    // The flag is not reset at the end, so a window does its work once, and a second call arriving
    // while events are handled does nothing.
    if (m_running)
        return;
    m_running = true;
    settings::NodeVars& settings = m_session.nodeVars();
    vqruntime::eBasic& basic = m_session.basic();
    // Cleared before anything is changed, so each early return below leaves the installation
    // unfinished.
    settings.SetSetting(kApplication, kInitial, kInstalledKey, QStringLiteral("0"));
    const QString trial = basic.AddSlashPath(basic.GetSampleBaseFolder()) + QStringLiteral("Tolvena_Trial");
    const QString repository = repositoryFolder();
    const QString programFolder = basic.AddSlashPath(basic.GetProgramFolder());

    if (!step(QStringLiteral("Preparando base de datos de ejemplo"), 1))
        return;
    // The order counts: the first entry is the one that gets the special flags of
    // ConfigConnectionAccess below.
    m_databases = {{QStringLiteral("Tolvena.db"), QStringLiteral("Base_de_datos_vacia"), QStringLiteral("Data/Trial")},
                   {QStringLiteral("Tolvena_restaurante.db"), QStringLiteral("EJEMPLO_Restaurantes"),
                    QStringLiteral("Data/Trial")}};

    if (!step(QStringLiteral("Instalando repositorio"), 5))
        return;
    // The outer folder comes first, then the repository inside it, so the archive has a place to
    // be unpacked into.
    basic.MakePath(trial);
    basic.MakePath(repository);
    m_session.Unzip(programFolder + QStringLiteral("Tolvena.zip"), repository);

    if (!step(QStringLiteral("Agregando ubicación de confianza"), 10))
        return;
    m_session.WriteScriptServerConfig(basic.AddSlashPath(repository));

    // The second call moves the bar from 13 to 17 and gives one more chance to stop before any
    // database is opened.
    if (!step(QStringLiteral("Configurando conexión de base de datos"), 13) || !progress(17))
        return;
    for (int index = 0; index < m_databases.size(); ++index) {
        const SampleDatabase& sample = m_databases.at(index);
        // Must come before the connections are opened; currentPath() also follows it in the
        // messages and in the access record.
        m_session.setCurrentDatabase(sample.file, basic.AddSlashPath(basic.AddSlashPath(repository) + sample.folder)
                                                      + sample.file);
        // A failure here or in the registration is reported but does not end the run: the later
        // calls and the next database still get their turn. The two writers below return by
        // themselves when no script connection is open.
        if (m_session.OpenSampleConnections()) {
            if (!m_session.RegisterTrustedLocation(basic.AddSlashPath(repository))) {
                ui::msgBox(this, QStringLiteral("Error al registrar ubicación de confianza."), ui::Icon::Critical);
                ui::msgBox(this,
                           QStringLiteral("Por favor utilice la herramienta de seguridad de subprogramas para "
                                          "agregar una ubicación de confianza."),
                           ui::Icon::Information);
            }
            m_session.StampCurrentYear();
            m_session.ImportTerminalVars();
            ConfigureCfdiSamples(repository);
        } else {
            ui::msgBox(this,
                       QStringLiteral("Error al conectar con la base de datos, no fue posible registrar ubicación "
                                      "de confianza."),
                       ui::Icon::Critical);
        }
        QString name = sample.connectionName;
        // Both flags are true only at index 0, the empty database, and false for the restaurant.
        if (!m_session.ConfigConnectionAccess(name, index == 0, index == 0, false))
            ui::msgBox(this, QStringLiteral("Error al crear conexión hacia: ") + m_session.currentPath(),
                       ui::Icon::Critical);
        WriteDbAccessInfo();
        writeSecrets();
        m_out << "Base de datos preparada: " << m_session.currentPath() << Qt::endl;
        if (!progress(17))
            return;
    }
    // The connections are done with here; what follows needs only settings and folders.
    m_session.closeConnections();
    ConfigureStampingTest();
    // The workstation works the way the sample restaurant does.
    QString why;
    // A failure is only written to the output, and the installation still counts as finished.
    if (!setup::SampleDatabase::writeServiceSettings(vqruntime::Folders::path(vqruntime::Folder::Data), settings, &why))
        m_out << why << Qt::endl;
    // Last point at which closing the window leaves the flag at 0.
    if (!step(QStringLiteral("Proceso terminado"), 20))
        return;
    // The installation counts as finished only now.
    settings.SetSetting(kApplication, kInitial, kInstalledKey, QStringLiteral("1"));
    m_out << setup::SampleDatabase::logInHint(settings) << Qt::endl;
    // Triggers closeEvent and with it finished(); for a window from start() it also schedules the
    // deletion, so nothing should follow.
    close();
}

// Replaces the access record of the current database with a single row and then runs the two data
// files on it. Without an open script connection it does nothing.
void frmmain::WriteDbAccessInfo()
{
    db::Connection* cnn = m_session.scriptConnection();
    if (!cnn || !cnn->isOpen())
        return;
    connreg::PasswordEncoder encoder(m_session.registryFolder());
    const QString password = encoder.EncodePassword(InstallerSettings::databasePassword(m_session.nodeVars()),
                                                    QStringLiteral("-"), 1);
    {
        // The block ends the transaction before the data files below run on the same connection.
        db::Transaction transaction(*cnn);
        // The chain stops at its first failure. With an empty encoded password the DELETE is never
        // reached, so the old rows stay, and commit is tried only after both statements worked.
        const bool written =
            transaction.ok() && !password.isEmpty() && cnn->Execute(QStringLiteral("DELETE FROM utdbaccessinfo"))
            && cnn->Execute(QStringLiteral("INSERT INTO utdbaccessinfo (server, userid, pwd, db, authmode, "
                                           "persistsecurity, notas, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {QStringLiteral("Microsoft.Jet.OLEDB.4.0"), QStringLiteral("Admin"), password,
                             m_session.currentPath(), 0, 1, QStringLiteral("Conexión para objetos en .NET"),
                             QStringLiteral("vqcnx01")});
        if (!written || !transaction.commit())
            m_out << "No se pudo escribir el registro de conexión de " << m_session.currentPath() << ": "
                  << (password.isEmpty() ? encoder.LastError() : cnn->lastErrorText()) << Qt::endl;
    }
    // Runs even if the record above was not written, and once for each database.
    const QString programFolder = m_session.basic().AddSlashPath(m_session.basic().GetProgramFolder());
    setup::ScriptRunner runner;
    runner.RunDataFile(*cnn, programFolder + QStringLiteral("sitems.dat"));
    runner.RunSqlFile(*cnn, programFolder + QStringLiteral("pos_access.sql"));
}

void frmmain::writeSecrets()
{
    db::Connection* cnn = m_session.scriptConnection();
    if (!cnn || !cnn->isOpen())
        return;
    // A local copy that is not const, because it is overwritten at the end.
    QString password = setup::SampleDatabase::adminPassword(m_session.nodeVars());
    QString error;
    if (!setup::SampleDatabase::setSecrets(*cnn, password, &error))
        m_out << "No se pudo asignar la contraseña del administrador: " << error << Qt::endl;
    // Comes after the last use and on both outcomes, so the plain text does not stay in this
    // variable.
    connreg::wipeText(password);
}

// Points the electronic-invoice settings of the current database at the files in the unpacked
// repository. A missing connection is no error here: nothing is done and the result is true as
// well.
bool frmmain::ConfigureCfdiSamples(const QString& repository)
{
    db::Connection* cnn = m_session.mainConnection();
    if (!cnn)
        return true;
    const QString folder = m_session.basic().AddSlashPath(repository);
    // Only existing rows change; a name the database lacks is not added. The value comes first in
    // the parameters and the name second, the reverse of the pairs in kInvoiceTemplates.
    const QString update = QStringLiteral("UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?");
    cnn->Execute(update, {QStringLiteral("1"), QStringLiteral("CFDImp001")});
    for (const auto& [name, path] : kInvoiceTemplates)
        cnn->Execute(update, {folder + path, name});
    // Touches only the row of the sample certificate; certificates with another number keep their
    // paths.
    cnn->Execute(QStringLiteral("UPDATE ut_CFDInfo SET uf_Certificado = ?, uf_LlavePrivada = ?, uf_PFX = ? "
                                "WHERE uf_noCertificado = ?"),
                 {folder + kCertificateFolder + kCertificate + QStringLiteral(".cer"),
                  folder + kCertificateFolder + QStringLiteral("aaa010101aaa_CSD_01.key"),
                  folder + kCertificateFolder + kCertificate + QStringLiteral(".pfx"), kCertificate});
    return true;
}

// Called once after the loop, since these values go to the workstation's settings and not into a
// database.
void frmmain::ConfigureStampingTest()
{
    settings::NodeVars& settings = m_session.nodeVars();
    connreg::PasswordEncoder encoder(m_session.registryFolder());
    settings.SetSetting(kApplication, kConfig, QStringLiteral("FE_Timbrar"), QStringLiteral("1"));
    settings.SetSetting(kApplication, kConfig, QStringLiteral("FE_Timbre001"), QStringLiteral("Stampkit.edicom.cMain"));
    settings.SetSetting(kApplication, kConfig, QStringLiteral("FE_Timbre002"), QStringLiteral("PRUEBAS"));
    settings.SetSetting(kApplication, kConfig, QStringLiteral("FE_Timbre003"), kApplication + QStringLiteral("-Trial"));
    // The credential is kept only as the installation's encoder gives it.
    const QString credential =
        encoder.EncodePassword(InstallerSettings::stampingCredential(settings), QStringLiteral("-"), 1);
    // If encoding fails nothing is stored, so a value from an earlier run stays and the plain
    // credential is not written.
    if (!credential.isEmpty())
        settings.SetSetting(kApplication, kConfig, QStringLiteral("FE_Timbre004"), credential);
    settings.SetSetting(kApplication, QStringLiteral("NodeVars"), QStringLiteral("seriedev"), QStringLiteral("15"));
}

// Returns before any work is done: Doit is queued and starts only when the event loop runs, so the
// caller can connect to finished() first. The window deletes itself on closing, so the returned
// pointer must not be used after that.
frmmain* start(QTextStream& out)
{
    auto* window = new frmmain(out);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QMetaObject::invokeMethod(window, &frmmain::Doit, Qt::QueuedConnection);
    return window;
}

} // namespace demoseed
