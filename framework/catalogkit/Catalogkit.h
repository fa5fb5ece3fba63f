#pragma once

#include "framework/catalogkit/Browser.h"
#include "framework/catalogkit/CatalogDialogs.h"
#include "framework/catalogkit/RecordEditor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace db { class Connection; }

namespace catalogkit {

// The framework's catalogue object: the data-access object, the user
// manager, the image manager and the locations object it was handed; the
// catalogue's values, read from the application settings each time; the
// record browser; and the editors and deletions of lines, brands,
// departments, currencies, tax configurations, suppliers, articles and
// services, product groups and the consumption and production centres.
// Every member is reached by name as well, without regard to case.
//
// An editor called with an object edits it (True when saved); called with
// none it adds a record and leaves it in the argument when saved. By key:
// 0 adds, giving the new key (0 or less when cancelled); another key edits
// that record (False when there is none of that kind). A deletion asks
// first, refuses a row that other rows refer to ("No se puede eliminar el
// registro porque está en uso.", for a product "No se puede eliminar el
// producto porque está en uso.") and answers True when the row is gone.
class Catalogkit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Dataobjects MEMBER Dataobjects)
    Q_PROPERTY(QObject* UM MEMBER UM)
    Q_PROPERTY(QObject* PicManager MEMBER PicManager)
    Q_PROPERTY(QObject* QJLands MEMBER QJLands)
    Q_PROPERTY(QObject* Browser READ Browser)
    Q_PROPERTY(int DecPreMontos READ DecPreMontos)
    Q_PROPERTY(QString FormatoMontos READ FormatoMontos)
    Q_PROPERTY(int MetodoPorcentaje READ MetodoPorcentaje)
    Q_PROPERTY(qint64 PKDivisaPredeterminada READ PKDivisaPredeterminada)
    Q_PROPERTY(qint64 PKImpuestoPredeterminado READ PKImpuestoPredeterminado)
    Q_PROPERTY(qint64 PKCiudadPredeterminada READ PKCiudadPredeterminada)
    Q_PROPERTY(QString ProductosQBNames READ ProductosQBNames)
public:
    explicit Catalogkit(QObject* parent = nullptr);

    QObject* Dataobjects = nullptr;
    QObject* UM = nullptr;
    // The catalogue's own image manager until the host hands in another.
    QObject* PicManager = &m_images;
    QObject* QJLands = nullptr;
    QObject* Browser() { return &m_browser; }

    // Application settings: decimals handed to the framework (QJCA002),
    // money format (QJCA003), percentage method (CAT_MetodoPorcentaje, 1 =
    // percentage), default currency (QJCA013), tax configuration
    // (CAT_PKImpuesto) and city (CAT_PKCiudad), the product browse
    // definitions (CAT_ProductosQBNames, separated by ";").
    int DecPreMontos() const;
    QString FormatoMontos() const;
    int MetodoPorcentaje() const;
    qint64 PKDivisaPredeterminada() const;
    qint64 PKImpuestoPredeterminado() const;
    qint64 PKCiudadPredeterminada() const;
    QString ProductosQBNames() const;
    // Whether browseName is one of the names (separated by ";"), without regard to case.
    Q_INVOKABLE bool IsInQBNames(const QString& names, const QString& browseName) const;

    Q_INVOKABLE bool dlgLinea(QObject*& obj, int Clase = 4);
    Q_INVOKABLE bool dlgLinea();
    Q_INVOKABLE QVariant dlgLinea_BySysPK(qint64 PK = 0);
    Q_INVOKABLE QVariant dlgLinea_BySysPK(qint64 PK, int Clase);
    Q_INVOKABLE bool DelLinea_BySysPK(qint64 PK);
    Q_INVOKABLE bool dlgMarca(QObject*& obj);
    Q_INVOKABLE QVariant dlgMarca_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelMarca_BySysPK(qint64 Sys_PK);
    Q_INVOKABLE bool dlgDepartamento(QObject*& obj);
    Q_INVOKABLE QVariant dlgDepartamento_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelDepartamento_BySysPK(qint64 Sys_PK);
    Q_INVOKABLE bool dlgDivisa(QObject*& obj);
    Q_INVOKABLE QVariant dlgDivisa_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelDivisa_BySysPK(qint64 Sys_PK);
    Q_INVOKABLE bool dlgcfgImpuesto(QObject*& obj);
    Q_INVOKABLE QVariant dlgcfgImpuesto_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelcfgImpuesto_BySysPK(qint64 Sys_PK);
    Q_INVOKABLE bool dlgProveedor(QObject*& obj);
    Q_INVOKABLE QVariant dlgProveedor_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelProveedor_BySysPK(qint64 Sys_PK);
    // Articles and services.
    Q_INVOKABLE bool dlgProducto(QObject*& obj);
    Q_INVOKABLE bool dlgProducto();
    Q_INVOKABLE QVariant dlgProducto_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelProducto_BySysPK(qint64 Sys_PK);
    Q_INVOKABLE bool dlgGrupoProductos(QObject*& obj);
    Q_INVOKABLE bool dlgGrupoProductos();
    Q_INVOKABLE QVariant dlgGrupoProductos_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelGrupoProductos_BySysPK(qint64 Sys_PK, bool Ask = true);
    Q_INVOKABLE bool dlgCConsumo(QObject*& obj);
    Q_INVOKABLE bool DelCConsumo(QObject* obj);
    Q_INVOKABLE bool dlgCProduccion(QObject*& obj);
    Q_INVOKABLE QVariant dlgCProduccion_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelCProduccion_BySysPK(qint64 Sys_PK);

    // The product search: the chosen product's key, 0 when none was chosen.
    Q_INVOKABLE qint64 BuscarProducto();
    // Products by line and product group from a structure record: which
    // products of the lines `lineFilter` admits (and `productFilter`) belong
    // to each group. True when the person stored the changes. A record
    // naming tables or columns the suite lacks, or a filter of another
    // shape than RowFilter's, opens nothing.
    bool ShowDlgOrgGpo(const StructProdXGrupo& s, db::Connection* cnn, const QString& title = {},
                       const QString& lineFilter = {}, const QString& productFilter = {});
    // A product's minimum and maximum stock per warehouse. A product not
    // stored yet (key 0) has none: the person is told to save it first.
    Q_INVOKABLE bool MaximoMinimoXAlmacen(qint64 PKProducto);
    // The indication bars a product (kind 1) or a product line (kind 0)
    // offers on the cashier's order lines; True when stored.
    Q_INVOKABLE bool ConfigurarBarraOpciones(qint64 PK, qint16 Tipo = 1);

    // The editor descriptions, by kind.
    // The question asked before a record is deleted, naming it ("COC -
    // Cocina"), and the record's name as it reads there.
    static QString deletionQuestion(const QString& what);
    static QString recordCaption(datacore::DataObject* record);

    enum class Kind { Linea, Marca, Departamento, Divisa, CfgImpuesto, Proveedor, Producto, GrupoProductos, CConsumo, CProduccion };
    static EditorDef definition(Kind kind, int lineClass = 4);

private:
    db::Connection* connection() const;
    QVariant setting(const QString& key, const QVariant& fallback) const;
    bool edit(Kind kind, QObject*& obj, int lineClass = 4);
    QVariant editByKey(Kind kind, qint64 key, int lineClass = 4);
    bool acceptsRecord(Kind kind, datacore::DataObject* record, int lineClass) const;
    bool remove(Kind kind, qint64 key, bool ask);
    bool removeRecord(Kind kind, datacore::DataObject* record, bool ask);
    // The tables whose rows of a record are deleted with it (they do not
    // keep it in use).
    static QStringList ownParts(Kind kind);

    // The description of a stored product (Tipo 1) or line (Tipo 0); told
    // to the person and nullopt when there is none.
    std::optional<QString> describe(qint64 key, int kind, const QString& unsaved);
    void addProductCommands(EditorDef& def);

    BrowserService m_browser;
    ImageManager m_images;
};

} // namespace catalogkit
