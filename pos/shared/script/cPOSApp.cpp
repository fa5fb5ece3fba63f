#include "pos/shared/script/cPOSApp.h"

#include "pos/shared/script/ScriptData.h"
#include "pos/shared/script/ScriptHost.h"

#include "framework/scriptsrc/ScriptSource.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/eBasic.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QJSEngine>
#include <QRegularExpression>
#include <QSet>

namespace pos {

namespace {

bool guiRunning()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The functions a module declares at its top level (a declaration that
// starts a line), which become the members of its object.
QStringList declaredFunctions(const QString& code)
{
    static const QRegularExpression declaration(
        QStringLiteral("^function\\s+([A-Za-z_$][A-Za-z0-9_$]*)\\s*\\("), QRegularExpression::MultilineOption);
    QStringList names;
    for (auto match = declaration.globalMatch(code); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

cPOSApp::cPOSApp(ScriptHost& host, db::Connection* connection, QObject* parent)
    : QObject(parent), m_host(host), m_database(new cDB(connection, this)),
      m_sourceReader(new scriptsrc::ScriptSourceReader(this))
{
}

cPOSApp::~cPOSApp()
{
    while (m_hourglass > 0)
        MouseDefault();
}

QObject* cPOSApp::Database() const
{
    return m_database;
}

QObject* cPOSApp::SourceAdmin() const
{
    const scriptsrc::ScriptSource* source = sourceAdmin ? sourceAdmin() : nullptr;
    if (!source)
        return nullptr;
    m_sourceReader->setSource(source);
    return m_sourceReader;
}

QString cPOSApp::VerifyFileSource(const QString& sFile, bool MsgAlert)
{
    scriptsrc::ScriptSource* source = sourceAdmin ? sourceAdmin() : nullptr;
    const QString text = source ? source->Verify(sFile) : QString();
    if (text.isEmpty() && MsgAlert)
        ui::msgBox(nullptr, refusedFileMessage(sFile), ui::Icon::Critical, ui::Buttons::Ok, QStringLiteral("Tolvena"));
    return text;
}

bool cPOSApp::LoadScript(const QString& sFile)
{
    const QString text = VerifyFileSource(sFile, true);
    if (text.trimmed().isEmpty())
        return false;
    scriptsrc::ScriptSource* source = sourceAdmin ? sourceAdmin() : nullptr;
    const QString alias = source ? source->ModuleAlias(sFile) : QString();
    const QString module = QStringLiteral("mdl") + alias;
    // The module's object is a global of the script: its name must be one
    // the script can write, and a module or object already there stays.
    if (!ScriptHost::isPlainIdentifier(alias) || m_host.hasModule(module)
        || !m_host.Engine()->globalObject().property(alias).isUndefined())
        return false;

    // The verified text runs inside a function of its own, opened on its
    // first line so that errors keep the file's line numbers; the function
    // answers the module's object.
    QString exports;
    for (const QString& name : declaredFunctions(text))
        exports += QStringLiteral("%1: typeof %1 === \"function\" ? %1 : undefined, ").arg(name);
    const QString code = QStringLiteral("(function () {") + text + QStringLiteral("\n;return {") + exports
        + QStringLiteral("};\n})()");
    const ScriptResult loaded = m_host.addCode(code, source->ResolvePath(sFile));
    if (!loaded.ok || !loaded.value.isObject())
        return false;
    m_host.addModule(module);
    m_host.setGlobal(alias, loaded.value);
    return true;
}

QJSValue cPOSApp::Eval(const QJSValue& strExp)
{
    const ScriptResult result = m_host.addCode(strExp.toString(), QStringLiteral("Eval"));
    return result.ok ? result.value : QJSValue();
}

QObject* cPOSApp::NewAsk()
{
    QObject* chooser = newChooser ? newChooser() : nullptr;
    // The script's garbage collector releases it.
    if (chooser)
        QJSEngine::setObjectOwnership(chooser, QJSEngine::JavaScriptOwnership);
    return chooser;
}

double cPOSApp::CalcUnidades(double PKProd, double Cnt)
{
    return unitCalculator ? unitCalculator(qint64(PKProd), Cnt) : 0;
}

void cPOSApp::MouseHourglass()
{
    if (!guiRunning())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++m_hourglass;
}

void cPOSApp::MouseDefault()
{
    // Back to the default pointer, however many times the hourglass was
    // asked for.
    for (; m_hourglass > 0; --m_hourglass)
        QGuiApplication::restoreOverrideCursor();
}

void cPOSApp::eDoevents()
{
    QCoreApplication::processEvents();
}

QString cPOSConfig::RutaXML() const
{
    scriptsrc::ScriptSource* source = sourceAdmin ? sourceAdmin() : nullptr;
    const QString folder = source ? vqruntime::eBasic().AddSlashPath(source->ScriptFolder(0)) : QString();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("XMLForms");
}

} // namespace pos
