#pragma once

#include <QDialog>

class QTreeWidget;

namespace pos {

class CommandRegistry;

// The list of the program's functions ("Lista de funciones del
// programa"): the commands of the main window's registry, system commands
// tagged "SYSTEM", script commands with their function. A command
// registered again under the same name is listed once, as the first
// registration is the one that runs.
class dlgFunciones : public QDialog
{
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int TagRole = Qt::UserRole + 1;

    explicit dlgFunciones(const CommandRegistry& commands, QWidget* parent = nullptr);

    bool OKButton = false;
    QString Comando;
    QString JSFunction;

    QTreeWidget* lvwFunc() const { return m_list; }

    void Aceptar();
    void Cancelar();

private:
    QTreeWidget* m_list;
};

} // namespace pos
