#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "framework/catalogkit/StructProd.h"
#include "libs/auditrail/cMain.h"

namespace core { class ObjectFactory; }
namespace datacore { class DataObject; }
namespace db { class Connection; }
namespace entities { class Producto; }

class QDialog;

namespace menuworks {

class EditorForm;

// The catalogue library's entry class. The back-office host creates it,
// hands it its framework objects once (SetObjects) and then calls its
// members to open the editors of raw materials, recipes and waiters, to
// delete such records, to open the centres and kitchen-order routing
// dialogs and to reach the line and product-group editors of the catalogue
// object. Every member is reached by name as well (callByName), without
// regard to case; nothing throws.
//
// The editors and dialogs are made by name through one object factory
// ("Menuworks.dlgReceta", "Menuworks.dlgMatPrima", "Menuworks.dlgAgente",
// "Menuworks.dlgCProduccionCConsumo", "Menuworks.dlgEnvioComandas"): an
// entry point whose editor is not registered opens nothing and answers
// False (or nothing).
class cTolvenaCat : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Dataobjects READ Dataobjects WRITE setDataobjects)
    Q_PROPERTY(QObject* Catalogkit READ Catalogkit WRITE setCatalogkit)
    Q_PROPERTY(QObject* UM READ UM WRITE setUM)
    Q_PROPERTY(QObject* PicManager READ PicManager WRITE setPicManager)
    Q_PROPERTY(int LastErrorCode MEMBER LastErrorCode)
    Q_PROPERTY(QString LastErrorDescrip MEMBER LastErrorDescrip)
    Q_PROPERTY(QObject* Logger READ loggerObject WRITE setLoggerObject)
    Q_PROPERTY(QString NotasLog MEMBER NotasLog)
    Q_PROPERTY(QString FormatoMontos MEMBER FormatoMontos)
    Q_PROPERTY(int DecPreMontos MEMBER DecPreMontos)
    Q_PROPERTY(int ModoIngresoMesero MEMBER ModoIngresoMesero)
    Q_PROPERTY(QString FingerPrintMethod MEMBER FingerPrintMethod)
public:
    // `forms` makes the editors and dialogs (the application-wide factory
    // when none is given).
    explicit cTolvenaCat(core::ObjectFactory* forms = nullptr, QObject* parent = nullptr);
    ~cTolvenaCat() override;

    int LastErrorCode = 0;
    QString LastErrorDescrip;
    QString NotasLog;
    QString FormatoMontos;
    int DecPreMontos = 0;
    int ModoIngresoMesero = 0;
    QString FingerPrintMethod;

    QObject* Dataobjects() const { return m_dataobjects.data(); }
    void setDataobjects(QObject* o) { m_dataobjects = o; }
    QObject* Catalogkit() const { return m_catalogkit.data(); }
    void setCatalogkit(QObject* o) { m_catalogkit = o; }
    QObject* UM() const { return m_um.data(); }
    void setUM(QObject* o) { m_um = o; }
    QObject* PicManager() const { return m_picManager.data(); }
    void setPicManager(QObject* o) { m_picManager = o; }
    auditrail::cMain* Logger() const { return m_logger.data(); }

    // Hands in the framework objects: the data-access object, the catalogue
    // object (whose UM and PicManager are taken), the automatic-code and
    // assistants objects, the runtime utility object (one is made when none
    // is given) and the application name; then reads the workstation's
    // waiter log-in mode ("QJCT205" of "NodeVars").
    Q_INVOKABLE void SetObjects(QObject* YBObj, QObject* CatQj, QObject* AutoCode = nullptr,
                                QObject* mAsistentes = nullptr, QObject* eBasic2 = nullptr,
                                const QString& AppName = QStringLiteral("Tolvena"));
    // The extended-form folder, kept as given.
    Q_INVOKABLE void SetXMLPath(const QString& XMLS);
    // Empties the extended-form definition cache.
    Q_INVOKABLE void ClearCache();

    // The editors. Without an object (add) a new one is made; it comes back
    // in obj when saved and null otherwise. True when the editor saved.
    Q_INVOKABLE bool dlgMateriaPrima();
    Q_INVOKABLE bool dlgMateriaPrima(QObject*& obj);
    Q_INVOKABLE bool dlgReceta();
    Q_INVOKABLE bool dlgReceta(QObject*& obj);
    Q_INVOKABLE bool dlgAgente();
    Q_INVOKABLE bool dlgAgente(QObject*& obj);
    // By key: 0 adds, giving the new key (a Long) or the Integer 0; another
    // key edits that record, giving the editor's result, or False without
    // opening anything when no such record (of that class) exists.
    Q_INVOKABLE QVariant dlgMateriaPrima_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE QVariant dlgReceta_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE QVariant dlgAgente_BySysPK(qint64 Sys_PK = 0);

    // The deletions; Ask asks the person first.
    Q_INVOKABLE bool DelMateriaPrima(QObject* obj, bool Ask = true);
    Q_INVOKABLE bool DelMateriaPrima_BySysPK(qint64 Sys_PK, bool Ask = true);
    Q_INVOKABLE bool DelReceta(QObject* obj, bool Ask = true);
    Q_INVOKABLE bool DelReceta_BySysPK(qint64 Sys_PK, bool Ask = true);
    // A waiter goes with his address and his log-in credentials, all in one
    // transaction.
    Q_INVOKABLE bool DelAgente(QObject* obj, bool Ask = true);
    Q_INVOKABLE bool DelAgente_BySysPK(qint64 Sys_PK, bool Ask = true);
    Q_INVOKABLE bool DelDomicilio(QObject* obj, bool Ask = true);
    // Needs the waiter-delete right; asks only when told to.
    Q_INVOKABLE bool DelDomicilio_BySysPK(qint64 Sys_PK, bool Ask = false);

    // The catalogue object's line and product-group editors.
    Q_INVOKABLE QVariant dlgLineaMateriaPrima(qint64 PK = 0);
    Q_INVOKABLE QVariant dlgLineReceta(qint64 PK = 0);
    Q_INVOKABLE QVariant dlgLineArticulo(qint64 PK = 0);
    Q_INVOKABLE bool DelLinea_BySysPK(qint64 PK);
    Q_INVOKABLE bool dlgGrupoProductos();
    Q_INVOKABLE bool dlgGrupoProductos(QObject*& obj);
    Q_INVOKABLE QVariant dlgGrupoProductos_BySysPK(qint64 Sys_PK = 0);
    Q_INVOKABLE bool DelGrupoProductos_BySysPK(qint64 Sys_PK, bool Ask = true);

    // The record browser of the catalogue object on the lines of a class
    // (1 raw materials, 2 recipes, 3 or 4 articles and services), or on the
    // waiters (0 without the right to see them): what the browser answers.
    Q_INVOKABLE qint64 BrwLineas(int IClase = 4);
    Q_INVOKABLE qint64 BrwAgentes();
    // The structures of the host's product browser for a product class;
    // every field empty without the right.
    Q_INVOKABLE catalogkit::StructTypeProductos StructTypeProductos(int IClase = 4);
    Q_INVOKABLE catalogkit::StructProdXGrupo StructProdXGrupo(int IClase = 4);

    // The production and consumption centres dialog; always Empty.
    Q_INVOKABLE QVariant dlgCProduccionCConsumo();
    // The kitchen-order routing dialog, for a user with its right.
    Q_INVOKABLE void ConfiguracionEnvioComandas();
    // A stock receipt (kind 1) or a physical count (2), on the product given
    // (0: none); needs the right to modify a raw material. True when one
    // was recorded.
    Q_INVOKABLE bool MovimientoInventario(int kind, qint64 product = 0, QWidget* parent = nullptr);

private:
    enum class Kind { RawMaterial, Recipe, Waiter };

    QObject* loggerObject() const;
    void setLoggerObject(QObject* logger);
    db::Connection* connection() const;
    bool checkRight(const QString& code) const;
    // "¿Seguro desea eliminar este elemento?" naming the record.
    bool confirmDeletion(datacore::DataObject* record) const;
    void EnsureLogger();
    QDialog* createForm(const QString& name) const;
    bool openEditor(Kind kind, QObject*& obj);
    QVariant openByKey(Kind kind, qint64 key);
    bool deleteProduct(Kind kind, QObject* obj, bool ask);
    bool deleteAddress(qint64 key, bool ask);
    void showDeletionError(datacore::DataObject* record, const QString& member) const;
    // The members that edit, open and delete products of a class, and the
    // object that answers them (none for an unknown class).
    struct ProductMembers
    {
        QString editor, byKey, remove, lineEditor, lineByKey;
        QObject* object = nullptr;
    };
    ProductMembers productMembers(int productClass);

    core::ObjectFactory* m_forms;
    QPointer<QObject> m_dataobjects;
    QPointer<QObject> m_catalogkit;
    QPointer<QObject> m_um;
    QPointer<QObject> m_picManager;
    QPointer<auditrail::cMain> m_logger;
};

} // namespace menuworks
