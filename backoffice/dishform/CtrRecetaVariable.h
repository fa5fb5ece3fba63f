#pragma once

#include "backoffice/dishform/RecipeGrid.h"
#include "framework/core/Currency.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <optional>

namespace entities { class Coleccion; }

namespace dishform {

// The variable part of a recipe: rows that each let the dish take products
// of one product group, with a factor, a minimum and a maximum number of
// choices, the extra amount charged for the chosen products (none, their
// sum, the dearest or the cheapest) and three costs worked out from the
// group's products. It edits the recipe's collection of group rows
// (IVariable elements) and keeps the direct cost of the variable part: the
// sum of the rows' direct costs.
class CtrRecetaVariable : public RecipeGrid
{
    Q_OBJECT
    Q_PROPERTY(qint16 DecPreMontos READ DecPreMontos WRITE setDecPreMontos)
    Q_PROPERTY(QString FormatoMontos READ FormatoMontos WRITE setFormatoMontos)
    Q_PROPERTY(double CostoDirecto READ CostoDirecto)
public:
    explicit CtrRecetaVariable(QWidget* parent = nullptr);

    qint16 DecPreMontos() const { return m_decPreMontos; }
    void setDecPreMontos(qint16 v) { m_decPreMontos = v; }
    QString FormatoMontos() const { return m_formatoMontos; }
    void setFormatoMontos(const QString& sFormato) { m_formatoMontos = sFormato; }
    double CostoDirecto() const { return m_costoDirecto.toDouble(); }
    QString appName() const { return m_appName; }

    // Fills the grid from the group rows, topped up to 16 rows.
    void ShowData();
    // Rebuilds the group rows from the grid; false (after saying why) at the
    // first incomplete row or a group that cannot be read, so that the
    // recipe is not saved. The stored rows change only when it is saved.
    bool GetData();
    void SetObject(entities::Coleccion* obj, datacore::DataRoot* YBO,
                   const QString& mAppName = QStringLiteral("Tolvena Ardel"));
    // Builds the grid and its group list once.
    void InitInterface();
    // The next InitInterface builds the grid again.
    void ReloadControls() { m_built = false; }

    // The extra-amount rule's text and code: 0 "Ninguno", 1 "Sumatoria",
    // 3 "El más caro", 4 "El más barato"; any other code shows as "", any
    // other text is 0.
    static QString ruleText(qint64 code);
    static int ruleCode(const QString& text);

signals:
    // The direct cost of the variable part just worked out; a handler may
    // change it, and CostoDirecto then answers the changed value.
    void OnCDirectoChange(Currency& CDirecto);

private:
    void onAfterEdit(int row);
    void onEditorPreparation(int row, int column, const QString& fieldName);
    // The row is empty (true, nothing said), complete, or incomplete
    // (false in *complete, after its message).
    bool rowIsEmpty(int row, bool* complete);
    void calcRowCosts(qint64 group);
    // What the costs of a group are worked out from.
    struct GroupSums
    {
        qint64 count = 0;
        QHash<QString, Currency> sum;  // by lower-case column
        qint64 withoutDirectCost = 0;  // products whose direct cost is not positive
    };
    // Nothing when the group cannot be read.
    std::optional<GroupSums> readGroup(qint64 group) const;
    // The cost of one product column (CDirecto, CManoObra, CIndirecto or
    // costoultimo) for the group: the average times the factor and the
    // maximum, each at least 1 (adjusted in place).
    Currency groupCost(const QString& column, const std::optional<GroupSums>& group, qint64& factor,
                       double& maximum);
    void totalDirectCost();
    QString groupName(int row) const;

    QPointer<entities::Coleccion> m_rows;
    QPointer<datacore::DataRoot> m_root;
    QString m_appName = QStringLiteral("Tolvena Ardel");
    qint16 m_decPreMontos = 0;
    QString m_formatoMontos;
    Currency m_costoDirecto;
    bool m_built = false;
};

} // namespace dishform
