#pragma once

#include "backoffice/dishform/RecipeGrid.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace assistkit { class Asistentes; }
namespace entities { class Coleccion; }
namespace settings { class NodeVars; }

namespace dishform {

// The fixed part of a recipe: the products that go into it, each with its
// quantity and unit, its cost and amount, its share of the recipe's cost,
// the quantities for little, much and too much, whether it may be left out
// and a product that may replace it. It edits the recipe's ingredient
// collection (IEnsamble elements) and keeps the direct cost: the amounts of
// every row but those of class 3.
class CtrRecetaConstante : public RecipeGrid
{
    Q_OBJECT
    Q_PROPERTY(qint16 DecVolumen READ DecVolumen WRITE setDecVolumen)
    Q_PROPERTY(qint32 RecetaActual READ RecetaActual WRITE setRecetaActual)
    Q_PROPERTY(qint16 DecPreMontos READ DecPreMontos WRITE setDecPreMontos)
    Q_PROPERTY(QString FormatoMontos READ FormatoMontos WRITE setFormatoMontos)
    Q_PROPERTY(double CostoDirecto READ CostoDirecto)
public:
    explicit CtrRecetaConstante(QWidget* parent = nullptr);
    ~CtrRecetaConstante() override;

    qint16 DecVolumen() const { return m_decVolumen; }
    void setDecVolumen(qint16 v) { m_decVolumen = v; }
    qint32 RecetaActual() const { return m_recetaActual; }
    // The recipe shown: the ingredient list leaves it out from now on.
    void setRecetaActual(qint32 v);
    qint16 DecPreMontos() const { return m_decPreMontos; }
    void setDecPreMontos(qint16 v) { m_decPreMontos = v; }
    QString FormatoMontos() const { return m_formatoMontos; }
    void setFormatoMontos(const QString& v) { m_formatoMontos = v; }
    double CostoDirecto() const { return m_costoDirecto; }

    // Empties the grid to 16 blank rows (a new recipe).
    void Clear() override;
    // Loads the ingredient collection into rows.
    void ShowData();
    // Rebuilds the ingredient collection from the rows; the stored rows
    // change only when the recipe is saved. Refused (false, with the
    // message) after a load that stopped before its last ingredient, so
    // that the recipe is never saved without them.
    bool GetData();
    void SetObject(entities::Coleccion* obj, datacore::DataRoot* YBO, assistkit::Asistentes* mAsistentes,
                   const QString& mAppName = QStringLiteral("Tolvena Ardel"));
    // Builds the grid and its ingredient list once.
    void InitInterface();
    // The next InitInterface builds the grid again.
    void ReloadControls() { m_built = false; }

signals:
    // The shares and the direct cost were worked out again.
    void OnAfterCalcularPorcentaje();

private:
    void onAfterEdit(int row);
    void onEditorPreparation(int row, int column, const QString& fieldName);
    bool onEditButton(const QString& fieldName, int row);
    void fillRowFromProduct();
    void recalculateRowAmount();
    void recalculateShares();
    void loadRowUnits(int row);
    double unitFactor(int row) const;
    std::shared_ptr<widgets::LookupSource> ingredients() const;

    QPointer<entities::Coleccion> m_elements;
    QPointer<datacore::DataRoot> m_root;
    QPointer<assistkit::Asistentes> m_assistants;
    QString m_appName = QStringLiteral("Tolvena Ardel");
    qint16 m_decVolumen = 0;
    qint32 m_recetaActual = 0;
    qint16 m_decPreMontos = 0;
    QString m_formatoMontos;
    double m_costoDirecto = 0;
    bool m_built = false;
    // The last ShowData stopped before the collection's last element.
    bool m_loadIncomplete = false;
    std::unique_ptr<settings::NodeVars> m_settings;
};

} // namespace dishform
