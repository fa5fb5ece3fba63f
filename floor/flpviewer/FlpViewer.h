#pragma once

#include "floor/floorlogic/FloorModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace widgets { class TouchButton; }

namespace floorplan {

// Shows one zone of the floor plan: the floor picture (the paper,
// "picPaper") with one button per table, and lets the user pick a table.
// The host gives it the zone (Zona, then ShowZona), colours, enables and
// numbers single tables, and reacts to OnTableClick and OnShowZone. It
// neither reads nor writes the database.
//
// Drawing: the paper is kept 1.5 times as wide as high and centred in the
// control with a 90-twip margin; table k of the zone's Mesas is button k
// (objectName "VM", property "Index" k), at its X/Y percent of the paper and
// W/H × 8 % of it in size, with the palette colour of its Bandera, enabled,
// per-table number 0. Every drawing (ShowZona, and each resize) replaces all
// buttons, clears the selection and ends with OnShowZone; whatever the host
// set before is gone, so hosts colour and enable tables in that handler.
//
// Tables are looked up by ID ignoring case and without trimming: the first
// table of the zone's Mesas whose ID matches, whose position is its button's
// index. No match, no zone or no such button: the member does nothing and
// answers its neutral value (false, 0, "", none). No member reports an
// error.
//
// IdxMesaSel is 0 after a drawing (nothing selected), k while button k is
// selected, -1 after AnythingSelected. A button becomes the selected one
// when it is pressed (mouse-down), through SelectByID or through
// IdxMesaSel; each time, even when it was selected already, the selection
// frame ("Selector") is drawn around it and OnTableClick follows with its
// ID. A disabled button cannot be pressed nor selected by ID.
//
// The control keeps a reference to the host's zone (a zone destroyed by the
// host counts as none); ConfigMesa and ChangeID change that model in place,
// GetMesa and GetMesaSel hand out its tables.
class FlpViewer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(floorlogic::cZona* Zona READ Zona WRITE setZona)
    Q_PROPERTY(qint16 IdxMesaSel READ IdxMesaSel WRITE setIdxMesaSel)
public:
    explicit FlpViewer(QWidget* parent = nullptr);
    ~FlpViewer() override;

    // Remembers the zone to show; draws nothing.
    floorlogic::cZona* Zona() const { return m_zona.data(); }
    void setZona(floorlogic::cZona* mZona) { m_zona = mZona; }

    // Sets a table's colour index in the zone and redraws its button
    // (caption, colour, size; its place stays). False without a match.
    Q_INVOKABLE bool ConfigMesa(const QString& ID, qint16 ColorId);
    // Draws the remembered zone; without one it does nothing at all.
    Q_INVOKABLE void ShowZona();
    // The distinguishing colour of an index, as 0x00BBGGRR.
    Q_INVOKABLE quint32 DistintivoRGB(qint16 i) const;

    qint16 IdxMesaSel() const { return m_idxMesaSel; }
    // Selects button iIdxMesaSel (0: nothing); a value with no button is
    // only stored, with nothing marked.
    void setIdxMesaSel(qint16 iIdxMesaSel);

    // The palette colour of the table's Bandera with DefaultColor, else
    // mColor (0x00BBGGRR; left out, black).
    Q_INVOKABLE void Color(const QString& IDMesa, bool DefaultColor = false, quint32 mColor = 0);
    Q_INVOKABLE void EnabledBtn(const QString& IDMesa, bool V);
    Q_INVOKABLE bool IsEnabled(const QString& IDMesa) const;
    // A number the host keeps with a table (the key of its open account);
    // 0 for a table never given one and for an ID without a match.
    Q_INVOKABLE void SetHelpContextID(const QString& IDMesa, qint32 V);
    Q_INVOKABLE qint32 GetHelpContextID(const QString& IDMesa) const;

    // The selected table's ID; "" when nothing is selected.
    Q_INVOKABLE QString GetSelIDMesa() const;
    Q_INVOKABLE void SelectByID(const QString& IDMesa);
    // Clears the selection (IdxMesaSel -1); no event.
    Q_INVOKABLE void AnythingSelected();
    Q_INVOKABLE floorlogic::cMesa* GetMesaSel() const;
    Q_INVOKABLE floorlogic::cMesa* GetMesa(const QString& ID) const;
    // Renames a table in the zone and on its button.
    Q_INVOKABLE void ChangeID(const QString& LastID, const QString& NewID);
    // Redraws the button of M's ID from M: caption, tag, colour, size; its
    // place stays.
    Q_INVOKABLE void Update(floorlogic::cMesa* M);

    // What is on screen: the paper, button k (1..ButtonCount(); nullptr for
    // any other k) and the selection frame.
    QWidget* paper() const;
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    widgets::TouchButton* VM(int index) const;
    QWidget* selector() const { return m_selector; }

signals:
    void OnTableClick(const QString& ID);
    void OnShowZone(const QString& ZoneID);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TableButton
    {
        widgets::TouchButton* button = nullptr;
        qint32 helpContext = 0;
    };

    // The 1-based position of the first table whose ID matches, 0 for none.
    int lookUp(const QString& id) const;
    // The button of a matching table, nullptr when none.
    TableButton* buttonFor(const QString& id);
    const TableButton* buttonFor(const QString& id) const;
    void placePaper();
    void removeButtons();
    // Caption, tag, colour and size of button k from a table; its place too
    // when `place`.
    void drawButton(widgets::TouchButton& button, const floorlogic::cMesa& mesa, bool place);
    void select(int index);
    void markSelection();

    class Paper;
    Paper* m_paper;
    QWidget* m_selector;
    QPointer<floorlogic::cZona> m_zona;
    QList<TableButton> m_buttons;
    qint16 m_idxMesaSel = 0;
    QString m_selectedId;
    bool m_pressing = false;  // inside the handling of a button's press
};

} // namespace floorplan
