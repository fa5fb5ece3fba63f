#pragma once

#include <QWidget>

class QListWidget;
namespace widgets { class CaptionBand; class FramedPanel; class TouchButton; }

namespace floorpad {

class WaiterTerminalHooks;

// The consumption-centre choice ("Centro de consumo"), right after the
// log-in: the enabled centres of the workstation's default warehouse (every
// enabled centre when it has none), one per entry of `lst`. "&Aceptar" loads
// the chosen centre into gCashRegister with its price level and hands over to
// the waiter list; "&Cancelar" asks before ending the program. The close box
// does nothing while the form is up. A start-up command line that names a
// listed centre chooses it at once, without the user.
//
// Load may end with the form already confirmed and scheduled for deletion:
// hold it in a QPointer.
class frmCConsumo : public QWidget
{
    Q_OBJECT
public:
    explicit frmCConsumo(WaiterTerminalHooks& hooks, QWidget* parent = nullptr);
    ~frmCConsumo() override;

    // Shows the form on the whole screen and fills the list.
    Q_INVOKABLE void Load();
    void LlenarLista();
    // btnOK, or the command line's choice.
    void Aceptar();
    // btnCancel.
    void Cancelar();
    void Unload();
    bool closeLock() const { return m_closeLock; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void unloadForm();

    WaiterTerminalHooks& m_hooks;
    widgets::CaptionBand* m_background;
    widgets::FramedPanel* m_panel;
    widgets::CaptionBand* m_heading;
    QListWidget* m_list;
    widgets::TouchButton* m_ok;
    widgets::TouchButton* m_cancel;
    bool m_closeLock = false;
    bool m_savedFocusSwitch = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace floorpad
