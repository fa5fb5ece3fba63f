#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace widgets { class TouchButton; }

namespace pos {

class PosApplication;

// The cash-drawer set-up ("Cajón de dinero"): no drawer, a command line of
// its own, or one of the opener programs of "DSP_Cajon"; imports openers
// into that folder and tests the chosen one. Aceptar stores the choice;
// the test stores it at once and, when the drawer did not open, stores "no
// drawer" while the list keeps showing the opener that failed.
class dlgCajon : public QDialog
{
    Q_OBJECT
public:
    enum Entry { NoDrawer = 0, CommandLine = 1 };

    explicit dlgCajon(PosApplication& app, QWidget* parent = nullptr);

    QComboBox* dxFiles() const { return m_files; }
    QLineEdit* dxCommand() const { return m_command; }

    void CargarOpcionesCajon();
    bool ValidarCajon();
    void GuardarCajon();
    void Importar();
    void Probar();
    void Aceptar();

private:
    void entryChosen();
    QString folder() const;

    PosApplication& m_app;
    QComboBox* m_files;
    QLineEdit* m_command;
    widgets::TouchButton* m_import;
    widgets::TouchButton* m_test;
};

} // namespace pos
