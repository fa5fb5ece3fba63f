#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace connreg { class ConnectionEntry; class ConnectionRegistry; }
namespace widgets { class FramedPanel; class TouchButton; }

namespace pos {

class PosApplication;

// The connection chooser ("Conectar"): lists the entries of the connection
// file for the application "Tolvena", asks for the connection
// administrator's password when the file is protected, and hands the chosen
// entry to the start-up. With the automatic log-in of the command line the
// entry named there (any letter case) is chosen at once. The close box does
// nothing; "&Salir" asks before ending the program.
//
// The administrator password typed is handed to the registry once and then
// overwritten; it is never kept, shown or logged.
class dlgCnn : public QWidget
{
    Q_OBJECT
public:
    dlgCnn(PosApplication& app, QWidget* parent = nullptr);
    ~dlgCnn() override;

    // Shows the list panel and loads the list.
    void MostrarListaConexiones();
    // False when loading stopped for the password panel or an automatic
    // connect.
    bool CargarConexiones();
    void PedirContrasena();
    // The connect action (button, double click, automatic).
    void Conectar();
    // Asks before ending the program; true when it is ending.
    bool ConfirmarSalida();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void confirmPassword();
    void restoreFocusSwitch();

    PosApplication& m_app;
    std::unique_ptr<connreg::ConnectionRegistry> m_registry;
    QList<connreg::ConnectionEntry*> m_list;
    QString m_typedPassword;
    bool m_savedFocusSwitch = false;
    bool m_closeLock = true;
    bool m_restored = false;

    QLabel* m_background;
    widgets::FramedPanel* m_listPanel;
    widgets::FramedPanel* m_passwordPanel;
    QTreeWidget* m_lvw;
    QLabel* m_none;
    widgets::TouchButton* m_connect;
    widgets::TouchButton* m_exit;
    QLineEdit* m_pwd;
    widgets::TouchButton* m_ok;
    widgets::TouchButton* m_cancelPassword;
};

} // namespace pos
