#pragma once

#include "pos/shared/SaleSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace cashrules { class LBEfectivo; }
namespace db { class Connection; }
namespace rulecore { class cActions; }
namespace settings { class AppVars; class NodeVars; }

namespace pos {

// The sale-logic object of the POS programs. Created once per run; its
// creation creates the business-rules object it publishes as TlvnBLogic.
// At every log-in LoadVars loads the program-wide sale settings (Settings),
// which the screens and routines read until the next log-in.
class cAppLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* CurrentForm READ currentForm WRITE setCurrentForm)
    Q_PROPERTY(int LastErrCode MEMBER LastErrCode)
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
    Q_PROPERTY(QObject* TlvnBLogic READ tlvnBLogicObject)
    Q_PROPERTY(QString LastErrorDescription READ LastErrorDescription)
public:
    explicit cAppLogic(QObject* parent = nullptr);
    ~cAppLogic() override;

    rulecore::cActions* TlvnBLogic() const { return m_rules; }

    // The order dialog running an operation (set by the dialog).
    QPointer<QObject> CurrentForm;
    QObject* currentForm() const { return CurrentForm; }
    void setCurrentForm(QObject* form) { CurrentForm = form; }
    int LastErrCode = 0;
    QString LastErrDescrip;

    // What the settings are read from and handed to. Not owned; the cash
    // logic may be absent (then it receives nothing).
    struct Objects
    {
        db::Connection* DataAccess = nullptr;
        settings::AppVars* AppVars = nullptr;
        settings::NodeVars* NodeVars = nullptr;
        cashrules::LBEfectivo* LBEfectivo = nullptr;
        // The check run when the default ticket series cannot be loaded: it
        // makes the user choose one (and sets gTicketSeries) or ends the
        // program.
        std::function<void()> ValidarSerieTickets;
    };
    void SetObjects(Objects objects) { m_objects = std::move(objects); }
    const Objects& objects() const { return m_objects; }

    // The program-wide sale settings.
    SaleSettings Settings;

    // Loads the sale settings and hands them to the business rules and the
    // cash logic. A step that fails leaves its value as it was and the next
    // one runs. Always true.
    Q_INVOKABLE bool LoadVars();
    // Loads the workstation's return series under the application name:
    // true when a non-fiscal series was loaded. A fiscal one is refused with
    // a warning and the setting is put back to "0".
    Q_INVOKABLE bool CargarSerieDevoluciones(const QString& application);
    QString LastErrorDescription() const { return LastErrDescrip; }

    // Clears the last error (the start of every operation that reports one).
    void clearError();

private:
    QObject* tlvnBLogicObject() const;

    rulecore::cActions* m_rules;
    Objects m_objects;
};

} // namespace pos
