#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include "framework/gatekeep/WaiterPassword.h"

#include <optional>

class QLabel;
class QLineEdit;
namespace fingerkit { class eBtnsGrid; class GridButton; }
namespace widgets { class CaptionBand; class FramedPanel; class TouchButton; }

namespace floorpad {

class WaiterTerminalHooks;

// The waiter list ("Meseros"), the waiter terminal's home: one button per
// waiter (or, with cSoloCadenaLibre, the number pad) on which a waiter
// identifies himself before his tables open, as the identification mode
// says:
// - 0: a press on his button accepts him;
// - 1: a press shows the password panel; a waiter without a stored password
//   is accepted with any text, any other must type his;
// - 2: the fingerprint reader's text (typed text through Comando) accepts the
//   first waiter by name whose code and stored password transform to it;
// - 3: typed text equal to a waiter's identification text accepts him;
// - any other: only the number pad identifies.
// In modes 2 and 3 a press only selects a waiter; an empty text never
// matches anybody. The number pad looks its text up among every waiter's
// identification texts whatever the mode, and never asks a password. An
// accepted waiter becomes gWaiter, his captain flag is loaded and his tables
// open (the list unloads).
//
// Closing the list asks "Está seguro que desea salir del programa." until a
// waiter is accepted or NoBusy is called.
class frmLstMesero : public QWidget
{
    Q_OBJECT
public:
    explicit frmLstMesero(WaiterTerminalHooks& hooks, QWidget* parent = nullptr);
    ~frmLstMesero() override;

    // Loads the list and shows it on the whole screen.
    void Load();
    Q_INVOKABLE void IdentificarMesero(const QString& text);
    Q_INVOKABLE void Comando(const QString& text) { IdentificarMesero(text); }
    Q_INVOKABLE void NoBusy() { m_exitQuestion = false; }

    // The selected row (-1 for none) and the waiter rows, as loaded.
    int selectedRow() const { return m_selectedRow; }
    bool exitQuestion() const { return m_exitQuestion; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CargarListaMeseros();
    // True, after saying so, while the terminal (or `waiter`) must wait
    // before another attempt is heard.
    bool mustWait(qint64 waiter);
    bool VerificarContrasena(const QString& text);
    bool BuscarPorHuella(const QString& text);
    bool BuscarPorCadena(const QString& text);
    bool BuscarCadenaTecladoNumerico(const QString& text);
    void MostrarPanelContrasena(bool show);
    void AceptarMesero(bool fromGrid, qint64 waiterKey);
    void numberPressed(int index);
    void layOut();
    void Unload();
    QList<QVariantList> rows() const;
    // The installation's key of the transform; nothing, after saying why.
    std::optional<gatekeep::WaiterKey> waiterKey();

    WaiterTerminalHooks& m_hooks;
    widgets::CaptionBand* m_background;
    widgets::FramedPanel* m_title;
    QLabel* m_lblTitulo;
    QLabel* m_lblMensaje;
    widgets::FramedPanel* m_waiters;
    widgets::CaptionBand* m_waitersHeading;
    fingerkit::eBtnsGrid* m_grid;
    widgets::TouchButton* m_options;
    widgets::FramedPanel* m_pad;
    QLineEdit* m_txtNum;
    QList<widgets::TouchButton*> m_numbers;
    widgets::FramedPanel* m_login;
    widgets::CaptionBand* m_loginHeading;
    QLabel* m_lblMesero;
    QLabel* m_label1;
    QLineEdit* m_txtPWD;
    widgets::TouchButton* m_ok;
    widgets::TouchButton* m_cancel;

    int m_selectedRow = -1;
    bool m_exitQuestion = false;
    bool m_savedFocusSwitch = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};

} // namespace floorpad
