#pragma once

#include <QDate>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace db { class Connection; }
namespace scriptsrc { class ScriptSource; class ScriptSourceReader; }

namespace pos {

class cDB;
class ScriptHost;

// The script's "Application": loads further script files as modules,
// evaluates expressions, hands the script the program's main window, user
// manager, connection and script-source administrator, opens recordsets
// (`Database`) and asks the person questions.
//
// Members without arguments that give a value are properties
// (`Application.AppName`); those that act or take arguments are methods
// (`Application.LoadScript("x.js")`, `Application.NewAsk()`). No member
// raises an error to the script: failures answer false, an empty value or
// null, and the only message shown is the trust message of
// VerifyFileSource.
//
// A module (LoadScript) runs in a scope of its own: its functions see one
// another and the program's objects, and the script reaches them as
// members of a global object named after the file ("util.js" → util).
class cPOSApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Database READ Database CONSTANT)
    Q_PROPERTY(QString AppName READ AppName CONSTANT)
    Q_PROPERTY(QObject* MainForm READ MainForm)
    Q_PROPERTY(QObject* ActiveWindow READ MainForm)
    Q_PROPERTY(QObject* UIUsers READ UIUsers)
    Q_PROPERTY(QObject* ADOCnn READ ADOCnn)
    Q_PROPERTY(QObject* ScrAdmin READ SourceAdmin)
    Q_PROPERTY(QObject* SourceAdmin READ SourceAdmin)
    Q_PROPERTY(QDateTime CurrentDate READ CurrentDate)
public:
    // `connection` is the program's data connection (Database and ADOCnn
    // reach it through statements with bound parameters only).
    cPOSApp(ScriptHost& host, db::Connection* connection, QObject* parent = nullptr);
    ~cPOSApp() override;

    // What the program hands in.
    std::function<scriptsrc::ScriptSource*()> sourceAdmin;
    std::function<QObject*()> mainForm;
    std::function<QObject*()> userManager;
    std::function<QObject*()> connection;  // the script's "ThisCnn"
    std::function<QObject*()> newChooser;  // a fresh chooser (cWhatDo) the script owns
    std::function<double(qint64 product, double quantity)> unitCalculator;
    std::function<QDate()> today;

    QObject* Database() const;
    QString AppName() const { return QStringLiteral("Tolvena"); }
    QObject* MainForm() const { return mainForm ? mainForm() : nullptr; }
    QObject* UIUsers() const { return userManager ? userManager() : nullptr; }
    QObject* ADOCnn() const { return connection ? connection() : nullptr; }
    // The administrator as scripts may use it: verifying and finding files,
    // never trusting or signing (scriptsrc::ScriptSourceReader); null
    // without an administrator.
    QObject* SourceAdmin() const;
    // Today at the start of the day (a script date carries a time).
    QDateTime CurrentDate() const { return (today ? today() : QDate::currentDate()).startOfDay(); }

    // Adds the trusted file as a module; false (after the trust message) for
    // a refused file, and false without a message when its code fails, its
    // name is no plain identifier or a module or object of that name exists.
    Q_INVOKABLE bool LoadScript(const QString& sFile);
    // The verified text of the file; "" when refused, after the trust
    // message when MsgAlert is true.
    Q_INVOKABLE QString VerifyFileSource(const QString& sFile, bool MsgAlert = true);
    // The value of the expression in the script's engine; undefined when it
    // fails.
    Q_INVOKABLE QJSValue Eval(const QJSValue& strExp);
    Q_INVOKABLE QObject* NewAsk();
    Q_INVOKABLE double CalcUnidades(double PKProd, double Cnt);
    Q_INVOKABLE void MouseHourglass();
    Q_INVOKABLE void MouseDefault();
    Q_INVOKABLE void eDoevents();
    Q_INVOKABLE void FireEventLog(const QString& slog) { Q_UNUSED(slog) }

private:
    ScriptHost& m_host;
    cDB* m_database;
    scriptsrc::ScriptSourceReader* m_sourceReader;
    int m_hourglass = 0;
};

// The script's "Configuracion": the folder of the extended-form files and
// the two settings stores, the program's own instances.
class cPOSConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString RutaXML READ RutaXML)
    Q_PROPERTY(QObject* eLocalVars READ eLocalVars)
    Q_PROPERTY(QObject* eApplicationVars READ eApplicationVars)
    Q_PROPERTY(QString GetApplicationName READ GetApplicationName CONSTANT)
public:
    explicit cPOSConfig(QObject* parent = nullptr) : QObject(parent) {}

    std::function<scriptsrc::ScriptSource*()> sourceAdmin;
    std::function<QObject*()> localVars;
    std::function<QObject*()> applicationVars;

    // The script folder, asked each time, with "XMLForms" after one
    // separator; "" without an administrator.
    QString RutaXML() const;
    QObject* eLocalVars() const { return localVars ? localVars() : nullptr; }
    QObject* eApplicationVars() const { return applicationVars ? applicationVars() : nullptr; }
    QString GetApplicationName() const { return QStringLiteral("Tolvena"); }
};

} // namespace pos
