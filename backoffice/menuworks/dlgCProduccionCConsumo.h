#pragma once

#include "backoffice/menuworks/CentreLinks.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <QVariant>

#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Connection;
class RecordsetObject;
}
namespace widgets { class TouchButton; }

namespace menuworks {

// "Centros de producción y consumo": the consumption centres on the left,
// the production centres on the right, ticked when they serve the
// consumption centre selected. Centres are added, edited and deleted by the
// catalogue object's editors and deletions (reached by name on cTol's
// Catalogkit); the ticks change the links in memory, stored when another
// consumption centre is selected or "&Cerrar" is pressed. The window's
// close box stores nothing.
//
// The catalogue entry class opens it modally (dlgCProduccionCConsumo),
// having set cTol to itself; the lists load when it is first shown.
class dlgCProduccionCConsumo : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QObject* cTol MEMBER cTol)
public:
    explicit dlgCProduccionCConsumo(QWidget* parent = nullptr);
    ~dlgCProduccionCConsumo() override;

    // The catalogue entry object that opened the dialog.
    QObject* cTol = nullptr;
    // The consumption centres of the list, rebuilt with it.
    QList<cColConsumo> cConsumoCOlection;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QObject* catalogue() const;
    db::Connection* connection() const;
    std::optional<QVariant> callCatalogue(const QString& member, QVariantList& args);

    void LoadCC();
    void LoadCP();
    void FillCP();
    bool IsLinkedCP(qint64 key) const;
    bool SaveCC();
    void RefreshCPItem(qint64 key, bool isNew);
    QTreeWidgetItem* FindCPItem(qint64 key) const;
    bool LinkCP(qint64 key);
    bool UnlinkCP(qint64 key);
    entities::CProduccion* FindLinkedCP(qint64 key) const;

    void consumptionCentreSelected();
    void productionCentreTicked(QTreeWidgetItem* item, int column);
    // Empties the list and reads it again; its first centre is selected.
    void reloadConsumptionCentres();
    void addConsumptionCentre();
    void editConsumptionCentre();
    void deleteConsumptionCentre();
    void addProductionCentre();
    void editProductionCentre();
    void deleteProductionCentre();
    void closeSaving();
    QTreeWidgetItem* selectedProductionCentre();
    void setTick(QTreeWidgetItem* item, bool ticked);
    void showProductionSide(bool enabled);

    bool m_loaded = false;
    std::unique_ptr<ConsumptionCentreLinks> m_centre;
    std::unique_ptr<db::RecordsetObject> m_production;

    QTabWidget* TabControl2;
    QListWidget* lstCConsumo;
    QTabWidget* TabControl;
    QLabel* lblTitulo;
    QLabel* lblCC;
    QTreeWidget* lvwCProduccion;
};

} // namespace menuworks
