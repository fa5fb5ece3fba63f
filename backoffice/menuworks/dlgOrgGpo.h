#pragma once

#include "framework/db/Connection.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace entities { class Coleccion; }
namespace widgets { class TouchButton; }

namespace menuworks {

// The table of the groups the dialog lists: its name, key field and name
// field, identifiers of the suite's schema.
struct GroupTable
{
    QString table, key, name;
};

// The catalogue object's members, called by name, that add a group (no
// argument), edit one by key and delete one by key; each answers true when
// it changed something.
struct GroupMethods
{
    QString add, edit, remove;
};

// "Asignar a Grupos": the groups a product belongs to. Every group is listed
// with a check box; the product's own groups (by key) come checked. OK
// replaces the product's group collection with the checked groups, in
// memory: they are stored with the product. Cancel leaves the collection as
// it was. "Agregar", "Editar" and "Eliminar" run the catalogue's group
// editors (the list is read again and the product's groups marked again
// afterwards); "Organizar" opens the organise-by-group dialog.
//
// For product groups, a group cannot be unchecked while a consumption
// centre that sells it holds stock of the product in its warehouse: "No es
// posible eliminar el producto ya que cuenta con existencias." and the
// group stays checked.
class dlgOrgGpo : public QDialog
{
    Q_OBJECT
public:
    explicit dlgOrgGpo(QWidget* parent = nullptr);

    // QjC answers the group members; organise opens the organise-by-group
    // dialog; ColObj is the product's group collection (links whose
    // reference "IGrupos" is the group, owned by the product). A group table
    // that is not the schema's lists nothing.
    void SetObjects(QObject* QjC, const GroupTable& TbGpo, const GroupMethods& MtdGpo, std::function<void()> organise,
                    entities::Coleccion* ColObj, db::Connection* Cnn, const QString& lblTitle,
                    const QString& frmCaption = {});

    QListWidget* groups() const { return m_list; }

private:
    void fillList();
    void markGroups();
    void runOperation(int index);
    void itemChanged(QListWidgetItem* item);
    bool hasStock(qint64 group, qint64 product) const;
    void accept() override;

    QPointer<QObject> m_cat;
    GroupTable m_table;
    GroupMethods m_methods;
    std::function<void()> m_organise;
    QPointer<entities::Coleccion> m_groups;
    QPointer<db::Connection> m_cnn;
    bool m_filling = false;
    QLabel* m_info;
    QListWidget* m_list;
};

} // namespace menuworks
