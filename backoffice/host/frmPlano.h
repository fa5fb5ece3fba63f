#pragma once

#include "floor/floorlogic/FloorModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace pos { class PosApplication; }

namespace floorplan { class FlpDesigner; }

namespace backoffice {

// The floor-plan designer as the back office shows it ("Plano de mesas"):
// the designer handed the logged-in user and the waiters, the stored plan
// loaded through the designer's layout logic, "Guardar" (saves the whole
// plan through it; saving needs the right QJ1-90-21-000) and "Cerrar",
// which asks first unless the plan was saved since it was opened.
class frmPlano : public QWidget
{
    Q_OBJECT
public:
    explicit frmPlano(pos::PosApplication& app, QWidget* parent = nullptr);
    ~frmPlano() override;

    floorplan::FlpDesigner* designer() const { return m_designer; }
    // False (with the reason told) when the plan could not be saved.
    bool Guardar();
    void Cerrar();

private:
    pos::PosApplication& m_app;
    floorplan::FlpDesigner* m_designer;
    std::unique_ptr<floorlogic::cZonas> m_zonas;
    bool m_saved = false;
};

} // namespace backoffice
