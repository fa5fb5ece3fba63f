/*
 * Shows the designer on a floor plan that this window owns and the designer gets as a plain
 * pointer. The designer's layout logic does the reading and the writing: the constructor loads the
 * plan through it and Guardar stores the same object through it again. Guardar also sets m_saved,
 * which Cerrar reads to decide whether to ask first.
 */
#include "backoffice/host/frmPlano.h"
#include "backoffice/MessageTitle.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/forms/WindowModel.h"

#include "floor/flpdesigner/FlpDesigner.h"
#include "framework/db/Recordset.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "data/seatbase/Seatbase.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace backoffice {

frmPlano::frmPlano(pos::PosApplication& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_designer(new floorplan::FlpDesigner(this))
{
    setObjectName(QStringLiteral("frmPlano"));
    setWindowTitle(QStringLiteral("Plano de mesas"));
    setWindowFlags(pos::kScreenWindow);
    m_designer->setObjectName(QStringLiteral("FlpDesigner"));
    // As the designer expects it of its host: the user, the waiters, the
    // layout logic on the program's table root, the plan loaded through it.
    m_designer->SetObjects(app.gUM());
    if (db::Connection* cnn = app.DataAccess()) {
        if (auto rs = cnn->OpenRecordset(QStringLiteral("SELECT Codigo, Nombre FROM Agente ORDER BY Nombre"))) {
            // The designer takes the name first and the code second, the reverse of the query's
            // columns: the row (07, Ana) is appended as {Ana, 07}. Without a connection, or when
            // the query gives no recordset, nothing is added to the list.
            for (const QVariantList& row : rs->GetRows())
                m_designer->ListaMeseros().append({row.value(1).toString(), row.value(0).toString()});
        }
    }
    m_designer->MLogic()->SetObjects(app.gMesas());
    m_zonas = m_designer->MLogic()->LoadFromDB(app.DataAccess());
    // A plan that could not be read comes back as null. After the message an empty one takes its
    // place, so the designer is handed a plan in either case.
    if (!m_zonas) {
        ui::msgBox(this, QStringLiteral("No se pudo leer el plano de mesas."), ui::Icon::Critical,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        m_zonas = std::make_unique<floorlogic::cZonas>();
    }
    m_designer->setZonas(m_zonas.get());

    auto* save = new widgets::TouchButton(QStringLiteral("Guardar"), this);
    save->setObjectName(QStringLiteral("cmdGuardar"));
    auto* close = new widgets::TouchButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdCerrar"));
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    for (widgets::TouchButton* b : {save, close}) {
        b->setMinimumSize(160, widgets::kTouchSize);
        strip->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_designer, 1);
    column->addLayout(strip);
    connect(save, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(close, &QPushButton::clicked, this, &frmPlano::Cerrar);
}

// The members of this class are destroyed before QWidget deletes its children. Without the
// explicit delete, m_zonas would free the plan while the designer still pointed at it. Deleting a
// child also takes it off its parent's list, so it is not deleted twice.
frmPlano::~frmPlano()
{
    // The designer lets its plan go before the plan does.
    delete m_designer;
}

// Tells the result in a message either way, with one exception: a failure that leaves both error
// code 0 and an empty description is answered with false alone.
bool frmPlano::Guardar()
{
    floorlogic::FlpLogic* logic = m_designer->MLogic();
    if (logic->SaveToDB(m_zonas.get(), m_app.DataAccess())) {
        m_saved = true;
        ui::msgBox(this, QStringLiteral("El plano de mesas se guardó."), ui::Icon::Information,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return true;
    }
    // A refused right was told by the user manager itself.
    if (logic->LastErrorCode != 0 || !logic->LastErrorDescript.isEmpty())
        ui::msgBox(this, QStringLiteral("No se pudo guardar el plano de mesas: ") + logic->LastErrorDescript,
                   ui::Icon::Critical, ui::Buttons::Ok, backoffice::kMessageTitle);
    return false;
}

void frmPlano::Cerrar()
{
    if (!m_saved
        && ui::msgBox(this, QStringLiteral("¿Desea cerrar el plano de mesas? Los cambios que no guardó se pierden."),
                      ui::Icon::Question, ui::Buttons::YesNo, backoffice::kMessageTitle)
               != ui::Answer::Yes)
        return;
    // This runs inside the click of a button that is a child of the window. Deleting at once would
    // destroy the sender in the middle of its signal, so the window is hidden now and deleted when
    // control is back in the event loop.
    hide();
    deleteLater();
}

} // namespace backoffice
