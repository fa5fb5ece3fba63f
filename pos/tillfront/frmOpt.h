#pragma once

#include <QWidget>

namespace widgets { class ButtonGrid; }

namespace tillfront {

class CashierShell;

// The options panel ("Opciones"): one column of fourteen touch buttons, each
// running a command of the cashier program by its number. It lives in the
// options pane, hidden until asked for; a button closes the pane before its
// command runs.
class frmOpt : public QWidget
{
    Q_OBJECT
public:
    frmOpt(CashierShell& shell, QWidget* parent = nullptr);

    // Runs the command of that number ("1" to "14"); any other text does
    // nothing (the shell checks).
    Q_INVOKABLE void EjecutarComandoTeclado(const QString& command);
    // The grid's left and width, in twips, for the panel's inner width.
    struct GridPlace { int left; int width; };
    // Wide enough for the longest caption on a touch button (pixels).
    static constexpr int PreferredWidth = 300;
    static GridPlace gridPlace(int innerWidthTwips);
    // The options stand in as many columns as a panel of that height needs
    // for buttons a finger high; the panel's width for them (pixels).
    static int columnsFor(int height);
    static int widthFor(int height);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CargarBotones();

    CashierShell& m_shell;
    widgets::ButtonGrid* m_grid;
};

} // namespace tillfront
