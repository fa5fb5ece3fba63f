#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace widgets { class TouchButton; }

namespace contactdeck {

class ctrDnContacts;
class DeskList;

// What the desk changes and starts: the colour marks, a prospect's status,
// the transfer of prospects to another agent, a prospect turned into a
// person with a project, new projects and prospects, and the projects
// toolbar with the reassignment of whole groups of projects. It works on
// the desk's own widgets and connection, and writes each change with its
// history line in one transaction whose commit is checked.
class DeskChanges : public QObject
{
    Q_OBJECT
public:
    explicit DeskChanges(ctrDnContacts* desk);

    // The colour strip's buttons, by code.
    const QList<widgets::TouchButton*>& colourButtons() const { return bColor; }
    // Lays the colour buttons out in one row of the detail area from (x, y)
    // across `width`; the height the row takes.
    int placeColourButtons(int x, int y, int width);

    qint32 NuevoProyecto();
    void bColor_Click(int index);
    void Combo1_Click(int index);
    void Command1_Click();
    void genProyecto_Click();
    void vqProyFromContacto_Click();
    void genProyectFromContact_Click();
    void genProyectFromOrganization_Click();
    void ProspectoToProyecto(qint32 key);
    void cmdNuevo_Click();
    // The projects toolbar.
    void Command5_Click();
    void Command6_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdTools_Click();
    // A prospect's change and its history line, in one transaction; false
    // (the engine's error kept) when it was not committed.
    bool writeWithHistory(const QString& sql, const QVariantList& values, qint32 prospect, const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire(const char* button, void (DeskChanges::*handler)());
    // "Crear proyecto" on a list of prospects: the selected contact turned
    // into a person with a project; false when no contact was selected.
    bool convertSelected(DeskList* list);
    void refreshProspects();
    void refreshProjects(qint32 select);
    qint32 selectedNumber(DeskList* list) const;

    ctrDnContacts* m_desk;
    QList<widgets::TouchButton*> bColor;
    // The colour strip whose showing the buttons follow; watched without
    // reaching through the desk, which may be half destroyed by then.
    QPointer<QWidget> m_colorStrip;
};

} // namespace contactdeck
