/*
 * Puts one object in front of the recipe costing for the rest of the back office. Calls with a
 * connection go through to the RecipeCosting member, which does the work and holds the last error;
 * a null connection stops here. dlgExplosion chains the rest: it explodes the sale, turns the
 * materials into an HTML page, saves that in the cache folder and shows it. registerClasses makes
 * the service and its material type available by name.
 */
#include "backoffice/costwise/Funciones.h"

#include "backoffice/costwise/RequirementReport.h"
#include "backoffice/costwise/dlgExplosion.h"
#include "backoffice/costwise/dlgRecostear.h"

#include "framework/core/ObjectFactory.h"
#include "framework/db/Connection.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/eBasic.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

namespace costwise {

Funciones::Funciones(QObject* parent) : QObject(parent)
{
    m_costing.setProgress([this](int value, int max, const QString& info) { emit ProgressInfo(value, max, info); });
}

QWidget* Funciones::owner() const
{
    // The QPointer turns null when the widget is destroyed, so a dialog then falls back to the
    // active window.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

int Funciones::ReCostearRecetas(db::Connection* Cn, bool ShowUI, int vFlag)
{
    // RecipeCosting takes a reference, so a null pointer has to be caught before it is
    // dereferenced.
    if (!Cn) {
        m_costing.setLastError(QStringLiteral("No hay conexión con la base de datos."));
        return 0;
    }
    return m_costing.ReCostearRecetas(*Cn, ShowUI, vFlag);
}

int Funciones::ReCostearSQL(db::Connection* Cn, const QString& sSQL, bool ShowUI, int vFlag, bool AfecCount)
{
    if (!Cn) {
        m_costing.setLastError(QStringLiteral("No hay conexión con la base de datos."));
        return 0;
    }
    return m_costing.ReCostearSQL(*Cn, sSQL, ShowUI, vFlag, AfecCount);
}

bool Funciones::Recostear(db::Connection* Cn, qint64 PKR, qint64 IDivisa, Currency TCambio, int vFlag)
{
    Q_UNUSED(IDivisa)
    if (!Cn) {
        m_costing.setLastError(QStringLiteral("No hay conexión con la base de datos."));
        return false;
    }
    return m_costing.Recostear(*Cn, PKR, TCambio, vFlag);
}

std::optional<Materials> Funciones::ExplosionInsumos(db::Connection* Cn, qint64 PK_Venta, qint64 IAlmacen,
                                                     bool OnlyTopLevel)
{
    if (!Cn) {
        m_costing.setLastError(QStringLiteral("No hay conexión con la base de datos."));
        return std::nullopt;
    }
    return m_costing.ExplosionInsumos(*Cn, PK_Venta, IAlmacen, OnlyTopLevel);
}

double Funciones::Existencia(db::Connection* Cn, qint64 IAlmacen, qint64 IProducto)
{
    return Cn ? m_costing.Existencia(*Cn, IAlmacen, IProducto) : 0.0;
}

void Funciones::DlgReValuarRecetas(db::Connection* Cn)
{
    dlgRecostear dialog(owner());
    dialog.ThisCnn = Cn;
    dialog.Calcs = this;
    ui::runDialog(dialog);
}

// dlgExplosion builds the same path for itself; the two have to change together.
QString reportFilePath()
{
    vqruntime::eBasic basic;
    return basic.AddSlashPath(basic.GetCacheFolder()) + QLatin1String(kReportFileName);
}

void Funciones::dlgExplosion(db::Connection* Cn, qint64 PK, qint64 IAlmacen, bool TopLevel)
{
    const std::optional<Materials> materials = ExplosionInsumos(Cn, PK, IAlmacen, TopLevel);
    if (!materials) {
        const QString why = LastErrorInfo();
        // An empty result has two meanings. The explosion clears the error text when it starts, so
        // an empty text means the sale needs nothing and a filled one gives the cause of a
        // failure.
        ui::msgBox(owner(), why.isEmpty() ? QStringLiteral("No hay productos que requieran materias primas") : why,
                   why.isEmpty() ? ui::Icon::Information : ui::Icon::Warning);
        return;
    }
    vqruntime::eBasic basic;
    const QString folder = basic.AddSlashPath(basic.GetCacheFolder());
    const QString file = folder + QLatin1String(kReportFileName);
    // The folder is made first; if that fails, no write is tried.
    if (!basic.MakePath(folder) || !basic.SaveStrToFile(file, requirementPage(*materials))) {
        m_costing.setLastError(QStringLiteral("No se pudo escribir el informe en ") + file);
        ui::msgBox(owner(), LastErrorInfo(), ui::Icon::Warning);
        return;
    }
    // The namespace is needed: inside this method the bare name means the method itself, not the
    // window class.
    costwise::dlgExplosion window(owner());
    window.load(QUrl::fromLocalFile(file));
    ui::runDialog(window);
}

bool registerClasses(core::ObjectFactory& factory)
{
    const QString functions = QStringLiteral("Costwise.Funciones");
    const QString material = QStringLiteral("Costwise.cMat");
    // Each run of the lambda makes a new object without a parent, with its own costing state.
    factory.registerFactory(functions, [] { return new Funciones; });
    factory.registerFactory(material, [] { return new cMat; });
    return factory.contains(functions) && factory.contains(material);
}

} // namespace costwise
