#pragma once

#include <QObject>
#include <QString>

namespace rulecore { class cActions; }

namespace pos {

// The sale-logic object of the POS programs. Created once per run; its
// creation creates the business-rules object it publishes as TlvnBLogic.
// The sale operations and the settings loaded at log-in are added to it by
// the sale machinery.
class cAppLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* TlvnBLogic READ tlvnBLogicObject)
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
public:
    explicit cAppLogic(QObject* parent = nullptr);
    ~cAppLogic() override;

    rulecore::cActions* TlvnBLogic() const { return m_rules; }

    QString LastErrDescrip;

private:
    QObject* tlvnBLogicObject() const;

    rulecore::cActions* m_rules;
};

} // namespace pos
