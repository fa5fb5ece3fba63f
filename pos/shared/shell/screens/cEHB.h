#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace core { class ObjectFactory; }
namespace eventbridge { class cManejador; }

namespace pos {

// The host of one control that the script places on the main window: it
// creates the control by its class name from the program's factory inside
// the container, connects it to an event proxy and hands every event to
// the script function "evAXInput" as (name, event, Prefijo + data +
// Posfijo), the three texts as values, unchanged.
//
// A control takes its proxy through a method SetProxyEvents(QObject*), on
// its inner object (its "Object" property) or on itself; one offering
// neither is created without events. Names are unique in the main window
// whatever their letter case. The control is neither placed nor shown: the
// script does that through AXControl.
class cEHB : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* AXControl READ AXControl)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QString Prefijo MEMBER Prefijo)
    Q_PROPERTY(QString Posfijo MEMBER Posfijo)
    Q_PROPERTY(QObject* Manejador READ Manejador)
public:
    using ScriptCall = std::function<void(const QString& function, const QJSValueList& arguments)>;

    cEHB(QWidget* container, const core::ObjectFactory& controls, ScriptCall callScript, QObject* parent = nullptr);
    ~cEHB() override;

    QString Name;
    QString Prefijo;
    QString Posfijo;
    QObject* AXControl() const { return m_control; }
    QObject* Manejador() const;

    // Asked first with each event's data, the prefix and the suffix: true
    // when the program used the data itself, and the script is not called.
    std::function<bool(const QString& data, const QString& prefix, const QString& suffix)> programInput;

    // True when the control was created (and connected, when it can be).
    Q_INVOKABLE bool CreateAX(const QString& clsID, const QString& sName, const QString& vPrefijo,
                              const QString& vPosfijo);

private:
    void ConectarEventos();
    void forward(const QString& eventName);

    QPointer<QWidget> m_container;
    const core::ObjectFactory& m_controls;
    ScriptCall m_callScript;
    eventbridge::cManejador* m_proxy = nullptr;
    QPointer<QWidget> m_control;
};

} // namespace pos
