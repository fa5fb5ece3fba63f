#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;

namespace settings { class NodeVars; }
namespace widgets { class NumberField; }

namespace tillfront {

// Further switches of order entry and stock handling and the seconds after
// which dialogs close themselves ("Opciones adicionales"). Switches are
// read by the size of their number ("-1" and "1" check a box) and written
// "1"/"0" on Aceptar; a time below 0 or above 32767 is refused and the
// dialog stays; Cancelar stores nothing.
class dlgOpcionesAdicionales : public QDialog
{
    Q_OBJECT
public:
    explicit dlgOpcionesAdicionales(settings::NodeVars& store, QWidget* parent = nullptr);

    widgets::NumberField* ctrlDlgClose() const { return m_seconds; }

    void CargarOpciones();
    void GuardarOpciones();
    // OKButton: false (and the dialog stays) for a time below 0 or above 32767.
    bool Aceptar();

private:
    settings::NodeVars& m_store;
    std::array<QCheckBox*, 7> m_boxes{};
    widgets::NumberField* m_seconds;
};

} // namespace tillfront
