#pragma once

#include "backoffice/costwise/RecipeCosting.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>


namespace core { class ObjectFactory; }
namespace db { class Connection; }

namespace costwise {

// The recipe-costing service "Costwise.Funciones" of the back office: the
// re-costing of recipes and the raw-material explosion of a sale, with the
// re-costing dialog and the requirement report on top. The caller hands its
// open connection to every call; the object keeps none. No member throws:
// a failure is a false, 0 or nothing result and the cause in LastErrorInfo,
// which every operation empties when it starts.
class Funciones : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LastErrorInfo READ LastErrorInfo WRITE setLastErrorInfo)
public:
    Q_INVOKABLE explicit Funciones(QObject* parent = nullptr);

    QString LastErrorInfo() const { return m_costing.lastError(); }
    void setLastErrorInfo(const QString& text) { m_costing.setLastError(text); }

    // Every recipe, in key order, by the cost basis (EnumCostoMatPrim): the
    // number re-costed. With ShowUI, ProgressInfo before each.
    Q_INVOKABLE int ReCostearRecetas(db::Connection* Cn, bool ShowUI = true, int vFlag = cUsarCostoUltimo);
    // The recipes a statement lists (Sys_PK, Descripcion, IDivisa, TCambio).
    // The statement runs as given: for the program's own callers, never
    // reachable from a script.
    int ReCostearSQL(db::Connection* Cn, const QString& sSQL, bool ShowUI = true, int vFlag = cUsarCostoUltimo,
                     bool AfecCount = false);
    // One recipe at its currency's rate (IDivisa takes no part).
    Q_INVOKABLE bool Recostear(db::Connection* Cn, qint64 PKR, qint64 IDivisa, Currency TCambio,
                               int vFlag = cUsarCostoUltimo);
    // The raw materials of a sale with their stock in the warehouse; nothing
    // when it needs none or the explosion failed (LastErrorInfo says why).
    std::optional<Materials> ExplosionInsumos(db::Connection* Cn, qint64 PK_Venta, qint64 IAlmacen,
                                              bool OnlyTopLevel = false);
    Q_INVOKABLE double Existencia(db::Connection* Cn, qint64 IAlmacen, qint64 IProducto);
    // The re-costing dialog, modal.
    Q_INVOKABLE void DlgReValuarRecetas(db::Connection* Cn);
    // The requirement report of a sale: written as the report file of the
    // user's cache folder and shown in the report window, modal.
    Q_INVOKABLE void dlgExplosion(db::Connection* Cn, qint64 PK, qint64 IAlmacen, bool TopLevel = false);

    // The window the dialogs open over (the active window when none).
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    // The statements run so far.
    qint64 statementsRun() const { return m_costing.statementsRun(); }
    // The recipes the last re-costing computed, in the order finished.
    const QList<qint64>& recosted() const { return m_costing.recosted(); }

signals:
    void ProgressInfo(int Value, int Max, const QString& sInfo);

private:
    QWidget* owner() const;

    RecipeCosting m_costing;
    QPointer<QWidget> m_parent;
};

// The report file's path: the user's cache folder and "htmtmpview1.htm".
QString reportFilePath();

// Registers "Costwise.Funciones" and "Costwise.cMat"; true when both are
// known afterwards.
bool registerClasses(core::ObjectFactory& factory);

} // namespace costwise
