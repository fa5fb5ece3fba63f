#pragma once

#include "pos/floorpad/options/TerminalCommands.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;

namespace floorpad {

// The waiter terminal's set-up ("Configuración del punto de venta"): the
// waiter-list message (the terminal title), the ticket printer, the
// connection in use (shown only), whether sales move stock, the default
// ticket series, the additional options and the script reload. Nothing of
// its own is stored before "&Aceptar"; the additional options store
// theirs when they are accepted.
//
// In series-required mode (SerieObligatoria, set before it is shown) it
// opens on "Avanzadas", "&Cancelar" is disabled and nothing closes it but a
// ticket series accepted or the program ending. It closes itself, saving
// nothing, once the dialog time-out has passed since it became active; the
// count starts again when the printer chooser or the additional options
// close.
class dlgConfig : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool SerieObligatoria MEMBER SerieObligatoria)
public:
    explicit dlgConfig(TerminalCommands& terminal, QWidget* parent = nullptr);

    bool SerieObligatoria = false;

    QTabWidget* sTab() const { return m_tabs; }
    QComboBox* Combo1() const { return m_series; }
    QLineEdit* dxPrinter() const { return m_printer; }
    QTimer* Timer() const { return m_timer; }
    const TerminalCountdown& countdown() const { return m_countdown; }
    // A dialog of its own open over it (the printer chooser, the further
    // options, the touch keyboard of a box) holds the count.
    bool subDialogOpen() const;

    void CargarSeries();
    void Aceptar();

public slots:
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void startCounting();
    void elegirImpresora();
    void opcionesAdicionales();
    void recargarScript();

    TerminalCommands& m_terminal;
    QTabWidget* m_tabs;
    QLineEdit* m_title;
    QLineEdit* m_printer;
    QLineEdit* m_connection;
    QCheckBox* m_noStock;
    QComboBox* m_series;
    QWidget* m_cancel;
    QTimer* m_timer;
    TerminalCountdown m_countdown;
    bool m_shownOnce = false;
};

} // namespace floorpad
