#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace pos {

// One command of the main window's registry: a command of the program
// (Sistema) or one the script added with the script function that runs it.
class cPOSCommand : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Comando MEMBER Comando)
    Q_PROPERTY(QString Accion MEMBER Accion)
    Q_PROPERTY(QString Descripcion MEMBER Descripcion)
    Q_PROPERTY(bool Sistema MEMBER Sistema)
    Q_PROPERTY(QString JSFuncion MEMBER JSFuncion)
    Q_PROPERTY(bool Negrita MEMBER Negrita)
    Q_PROPERTY(int Color MEMBER Color)
public:
    using QObject::QObject;

    QString Comando;
    QString Accion;
    QString Descripcion;
    bool Sistema = false;
    QString JSFuncion;
    bool Negrita = false;
    int Color = 0;
};

// The registry of program commands, in the order added. A command may be
// registered more than once; the first registration wins a look-up, which
// ignores letter case and blanks around the names.
class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void AddSysCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip, bool Bold,
                       double Color);
    void AddUserCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip,
                        const QString& sJSFunction, bool Bold, double Color);
    // The script function of the first command with that name; "" when none.
    QString FindProgramByCommand(const QString& sComando) const;

    const QList<cPOSCommand*>& commands() const { return m_commands; }
    int Count() const { return int(m_commands.size()); }

private:
    void add(const QString& command, const QString& action, const QString& description, bool system,
             const QString& function, bool bold, double color);

    QList<cPOSCommand*> m_commands;
};

} // namespace pos
