#pragma once

#include "floor/flpdesigner/DesignerDialogs.h"
#include "floor/floorlogic/FloorModel.h"
#include "floor/floorlogic/FlpLogic.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace gatekeep { class UserManager; }
namespace widgets { class TouchButton; }

namespace floorplan {

// The floor-plan designer: a manager draws zones and places tables on the
// paper ("picPaper") of the current zone. It edits the host's plan (Zonas)
// in place and never touches the database: the host loads and saves through
// MLogic.
//
// Table k of the current zone's Mesas is button k ("VM", property "Index"),
// at its X/Y percent of the paper, 8 % of it per W/H unit. A button is
// dragged with the left mouse button and stops at the paper's edges; on
// release its place is stored back as whole percent. Table IDs are unique in
// the whole plan (ignoring case and the blanks around them), zone IDs among
// the zones.
//
// The toolbar commands ask the user manager for their right before acting
// (without one every command is refused): tables QJ1-90-25-001..004, zones
// QJ1-90-24-001..003. The members themselves (InsertarMesa, EditarMesa,
// QuitarMesa) check no right.
class FlpDesigner : public QWidget
{
    Q_OBJECT
public:
    explicit FlpDesigner(QWidget* parent = nullptr);
    ~FlpDesigner() override;

    QList<cInfoMesero>& ListaMeseros() { return m_meseros; }
    // The 1-based position of the waiter with that ID (ignoring case and the
    // blanks around it), 0 for none.
    int EncontrarMesero(const QString& sID) const;
    int BuscarIdxZona(const QString& sID) const;

    // The plan being designed; the host keeps it alive. Setting it rebuilds
    // the zone list and draws the current zone.
    floorlogic::cZonas* Zonas() const { return m_zonas.data(); }
    void setZonas(floorlogic::cZonas* zonas);
    floorlogic::FlpLogic* MLogic() { return &m_logic; }
    void SetObjects(gatekeep::UserManager* UM);

    qint16 IdxZona() const { return m_idxZona; }
    void setIdxZona(qint16 idx);
    // The current zone, nullptr when IdxZona names none.
    floorlogic::cZona* currentZone() const;
    void RefreshZonas();
    void ShowZona();

    qint16 IdxMesaSel() const { return m_idxMesaSel; }
    void setIdxMesaSel(qint16 idx);
    // The button index of the table with that ID, 0 for none.
    qint16 IdxMesa(const QString& sID) const;

    // Adds a table to the current zone through the table dialog (with
    // NoDialog, from the arguments alone). A left and top (pixels on the
    // paper) place it; without them it is centred. False when there is no
    // current zone, on cancel, a blank ID or (NoDialog) an ID in use.
    bool InsertarMesa(const QString& sID = {}, qint16 Capacidad = 4, qint16 Distintivo = 0,
                      const QString& sIDMesero = {}, const QString& Notas = {}, bool NoDialog = false,
                      double Top = -1, double Left = -1);
    // Changes a table's capacity, colour, waiter and notes; never its ID or place.
    bool EditarMesa(const QString& sID, qint16 Capacidad = 4, qint16 Distintivo = 0,
                    const QString& sIDMesero = {}, const QString& Notas = {}, bool NoDialog = false);
    bool QuitarMesa(const QString& sID);
    // Adds a zone (right QJ1-90-24-001) through the zone dialog and makes it
    // current. Color is 0x00BBGGRR.
    bool InsertarZona(const QString& sID = {}, const QString& sIDMesero = {}, bool Fumar = false,
                      quint32 Color = 0xFFFFFF, const QString& Imagen = {}, const QString& Notas = {},
                      bool NoDialog = false);
    // Changes a zone (right QJ1-90-24-002) through the zone dialog; never its
    // ID. False on refusal, cancel or an unknown zone.
    bool EditarZona(const QString& sID, const QString& sIDMesero = {}, bool Fumar = false, quint32 Color = 0xFFFFFF,
                    const QString& Imagen = {}, const QString& Notas = {}, bool NoDialog = false);
    // Stores a button's place in its table as whole percent of the paper.
    void SetPosition(widgets::TouchButton* VM);

    // What is on screen.
    QWidget* paper() const { return m_paper; }
    QWidget* selector() const { return m_selector; }
    widgets::TouchButton* VM(int index) const;
    QListWidget* zoneList() const { return m_list; }
    QPushButton* command(const QString& objectName) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowed(const char* code) const;
    void clearTables();
    widgets::TouchButton* addButton(int index, const floorlogic::cMesa& mesa);
    void applyTableProps(widgets::TouchButton& button, const floorlogic::cMesa& mesa) const;
    void showSelection(widgets::TouchButton* button);
    void placePaper();
    // Fills the table dialog's boxes from the arguments.
    void fillTableDialog(const QString& sID, qint16 Capacidad, qint16 Distintivo, const QString& sIDMesero,
                         const QString& Notas);
    // Capacity, colour, waiter and notes from the table dialog.
    void readTableDialog(floorlogic::cMesa& mesa, const ColorSwatches& swatches) const;
    QString chosenWaiter(int comboIndex) const;
    // Asks to create a zone when there is none; true when there is a current
    // zone afterwards.
    bool ensureZone();

    void cmdAgregarMesa();
    void cmdEditarMesa();
    void cmdQuitarMesa();
    void cmdAgregarZona();
    void cmdEditarZona();
    void cmdQuitarZona();
    // Fills the zone dialog's boxes.
    void fillZoneDialog(dlgPropZona& dialog, const QString& sID, const QString& sIDMesero, bool Fumar, quint32 Color,
                        const QString& Imagen, const QString& Notas) const;
    void readZoneDialog(const dlgPropZona& dialog, floorlogic::cZona& zone) const;
    void cmdGenerarMesas();

    floorlogic::FlpLogic m_logic;
    QPointer<floorlogic::cZonas> m_zonas;
    QPointer<gatekeep::UserManager> m_users;
    QList<cInfoMesero> m_meseros;
    qint16 m_idxZona = 1;
    qint16 m_idxMesaSel = 0;
    QWidget* m_toolbar;
    QListWidget* m_list;
    QWidget* m_paper;
    QWidget* m_selector;
    QList<widgets::TouchButton*> m_buttons;  // index k at k - 1; nullptr once removed
    QPoint m_dragStart;
    dlgPropMesa m_tableDialog;
};

} // namespace floorplan
