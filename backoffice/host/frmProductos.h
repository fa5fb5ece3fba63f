#pragma once

#include "framework/catalogkit/StructProd.h"

#include <QPointer>

#include <functional>
#include <QString>
#include <QVariantList>
#include <QWidget>

class QLabel;
class QListWidget;

namespace db { class Connection; }
namespace catalogkit { class cQueryBrw; }

namespace backoffice {

// The back office's product browser: the list of groups (lines, or product
// groups) of a structure record beside the query browser of the products
// of the group chosen, with "Agregar", "Editar" and "Eliminar", which call
// the structure's item members on its object by name (add with key 0,
// edit and delete with the current product's key) and then read the
// products again.
class frmProductos : public QWidget
{
    Q_OBJECT
public:
    // One level of the browser: the groups listed and the products of one.
    struct Level
    {
        QString caption;
        // Key and text of each group, with the values bound to it.
        QString groups;
        QVariantList groupValues;
        // Key, code and description of the products of a group, whose key
        // is bound to its one placeholder.
        QString items;
        QString add, edit, remove;
        QPointer<QObject> target;
        // A group holds products of every class: the level whose members
        // edit and delete a product of that class (IClase); none when one
        // level serves every product.
        std::function<Level(int productClass)> forClass;
    };
    static Level byLine(const catalogkit::StructTypeProductos& s, int productClass);
    static Level byGroup(const catalogkit::StructProdXGrupo& s);

    frmProductos(db::Connection* cnn, const Level& level, catalogkit::cQueryBrw* browser, QWidget* parent = nullptr);

    QListWidget* groups() const { return m_groups; }
    // Shows the products of the group in that row of the list.
    void chooseGroup(int row);
    // Makes the group of that key the current one; false when not listed.
    bool chooseGroupKey(qint64 key);

private:
    enum class Command { Add, Edit, Remove };
    void call(Command command, qint64 key);

    QPointer<db::Connection> m_cnn;
    Level m_level;
    QPointer<catalogkit::cQueryBrw> m_browser;
    QListWidget* m_groups;
};

} // namespace backoffice
