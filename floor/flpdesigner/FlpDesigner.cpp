/*
 * Lets the user lay out the tables of a floor plan: a list picks the zone, a paper shows its
 * tables as buttons, and a toolbar adds, edits, removes and generates tables and zones. The zone
 * collection handed to setZonas() is edited in place, and the buttons are a view rebuilt from it
 * whenever the zone or the size changes. A button and its table are tied together by the ID in the
 * button's tag. Dragging moves only the button, and its position is written back when the mouse is
 * released. Zone and table indexes count from 1, with 0 for none.
 */
#include "floor/flpdesigner/FlpDesigner.h"
#include "framework/widgets/BgrColor.h"

#include "floor/floorlogic/FloorGeometry.h"
#include "framework/core/Vb.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace floorplan {

namespace {

// Base of the numbers stored in the list rows: the heading carries 1000 and zone i carries 1000 +
// i. Subtracting it from a row's number gives the zone index, so 1003 is zone 3.
constexpr int kGroupId = 1000;

int twips(int t)
{
    return vb::TwipsToPixels(t);
}

// The one rule for comparing waiter and zone IDs: outer blanks and letter case do not count, so
// "Terraza" and "terraza " are the same zone.
bool sameId(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The zone's floor: its colour, its picture stretched over it when the file
// can be read.
class Paper : public QWidget
{
public:
    explicit Paper(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("picPaper")); }

    void setFloor(const QColor& color, const QString& picture)
    {
        m_color = color;
        // An empty name and a file that cannot be loaded both end as a null image, and
        // paintEvent() then shows the plain colour.
        m_picture = picture.isEmpty() ? QImage() : QImage(picture);
        update();
    }

    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        if (!m_picture.isNull())
            p.drawImage(rect(), m_picture);
    }
    // Reached by presses on the bare floor. Presses on a table are consumed by the designer's
    // event filter and do not arrive here, so this can serve to drop the selection.
    void mousePressEvent(QMouseEvent*) override
    {
        if (clicked)
            clicked();
    }

private:
    QColor m_color = Qt::white;
    QImage m_picture;
};

class SelectionFrame : public QWidget
{
public:
    explicit SelectionFrame(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Selector"));
        // The frame reaches beyond the table it surrounds and may cover its neighbours. Letting
        // mouse events through keeps those tables clickable.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        // A one-pixel pen draws the right and bottom edges one pixel outside the given rectangle,
        // so it is shrunk by one to stay visible inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

// The selection frame is a child of the paper, as the table buttons are, so a button's geometry
// can be used for the frame without converting coordinates. Members are initialised in the order
// of their declaration, so m_paper has to be declared before m_selector.
FlpDesigner::FlpDesigner(QWidget* parent)
    : QWidget(parent), m_toolbar(new QWidget(this)), m_list(new QListWidget(this)), m_paper(new Paper(this)),
      m_selector(new SelectionFrame(m_paper))
{
    m_list->setObjectName(QStringLiteral("TP"));
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    // The object name given here is the key command() searches by, so renaming a button breaks
    // such lookups.
    const auto addCommand = [&](const char* name, const QString& caption, void (FlpDesigner::*slot)()) {
        auto* b = new QPushButton(caption, m_toolbar);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
    };
    addCommand("KewlButtons7", QStringLiteral("Generar mesas"), &FlpDesigner::cmdGenerarMesas);
    addCommand("KewlButtons1", QStringLiteral("Agregar mesa"), &FlpDesigner::cmdAgregarMesa);
    addCommand("KewlButtons2", QStringLiteral("Editar Mesa"), &FlpDesigner::cmdEditarMesa);
    addCommand("KewlButtons3", QStringLiteral("Quitar mesa"), &FlpDesigner::cmdQuitarMesa);
    auto* line = new QFrame(m_toolbar);
    line->setFrameShape(QFrame::VLine);
    bar->addWidget(line);
    addCommand("KewlButtons4", QStringLiteral("Agregar zona"), &FlpDesigner::cmdAgregarZona);
    addCommand("KewlButtons5", QStringLiteral("Editar zona"), &FlpDesigner::cmdEditarZona);
    addCommand("KewlButtons6", QStringLiteral("Quitar zona"), &FlpDesigner::cmdQuitarZona);
    bar->addStretch();
    static_cast<Paper*>(m_paper)->clicked = [this] { showSelection(nullptr); };
    // Clicking the heading gives index 0, which means no zone, and ShowZona() then only clears the
    // tables.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_idxZona = qint16(item->data(Qt::UserRole).toInt() - kGroupId);
        ShowZona();
    });
    RefreshZonas();
}

FlpDesigner::~FlpDesigner() = default;

// Until a user manager is set, allowed() answers false and the commands that need a permission do
// nothing.
void FlpDesigner::SetObjects(gatekeep::UserManager* UM)
{
    m_users = UM;
    m_logic.SetUserManagment(UM);
}

bool FlpDesigner::allowed(const char* code) const
{
    return m_users && m_users->CheckItem(QString::fromLatin1(code), true, true, {});
}

// Returns a position counted from 1, or 0 when there is no match. Subtracting 1 gives the combo
// row directly: the second waiter gives row 1, and no match gives -1, the combo's "nothing
// chosen".
int FlpDesigner::EncontrarMesero(const QString& sID) const
{
    for (int i = 0; i < m_meseros.size(); ++i)
        if (sameId(m_meseros.at(i).ID, sID))
            return i + 1;
    return 0;
}

int FlpDesigner::BuscarIdxZona(const QString& sID) const
{
    // Having no collection counts as "not found", so a caller that goes on only with a positive
    // index may use m_zonas without testing it again.
    if (!m_zonas)
        return 0;
    const QList<floorlogic::cZona*> zones = m_zonas->items();
    for (int i = 0; i < zones.size(); ++i)
        if (sameId(zones.at(i)->ID(), sID))
            return i + 1;
    return 0;
}

// The zone index is kept from the previous collection, so the zone at the same position is shown
// if there is one.
void FlpDesigner::setZonas(floorlogic::cZonas* zonas)
{
    m_zonas = zonas;
    RefreshZonas();
}

floorlogic::cZona* FlpDesigner::currentZone() const
{
    return m_zonas && m_idxZona >= 1 ? m_zonas->Item(m_idxZona) : nullptr;
}

void FlpDesigner::setIdxZona(qint16 idx)
{
    // Set before ShowZona(), which reads it through currentZone(). Changing the row from code does
    // not emit itemClicked, so the zone has to be drawn explicitly and is drawn once.
    m_idxZona = idx;
    m_list->clearSelection();
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toInt() == kGroupId + idx)
            m_list->setCurrentRow(row);
    ShowZona();
}

void FlpDesigner::RefreshZonas()
{
    // The view is emptied first, so with no current zone the result is a white paper without
    // tables.
    clearTables();
    static_cast<Paper*>(m_paper)->setFloor(Qt::white, {});
    m_list->clear();
    auto* group = new QListWidgetItem(QStringLiteral("Zonas"), m_list);
    group->setData(Qt::UserRole, kGroupId);
    // Enabled but not selectable, so the heading cannot be highlighted like a zone.
    group->setFlags(Qt::ItemIsEnabled);
    const QList<floorlogic::cZona*> zones = m_zonas ? m_zonas->items() : QList<floorlogic::cZona*>{};
    for (int i = 0; i < zones.size(); ++i) {
        auto* item = new QListWidgetItem(zones.at(i)->ID(), m_list);
        item->setData(Qt::UserRole, kGroupId + i + 1);
    }
    if (currentZone())
        setIdxZona(m_idxZona);
}

// Null means either an index out of range or a slot whose table was removed, so callers have to
// test the result.
widgets::TouchButton* FlpDesigner::VM(int index) const
{
    return index >= 1 && index <= m_buttons.size() ? m_buttons.at(index - 1) : nullptr;
}

QPushButton* FlpDesigner::command(const QString& objectName) const
{
    return m_toolbar->findChild<QPushButton*>(objectName);
}

void FlpDesigner::clearTables()
{
    // Only the buttons go; the tables in the zone are untouched. Freed slots hold null, which
    // delete accepts.
    for (widgets::TouchButton* b : std::as_const(m_buttons))
        delete b;
    m_buttons.clear();
    m_selector->hide();
    // The old index would point at a button that no longer exists, or at a different one once the
    // slots are filled again.
    m_idxMesaSel = 0;
}

void FlpDesigner::applyTableProps(widgets::TouchButton& button, const floorlogic::cMesa& mesa) const
{
    // The tag is the link back to the table: SetPosition(), IdxMesa() and the table commands all
    // find it through this ID.
    button.setTag(mesa.ID());
    button.setCaption(mesa.ID());
    button.setBackColor(widgets::colorFromBgr(floorlogic::DistintivoRGB(mesa.Bandera)));
    // The rectangle is asked for at 0,0 because only its size is used. The button's place is left
    // alone, so editing a table does not move it.
    const floorlogic::ButtonRect r = floorlogic::tableButtonRect(0, 0, mesa.W, mesa.H, m_paper->width(), m_paper->height());
    button.resize(int(std::lround(r.width)), int(std::lround(r.height)));
}

widgets::TouchButton* FlpDesigner::addButton(int index, const floorlogic::cMesa& mesa)
{
    auto* b = new widgets::TouchButton(m_paper);
    b->setObjectName(QStringLiteral("VM"));
    // showSelection() reads this property to learn which table was chosen, so it must stay equal
    // to the button's slot in m_buttons, counted from 1.
    b->setProperty("Index", index);
    applyTableProps(*b, mesa);
    b->installEventFilter(this);
    // Fills up with empty slots until the index exists. Callers pass a free slot, since a button
    // already there would be dropped from the list without being deleted.
    while (m_buttons.size() < index)
        m_buttons.append(nullptr);
    m_buttons[index - 1] = b;
    return b;
}

void FlpDesigner::ShowZona()
{
    // Done before looking for the zone, so the tables of the previous one disappear even when none
    // is current.
    clearTables();
    floorlogic::cZona* zone = currentZone();
    if (!zone)
        return;
    static_cast<Paper*>(m_paper)->setFloor(widgets::colorFromBgr(quint32(zone->Color)), zone->ArchivoImagen);
    int k = 0;
    for (const floorlogic::cMesa* mesa : zone->Mesas()->items()) {
        widgets::TouchButton* b = addButton(++k, *mesa);
        const floorlogic::ButtonRect r =
            floorlogic::tableButtonRect(mesa->X, mesa->Y, mesa->W, mesa->H, m_paper->width(), m_paper->height());
        // The clamp comes before rounding because converting a double beyond the range of int is
        // undefined. A table with absurd stored coordinates ends far outside the paper instead.
        b->move(int(std::lround(std::clamp(r.left, -1e6, 1e6))), int(std::lround(std::clamp(r.top, -1e6, 1e6))));
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        b->raise();
    }
    showSelection(nullptr);
}

void FlpDesigner::showSelection(widgets::TouchButton* button)
{
    if (!button) {
        m_selector->hide();
        m_idxMesaSel = 0;
        return;
    }
    // The frame stands off the table by the same margin on all four sides.
    const int m = twips(90);
    m_selector->setGeometry(button->geometry().adjusted(-m, -m, m, m));
    m_selector->show();
    // The order matters: the frame rises above the other tables first, then the chosen button
    // rises above the frame, so the button is not crossed by the dashes.
    m_selector->raise();
    button->raise();
    m_idxMesaSel = qint16(button->property("Index").toInt());
}

void FlpDesigner::setIdxMesaSel(qint16 idx)
{
    // An index without a button is kept as given and leaves the frame as it was. The table
    // commands look the button up again and refuse when it is missing.
    m_idxMesaSel = idx;
    if (idx == 0)
        showSelection(nullptr);
    else if (widgets::TouchButton* b = VM(idx))
        showSelection(b);
}

// Searches the buttons on the paper, so a table of another zone gives 0. Buttons with a blank tag
// are skipped, so a blank ID matches nothing.
qint16 FlpDesigner::IdxMesa(const QString& sID) const
{
    const QString wanted = sID.trimmed();
    for (int k = 1; k <= m_buttons.size(); ++k) {
        const widgets::TouchButton* b = m_buttons.at(k - 1);
        if (b && !b->Tag().toString().trimmed().isEmpty()
            && b->Tag().toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return qint16(k);
    }
    return 0;
}

void FlpDesigner::SetPosition(widgets::TouchButton* VM)
{
    if (!VM || !m_zonas)
        return;
    const floorlogic::tpMesaDatos found = m_logic.BuscarMesa(VM->Tag().toString(), m_zonas);
    if (!found.Mesa)
        return;
    // Positions are stored relative to the paper, not in pixels, so that a plan can be redrawn at
    // another size. ShowZona() turns them back into pixels.
    found.Mesa->X = floorlogic::percentOfPaper(VM->x(), m_paper->width());
    found.Mesa->Y = floorlogic::percentOfPaper(VM->y(), m_paper->height());
}

// Works by row alone, so it is right only while the combo was filled from the present m_meseros.
// Row -1, nothing chosen, gives an empty ID.
QString FlpDesigner::chosenWaiter(int comboIndex) const
{
    return comboIndex >= 0 && comboIndex < m_meseros.size() ? m_meseros.at(comboIndex).ID : QString();
}

void FlpDesigner::fillTableDialog(const QString& sID, qint16 Capacidad, qint16 Distintivo, const QString& sIDMesero,
                                  const QString& Notas)
{
    m_tableDialog.Text1->setText(sID);
    m_tableDialog.Text2->setText(QString::number(Capacidad));
    m_tableDialog.picColor->select(Distintivo);
    m_tableDialog.Text3->setPlainText(Notas);
    // Filling the combo clears its choice, so the waiter must be selected after this call.
    m_tableDialog.FillMeseros(m_meseros);
    m_tableDialog.Combo1->setCurrentIndex(EncontrarMesero(sIDMesero) - 1);
}

// Copies everything but the ID, which the caller handles. Width and height are set to one unit
// each time, on editing as well as on inserting.
void FlpDesigner::readTableDialog(floorlogic::cMesa& mesa, const ColorSwatches& swatches) const
{
    mesa.Bandera = swatches.ColorDistintivo();
    mesa.H = 1;
    mesa.W = 1;
    mesa.Mesero = chosenWaiter(m_tableDialog.Combo1->currentIndex());
    mesa.Notas = m_tableDialog.Text3->toPlainText();
    mesa.Personas = parseInt16(m_tableDialog.Text2->text()).value_or(0);
}

// Returns false when there is no zone, the user cancels, the ID is blank, or a silent call brings
// an ID already in use. With NoDialog the dialog only carries the values and its own accept check
// does not run, so the caller has to bring an ID that already fits.
bool FlpDesigner::InsertarMesa(const QString& sID, qint16 Capacidad, qint16 Distintivo, const QString& sIDMesero,
                               const QString& Notas, bool NoDialog, double Top, double Left)
{
    floorlogic::cZona* zone = currentZone();
    if (!zone)
        return false;
    m_tableDialog.Text1->setEnabled(true);
    fillTableDialog(sID, Capacidad, Distintivo, sIDMesero, Notas);
    for (;;) {
        m_tableDialog.setResult(QDialog::Rejected);  // the dialog is reused: no answer yet
        if (!NoDialog && ui::runDialog(m_tableDialog) != QDialog::Accepted)
            return false;
        // IDs are stored trimmed, so "5 " is the table "5" and must be unique too.
        const QString id = m_tableDialog.Text1->text().trimmed();
        if (id.isEmpty())
            return false;
        // The search gets the whole collection, not just the current zone, because a table ID has
        // to be unique across the plan.
        if (!m_logic.BuscarMesa(id, m_zonas).Mesa)
            break;
        // Nobody can correct the ID in a silent call, so trying again would loop forever. With the
        // dialog, the loop reopens it with what the user had typed.
        if (NoDialog)
            return false;
        ui::msgBox(this, QStringLiteral("El Identificador (ID) asignado a la mesa ya existe en el diseño."));
    }
    // Created only after the last refusal, so no early return leaves an orphaned table behind.
    auto* mesa = new floorlogic::cMesa;
    mesa->setID(m_tableDialog.Text1->text());
    readTableDialog(*mesa, *m_tableDialog.picColor);
    // The swatches hold only 0 to 4 and report 0 for anything else. Taking the argument directly
    // keeps a value outside that range.
    if (NoDialog)
        mesa->Bandera = Distintivo;
    zone->Mesas()->Add(mesa);

    // Finds the last slot in use; the new button goes right after it. With slots A, empty, C the
    // new one is 4, and with A, B, empty it is 3, so a freed slot at the end is used again.
    int index = 0;
    for (int k = m_buttons.size(); k >= 1 && index == 0; --k)
        if (m_buttons.at(k - 1))
            index = k;
    widgets::TouchButton* b = addButton(index + 1, *mesa);
    // Top and Left are pixels on the paper. If either is -1, the table is centred.
    if (Top != -1 && Left != -1)
        b->move(int(std::lround(Left)), int(std::lround(Top)));
    else
        b->move((m_paper->width() - b->width()) / 2, (m_paper->height() - b->height()) / 2);
    b->show();
    b->raise();
    // Needs the button in its final place and the table already in the zone, because SetPosition()
    // finds the table by searching the collection.
    SetPosition(b);
    showSelection(b);
    return true;
}

bool FlpDesigner::EditarMesa(const QString& sID, qint16 Capacidad, qint16 Distintivo, const QString& sIDMesero,
                             const QString& Notas, bool NoDialog)
{
    const floorlogic::tpMesaDatos found = m_zonas ? m_logic.BuscarMesa(sID, m_zonas) : floorlogic::tpMesaDatos{};
    const qint16 index = IdxMesa(sID);
    // The table must exist in the plan and have a button on the paper, so only tables of the zone
    // on display can be edited.
    if (!found.Mesa || index < 1)
        return false;
    floorlogic::cMesa& mesa = *found.Mesa;
    // A silent call applies the arguments; otherwise the dialog starts from the stored values and
    // the arguments after sID are ignored.
    if (NoDialog)
        fillTableDialog(sID, Capacidad, Distintivo, sIDMesero, Notas);
    else
        fillTableDialog(mesa.ID(), mesa.Personas, mesa.Bandera, mesa.Mesero, mesa.Notas);
    // The ID ties the button to the table, so it is locked while editing. The dialog is shared
    // with InsertarMesa(), so the box is enabled again before the result is looked at, on
    // cancelling too.
    m_tableDialog.Text1->setEnabled(false);
    m_tableDialog.setResult(QDialog::Rejected);
    const bool ok = NoDialog || ui::runDialog(m_tableDialog) == QDialog::Accepted;
    m_tableDialog.Text1->setEnabled(true);
    if (!ok)
        return false;
    readTableDialog(mesa, *m_tableDialog.picColor);
    applyTableProps(*VM(index), mesa);
    showSelection(VM(index));
    return true;
}

bool FlpDesigner::QuitarMesa(const QString& sID)
{
    const floorlogic::tpMesaDatos found = m_zonas ? m_logic.BuscarMesa(sID, m_zonas) : floorlogic::tpMesaDatos{};
    if (!found.Mesa || !found.Zona)
        return false;
    const qint16 index = IdxMesa(sID);
    found.Zona->Mesas()->Remove(found.Idx);
    if (widgets::TouchButton* b = VM(index)) {
        delete b;
        // The slot is emptied, not taken out, so the other buttons keep their index. Removing B
        // from A, B, C leaves C at 3, as its "Index" property says.
        m_buttons[index - 1] = nullptr;
    }
    showSelection(nullptr);
    return true;
}

bool FlpDesigner::InsertarZona(const QString& sID, const QString& sIDMesero, bool Fumar, quint32 Color,
                               const QString& Imagen, const QString& Notas, bool NoDialog)
{
    if (!allowed("QJ1-90-24-001") || !m_zonas)
        return false;
    // Unlike the table dialog, this one is made anew for each call, so nothing is left over from
    // an earlier zone.
    dlgPropZona dialog(this);
    fillZoneDialog(dialog, sID, sIDMesero, Fumar, Color, Imagen, Notas);
    for (;;) {
        dialog.setResult(QDialog::Rejected);
        if (!NoDialog && ui::runDialog(dialog) != QDialog::Accepted)
            return false;
        const QString id = dialog.Text1->text();
        if (id.trimmed().isEmpty())
            return false;
        if (BuscarIdxZona(id) == 0)
            break;
        if (NoDialog)
            return false;
        ui::msgBox(this, QStringLiteral("El Identificador (ID) asignado a la zona ya existe en el diseño."));
    }
    auto* zone = new floorlogic::cZona;
    zone->setID(dialog.Text1->text());
    readZoneDialog(dialog, *zone);
    m_zonas->Add(zone);
    // The list must contain the new row before setIdxZona() can highlight it. The zone just added
    // is then selected as the last one.
    RefreshZonas();
    setIdxZona(qint16(m_zonas->Count()));
    return true;
}

void FlpDesigner::fillZoneDialog(dlgPropZona& dialog, const QString& sID, const QString& sIDMesero, bool Fumar,
                                 quint32 Color, const QString& Imagen, const QString& Notas) const
{
    dialog.Text1->setText(sID);
    dialog.Text2->setText(Imagen);
    dialog.Text3->setPlainText(Notas);
    dialog.Check1->setChecked(Fumar);
    // As with tables, the waiter is selected only after the list is filled, since filling clears
    // the choice.
    dialog.FillMeseros(m_meseros);
    dialog.Combo1->setCurrentIndex(EncontrarMesero(sIDMesero) - 1);
    dialog.setColor(Color);
}

// Leaves the ID out on purpose: InsertarZona() sets it itself, and EditarZona() must not change
// it.
void FlpDesigner::readZoneDialog(const dlgPropZona& dialog, floorlogic::cZona& zone) const
{
    zone.ArchivoImagen = dialog.Text2->text();
    zone.Color = int(dialog.color());
    zone.Fumar = dialog.Check1->checkState() != Qt::Unchecked;
    zone.Mesero = chosenWaiter(dialog.Combo1->currentIndex());
    zone.Notas = dialog.Text3->toPlainText();
}

bool FlpDesigner::EditarZona(const QString& sID, const QString& sIDMesero, bool Fumar, quint32 Color,
                             const QString& Imagen, const QString& Notas, bool NoDialog)
{
    if (!allowed("QJ1-90-24-002"))
        return false;
    const int idx = BuscarIdxZona(sID);
    // A positive index also proves that m_zonas is set, because the search returns 0 without a
    // collection.
    floorlogic::cZona* zone = idx > 0 ? m_zonas->Item(idx) : nullptr;
    if (!zone)
        return false;
    dlgPropZona dialog(this);
    if (NoDialog)
        fillZoneDialog(dialog, sID, sIDMesero, Fumar, Color, Imagen, Notas);
    else
        fillZoneDialog(dialog, zone->ID(), zone->Mesero, zone->Fumar, quint32(zone->Color), zone->ArchivoImagen,
                       zone->Notas);
    dialog.Text1->setEnabled(false);  // a zone's ID never changes
    if (!NoDialog && ui::runDialog(dialog) != QDialog::Accepted)
        return false;
    readZoneDialog(dialog, *zone);
    // The zone edited is found by ID and need not be the one on display, so the view goes back to
    // the zone that was shown before.
    const qint16 current = m_idxZona;
    RefreshZonas();
    setIdxZona(current);
    return true;
}

// Takes over the mouse for the table buttons on the paper. Returning true keeps the event from the
// button, so a press here selects or drags and does not act as a normal click.
bool FlpDesigner::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<widgets::TouchButton*>(watched);
    if (!b || b->parent() != m_paper)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint();
        showSelection(b);
        return true;
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton))
            return true;
        const QPoint p = e->position().toPoint();
        // Both points are relative to the button. At x = 100, grabbed at 10 and now at 25, it
        // moves to 115; the pointer is then over 10 again, so the grip does not drift.
        int left = b->x() + p.x() - m_dragStart.x();
        int top = b->y() + p.y() - m_dragStart.y();
        left = std::max(left, 0);
        top = std::max(top, 0);
        // Keeps the table on the paper: with a paper 300 wide and a button 60 wide, left stays
        // between 0 and 240.
        left = std::min(left, m_paper->width() - b->width());
        top = std::min(top, m_paper->height() - b->height());
        b->move(left, top);
        showSelection(b);
        return true;
    }
    case QEvent::MouseButtonRelease:
        showSelection(b);
        // The drag becomes part of the plan only here; the moves before changed just the button.
        SetPosition(b);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void FlpDesigner::placePaper()
{
    const int toolbarHeight = m_toolbar->sizeHint().height();
    // A quarter of the width, but at most 160 pixels: a width of 400 gives 100, and 1000 gives
    // 160.
    const int listWidth = std::min(160, width() / 4);
    m_toolbar->setGeometry(0, 0, width(), toolbarHeight);
    m_list->setGeometry(width() - listWidth, toolbarHeight, listWidth, std::max(0, height() - toolbarHeight));
    const floorlogic::PaperRect p = floorlogic::fitPaper(float(width() - listWidth),
                                                        float(height() - toolbarHeight), float(twips(90)));
    // The fitted rectangle is relative to the area below the toolbar, so the toolbar's height is
    // added to its top.
    m_paper->setGeometry(int(std::lround(p.left)), toolbarHeight + int(std::lround(p.top)),
                         int(std::lround(p.width)), int(std::lround(p.height)));
}

void FlpDesigner::resizeEvent(QResizeEvent*)
{
    // The paper must have its new size first, because ShowZona() computes the size and place of
    // each button from it. Rebuilding the buttons also drops the selection.
    placePaper();
    ShowZona();
}

// --- commands ---------------------------------------------------------------

bool FlpDesigner::ensureZone()
{
    if (!m_zonas)
        return false;
    if (m_zonas->Count() == 0) {
        if (ui::msgBox(this,
                       QStringLiteral("Debe crear una zona antes que una mesa.\r\n\r\n¿Desea crear una zona ahora?"),
                       ui::Icon::None, ui::Buttons::YesNo)
            != ui::Answer::Yes)
            return false;
        InsertarZona();
        // The user may have cancelled or lack the permission, so the count is what decides whether
        // there is a zone to work with.
        if (m_zonas->Count() == 0)
            return false;
    }
    // Zones exist but none is current, so the first is taken and the table has a place to go.
    if (!currentZone())
        setIdxZona(1);
    return currentZone() != nullptr;
}

void FlpDesigner::cmdAgregarMesa()
{
    // The permission comes first, so a user who may not add tables is not asked to create a zone.
    if (!allowed("QJ1-90-25-001") || !ensureZone())
        return;
    InsertarMesa();
}

namespace {
// Shared by the edit and the remove command.
const QString kSelectTable = QStringLiteral("Debe seleccionar una mesa para editarla");
}

void FlpDesigner::cmdEditarMesa()
{
    if (m_idxMesaSel < 1) {
        ui::msgBox(this, kSelectTable);
        return;
    }
    if (!allowed("QJ1-90-25-002"))
        return;
    widgets::TouchButton* b = VM(m_idxMesaSel);
    // The index may refer to a freed slot or have been set from outside without a matching button,
    // so the button is checked again before its tag is used.
    if (!b || b->isHidden() || b->Tag().toString().trimmed().isEmpty()) {
        ui::msgBox(this, kSelectTable);
        return;
    }
    EditarMesa(b->Tag().toString());
}

void FlpDesigner::cmdQuitarMesa()
{
    if (m_idxMesaSel < 1) {
        ui::msgBox(this, kSelectTable);
        return;
    }
    if (!allowed("QJ1-90-25-003"))
        return;
    widgets::TouchButton* b = VM(m_idxMesaSel);
    if (!b || b->isHidden() || b->Tag().toString().trimmed().isEmpty()) {
        ui::msgBox(this, kSelectTable);
        return;
    }
    QuitarMesa(b->Tag().toString());
}

void FlpDesigner::cmdAgregarZona()
{
    // InsertarZona() checks the permission itself, as EditarZona() does. Removing a zone has no
    // such method, so cmdQuitarZona() does its own check.
    InsertarZona();
}

void FlpDesigner::cmdEditarZona()
{
    if (!currentZone()) {
        ui::msgBox(this, QStringLiteral("Debe seleccionar una zona"));
        return;
    }
    EditarZona(currentZone()->ID());
}

void FlpDesigner::cmdQuitarZona()
{
    if (!currentZone()) {
        ui::msgBox(this, QStringLiteral("Debe seleccionar una zona"));
        return;
    }
    if (!allowed("QJ1-90-24-003"))
        return;
    m_zonas->Remove(m_idxZona);
    RefreshZonas();
    // After a removal the view goes to the first zone. When none is left, RefreshZonas() has
    // already blanked the paper.
    if (m_zonas->Count() > 0)
        setIdxZona(1);
}

void FlpDesigner::cmdGenerarMesas()
{
    if (!allowed("QJ1-90-25-004") || !ensureZone())
        return;
    dlgGenMesas dialog(this);
    dialog.FillMeseros(m_meseros);
    if (ui::runDialog(dialog) != QDialog::Accepted)
        return;
    const int gap = twips(150);
    const double unitWidth = 0.08 * m_paper->width();
    const double unitHeight = 0.08 * m_paper->height();
    // A table c of a row fits when the row still has room for it and its gap;
    // otherwise it starts the next row.
    const auto room = [&](int c) { return unitWidth + gap <= m_paper->width() - c * (unitWidth + gap); };
    double top = gap;
    double left = 0;
    int c = 1;
    const QString waiter = chosenWaiter(dialog.Combo1->currentIndex());
    const qint16 capacity = parseInt16(dialog.Text2->text()).value_or(0);
    // The counter is an int, so a run ending at 32767 can still step past its end and stop; a
    // 16-bit counter could not.
    for (int n = dialog.Inicio; n <= dialog.Fin; ++n) {
        const QString id = dialog.tableId(n);
        if (id.trimmed().isEmpty()) {
            ui::msgBox(this, QStringLiteral("No se pudo generar identificador de mesa."), ui::Icon::Warning);
            return;
        }
        const bool fits = room(c);
        // The first table of a row starts one gap from the edge and the others follow one step
        // further: 10, 84, 158 with the numbers above.
        left = (c == 1 || !fits) ? gap : left + unitWidth + gap;
        if (!fits) {
            c = 1;
            top += unitHeight + gap;
        }
        // A failure, such as an ID already in the plan, ends the run. The tables made before it
        // stay.
        if (!InsertarMesa(id, capacity, dialog.picColor->ColorDistintivo(), waiter, dialog.Text3->toPlainText(),
                          true, top, left)) {
            ui::msgBox(this, QStringLiteral("Error al crear mesa."), ui::Icon::Warning);
            return;
        }
        ++c;
    }
    ui::msgBox(this, QStringLiteral("Mesas creadas correctamente."), ui::Icon::Information);
}

} // namespace floorplan
