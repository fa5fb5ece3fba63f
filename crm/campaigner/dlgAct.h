#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>

namespace widgets {
struct OptionItem;
class eDateField;
class eOptionLstField;
class TouchButton;
} // namespace widgets

namespace campaigner {

class Campaigner;

// "Actividad": schedules the next call of a sales project. The caller sets
// Motor, IProy, IEje and ThisObj, shows it and reads Result: the key of the
// call recorded, 0 when none was. Closing the project's open activities and
// adding the call are one transaction; when it fails nothing stays written
// and the dialog stays open for another try or "Cancelar".
class dlgAct : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(qint16 Motor MEMBER Motor)
    Q_PROPERTY(qint32 IProy MEMBER IProy)
    Q_PROPERTY(qint32 IEje MEMBER IEje)
    Q_PROPERTY(qint32 Result MEMBER Result)
public:
    explicit dlgAct(QWidget* parent = nullptr);

    qint16 Motor = 0;
    qint32 IProy = 0;
    qint32 IEje = 0;
    QPointer<Campaigner> ThisObj;
    qint32 Result = 0;

    // The start of the call the fields describe (date at the hour's value).
    static QDateTime startOf(const QDate& day, qint32 hourValue);
    // The subjects of a call, and its quarter hours from 8:00 to 22:45
    // (value h * 100 + m); the lead intake offers the same.
    static QList<widgets::OptionItem> subjectItems();
    static QList<widgets::OptionItem> hourItems();

private:
    void cmdOk_Click();
    void cmdCancel_Click();
    void load();

    widgets::eDateField* ctrFechaProx;
    widgets::eOptionLstField* ctrHora;
    widgets::eOptionLstField* ctrAsunto;
    widgets::TouchButton* cmdOk;
    widgets::TouchButton* cmdCancel;
};

} // namespace campaigner
