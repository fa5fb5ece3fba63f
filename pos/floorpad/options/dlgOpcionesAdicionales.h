#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QTabWidget;

namespace settings { class NodeVars; }
namespace widgets { class NumberField; }

namespace floorpad {

// The waiter terminal's further switches ("Opciones adicionales"): on
// "Opciones" the order-entry and terminal switches and the seconds after
// which dialogs close themselves; on "Permisos" the waiter actions reserved
// to captains. Everything is stored on "&Aceptar" (a time below 0 or above
// 32767 is refused and the dialog stays); "&Cancelar" stores nothing.
//
// A switch reads as on when its stored number is not 0, whatever its sign,
// and is written "1"/"0"; "No comandar a mesas de otros meseros" is the
// opposite of its setting (_TM_ComandarMesasOtros "0" checks it, and a
// fresh workstation leaves it unchecked). Keys never written read with the
// suite's one default per key. A permission is stored as the
// tab explains it: "-1" for a checked box (captains only), "1" for an
// unchecked one (every waiter).
class dlgOpcionesAdicionales : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSwitches = 9;
    static constexpr int kPermissions = 7;

    explicit dlgOpcionesAdicionales(settings::NodeVars& store, QWidget* parent = nullptr);

    QTabWidget* sTab() const { return m_tabs; }
    widgets::NumberField* ctrlDlgClose() const { return m_seconds; }

    void CargarOpciones();
    void GuardarOpciones();
    // OKButton: false (and the dialog stays) for a time below 0 or above 32767.
    bool Aceptar();

private:
    settings::NodeVars& m_store;
    QTabWidget* m_tabs;
    std::array<QCheckBox*, kSwitches> m_switches{};
    std::array<QCheckBox*, kPermissions> m_permissions{};
    widgets::NumberField* m_seconds;
};

} // namespace floorpad
