#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QTextBrowser;
namespace widgets { class FramedPanel; class TouchButton; }

namespace tillfront {

class CashierShell;

// The home screen ("Página de inicio"): the workstation's start page beside
// a panel with the message line and the buttons of the three service modes
// and the exit. Function keys run commands of the options panel. Only
// CloseForm closes it: the close box is refused. The exit asks first while
// a counter order is open.
class frmHome : public QWidget
{
    Q_OBJECT
public:
    frmHome(CashierShell& shell, QWidget* parent = nullptr);
    ~frmHome() override;

    void Load();
    Q_INVOKABLE void CloseForm();
    void Navigate(const QString& address);
    // The counter is called "Mostrador" ("Config" "102031_a01" is 1).
    bool MostradorActivo() const;
    bool closeGuard() const { return m_closeGuard; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void mode(const char* right, const std::function<void()>& show);
    // True when the program may end: no counter order is open, or the
    // cashier says so.
    bool confirmarSalida();

    CashierShell& m_shell;
    QTextBrowser* m_web;
    widgets::FramedPanel* m_panel;
    QLabel* m_message;
    widgets::TouchButton* m_tables;
    widgets::TouchButton* m_counter;
    widgets::TouchButton* m_delivery;
    widgets::TouchButton* m_more;
    widgets::TouchButton* m_exit;
    bool m_closeGuard = true;
};

} // namespace tillfront
