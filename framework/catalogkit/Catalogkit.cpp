/*
 * Opens the editors, deletions and auxiliary dialogs of the catalogue's record kinds. The public
 * calls are mostly thin wrappers that pass a Kind to edit, editByKey or remove; definition turns
 * that Kind into the fields, fixed values and record factory that RecordEditor works from.
 * Deletions by key load the record first and end in removeRecord, which checks for use, deletes
 * and marks the catalogue as changed in one transaction. All of them take their connection from
 * Dataobjects at the moment of the call, so Dataobjects has to be set before an operation, not
 * before construction.
 */
#include "framework/catalogkit/Catalogkit.h"

#include "framework/settings/GlobalVar.h"
#include "framework/datacore/DataRoot.h"
#include "framework/core/CallByName.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/entities/Usage.h"
#include "framework/settings/AppVars.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"

#include <memory>

namespace catalogkit {
namespace {

const QString kTitle = QStringLiteral("Tolvena Velmor");

// The builders below take a FieldDef by value and return it changed, so they nest:
// required(reference(...), "...") is a reference that must be filled in. Captions go through
// fromUtf8 because they carry accents; column names are plain ASCII.
FieldDef text(const char* column, const char* caption)
{
    FieldDef f;
    f.column = QLatin1String(column);
    f.caption = QString::fromUtf8(caption);
    return f;
}

FieldDef kind(FieldDef f, FieldDef::Kind k)
{
    f.kind = k;
    return f;
}

FieldDef required(FieldDef f, const char* text)
{
    f.requiredText = QString::fromUtf8(text);
    return f;
}

// Besides the money kind this sets askBelowZero, which a field made with kind(..., Money), such as
// TCambio, leaves at its default.
FieldDef price(FieldDef f)
{
    f.kind = FieldDef::Money;
    f.askBelowZero = true;
    return f;
}

// The list and code columns have to be among those selected by `source`. The defaults suit queries
// that select Codigo and Descripcion; a source without a code column passes an empty `code`.
FieldDef reference(const char* column, const char* caption, const QString& source,
                   const QString& list = QStringLiteral("Descripcion"), const QString& code = QStringLiteral("Codigo"))
{
    FieldDef f = text(column, caption);
    f.kind = FieldDef::Reference;
    f.source = source;
    f.listColumn = list;
    f.codeColumn = code;
    return f;
}

// The factory is stored, not a record: a definition can be built just to create an object of the
// right type, as editByKey and remove do.
void named(EditorDef& d, const QString& name, const QString& caption, std::function<datacore::DataObject*()> create)
{
    d.name = name;
    d.caption = caption;
    d.create = std::move(create);
}

// The object returned is owned by whoever calls the factory; edit, editByKey and remove put it in
// a unique_ptr at once.
template <typename T> std::function<datacore::DataObject*()> maker()
{
    return [] { return new T; };
}

// Lines of one class (1 raw materials, 2 recipes), or of articles and
// services (3 to 5) for any other.
bool lineOfClass(qint64 stored, int asked)
{
    // Classes 1 and 2 must match exactly, while 3, 4 and 5 are interchangeable here: asked 4 with
    // stored 5 is accepted, asked 2 with stored 4 is not.
    if (asked == 1 || asked == 2)
        return stored == asked;
    return stored >= 3 && stored <= 5;
}

} // namespace

// The image manager gets a function rather than a connection, so it sees the Dataobjects in place
// when images are selected and not the one at construction.
Catalogkit::Catalogkit(QObject* parent)
    : QObject(parent), m_browser(this), m_images([this] { return connection(); }, this)
{
}

// 0 stands for no product, whether the dialog was cancelled or accepted without a choice.
qint64 Catalogkit::BuscarProducto()
{
    dlgBuscarProducto dialog(connection());
    if (ui::runDialog(dialog) != QDialog::Accepted)
        return 0;
    return dialog.chosen();
}

// The order of the tests matters: fits checks the record's table and column names before they are
// used to parse the filters and build the dialog's statements. A missing connection, an unknown
// name or a malformed filter returns False with nothing shown, the same answer as a dialog closed
// without saving.
bool Catalogkit::ShowDlgOrgGpo(const StructProdXGrupo& s, db::Connection* cnn, const QString& title,
                               const QString& lineFilter, const QString& productFilter)
{
    RowFilter lines;
    RowFilter products;
    if (!cnn || !dlgOrganizarGrupos::fits(s) || !RowFilter::parse(lineFilter, s.LineaTabla, &lines)
        || !RowFilter::parse(productFilter, s.ItemTabla, &products))
        return false;
    dlgOrganizarGrupos dialog(s, cnn, title.isEmpty() ? QStringLiteral("Organizar productos por grupo") : title, lines,
                              products);
    ui::runDialog(dialog);
    return dialog.saved();
}

// Gives the description used to head the stock and bar dialogs, and doubles as their check that
// the owner exists. Kind 0 looks in Linea, other values in Producto. Without a connection it
// returns nothing silently; the other failures show a message first. Callers test the optional and
// not its text, so a blank description still opens the dialog.
std::optional<QString> Catalogkit::describe(qint64 key, int kind, const QString& unsaved)
{
    db::Connection* cnn = connection();
    if (!cnn)
        return std::nullopt;
    // A key below 1 means the record is not stored yet, so there is no row for the dialogs' own
    // rows to refer to; `unsaved` is the caller's text asking to save first.
    if (key < 1) {
        ui::msgBox(nullptr, unsaved, ui::Icon::Information, ui::Buttons::Ok, kTitle);
        return std::nullopt;
    }
    const auto found = cnn->scalar(kind == 0 ? QStringLiteral("SELECT Descripcion FROM Linea WHERE Sys_PK = ?")
                                             : QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"),
                                   {key});
    // An empty result is a failed statement and shows the connection's error; a null value is
    // reported as a record not found.
    if (!found || found->isNull()) {
        ui::msgBox(nullptr, !found ? cnn->lastErrorText()
                                   : kind == 0 ? QStringLiteral("No se encontró la línea.")
                                               : QStringLiteral("No se encontró el producto."),
                   ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        return std::nullopt;
    }
    return found->toString();
}

bool Catalogkit::MaximoMinimoXAlmacen(qint64 PKProducto)
{
    const auto product = describe(PKProducto, 1,
                                  QStringLiteral("Guarde primero el producto para indicar sus máximos y mínimos por almacén."));
    if (!product)
        return false;
    dlgMaxMinAlmacen dialog(connection(), PKProducto, *product);
    ui::runDialog(dialog);
    return dialog.saved();
}

// Tipo serves both as describe's kind and as the dialog's: 0 for a line, 1 for a product.
bool Catalogkit::ConfigurarBarraOpciones(qint64 PK, qint16 Tipo)
{
    const auto owner = describe(PK, Tipo,
                                Tipo == 0 ? QStringLiteral("Guarde primero la línea para asignarle barras de opciones.")
                                          : QStringLiteral("Guarde primero el producto para asignarle barras de opciones."));
    if (!owner)
        return false;
    dlgBarrasOpciones dialog(connection(), PK, Tipo, *owner);
    ui::runDialog(dialog);
    return dialog.saved();
}

// The article editor's images, stock limits per warehouse and option bars.
// The images go into the record, stored when it is saved; the other two
// are rows of their own, stored by their dialogs.
void Catalogkit::addProductCommands(EditorDef& def)
{
    // The commands capture this object and run while the editor is open, so it must outlive the
    // editor; edit guarantees that by running the dialog to its end before returning.
    def.commands << EditorCommand{QStringLiteral("cmdImagenes"), QStringLiteral("Imágenes"), [this](RecordEditor& e) {
        datacore::DataObject* record = e.record();
        // PicManager is reached by name, for the method and for both path properties, so those
        // names must stay in step with ImageManager's. A failed call or a cancelled selection
        // leaves the record's image fields untouched.
        const std::optional<QVariant> chosen =
            core::callByName(PicManager, QStringLiteral("SelectImage"), {record->keyValue()});
        if (!chosen || !chosen->toBool())
            return;
        const QString first = PicManager->property("PathImg1").toString();
        const QString second = PicManager->property("PathImg2").toString();
        record->setFieldbyName(QStringLiteral("PathImg1"), first);
        record->setFieldbyName(QStringLiteral("PathImg2"), second);
        // The flag follows the two paths: one non-blank path is enough for 1, and taking both
        // images off sets it back to 0. It has to be set together with them.
        record->setFieldbyName(QStringLiteral("TieneImagenes"),
                               !(first.trimmed().isEmpty() && second.trimmed().isEmpty()) ? 1 : 0);
    }};
    // These two commands work on the stored key, not on the fields being edited; a record whose
    // key is still below 1 gets describe's message instead of the dialog.
    def.commands << EditorCommand{QStringLiteral("cmdMaxMin"), QStringLiteral("Máximos y mínimos"),
                                  [this](RecordEditor& e) { MaximoMinimoXAlmacen(e.record()->keyValue()); }};
    def.commands << EditorCommand{QStringLiteral("cmdBarras"), QStringLiteral("Barras de opciones"),
                                  [this](RecordEditor& e) { ConfigurarBarraOpciones(e.record()->keyValue(), 1); }};
}

// Builds a new definition at each call, so callers may add to theirs, as edit does with the
// product commands. lineClass matters to Kind::Linea alone.
EditorDef Catalogkit::definition(Kind k, int lineClass)
{
    EditorDef d;
    const FieldDef codigo = text("Codigo", "Código:");
    const FieldDef descripcion = text("Descripcion", "Descripción:");
    // Shared by the warehouse references of both kinds of centre; its column names match the
    // defaults of reference.
    const QString almacenes = QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Almacen ORDER BY Descripcion");
    // A new Kind needs its own case: the factory is set by named, and calling an empty
    // std::function throws.
    switch (k) {
    case Kind::Linea:
        named(d, QStringLiteral("dlgLinea"), QStringLiteral("Línea"), maker<entities::Linea>());
        d.fields = {codigo, descripcion, kind(text("Visible", "Visible"), FieldDef::Flag)};
        // Classes 1, 2, 3 and 5 are kept and the rest become 4, articles and services in general:
        // lineClass 2 fixes Clase at 2, lineClass 0 fixes it at 4.
        d.fixed.insert(QStringLiteral("Clase"), lineClass == 1 || lineClass == 2 || lineClass == 3 || lineClass == 5
                                                    ? lineClass
                                                    : 4);
        break;
    case Kind::Marca:
        named(d, QStringLiteral("dlgMarca"), QStringLiteral("Marca"), maker<entities::Marca>());
        d.fields = {codigo, descripcion};
        break;
    case Kind::Departamento:
        named(d, QStringLiteral("dlgDepartamento"), QStringLiteral("Departamento"), maker<entities::Departamento>());
        d.fields = {codigo, descripcion};
        break;
    case Kind::Divisa:
        named(d, QStringLiteral("dlgDivisa"), QStringLiteral("Divisa"), maker<entities::Divisa>());
        d.fields = {codigo, descripcion, kind(text("TCambio", "Tipo de cambio:"), FieldDef::Money)};
        break;
    case Kind::CfgImpuesto:
        named(d, QStringLiteral("dlgcfgImpuesto"), QStringLiteral("Configuración de impuestos"), maker<entities::CfgImpuesto>());
        // This kind has no Codigo field, so the code column is cleared; GrupoProductos and
        // CConsumo do the same.
        d.codeColumn.clear();
        d.fields = {text("Nombre", "Nombre:"), text("I1Venta", "Impuesto 1 (venta):"),
                    text("I2Venta", "Impuesto 2 (venta):"), text("I3Venta", "Impuesto 3 (venta):"),
                    text("I4Venta", "Impuesto 4 (venta):")};
        break;
    case Kind::Proveedor:
        named(d, QStringLiteral("dlgProveedor"), QStringLiteral("Proveedor"), maker<entities::Proveedor>());
        d.fields = {codigo, text("Nombre", "Nombre:"), text("RFC", "RFC:"), text("Telefonos", "Teléfonos:")};
        break;
    case Kind::Producto:
        named(d, QStringLiteral("dlgProducto"), QStringLiteral("Artículo o servicio"), maker<entities::Producto>());
        d.duplicateText = QStringLiteral("Ya existe un artículo, servicio, receta o materia prima con el código indicado");
        // An article needs what the tills need to sell it, as a recipe does.
        d.fields = {codigo, descripcion,
                    required(reference("ILinea", "Línea:",
                                       QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Linea WHERE Clase >= 3 "
                                                      "AND Clase <= 5 ORDER BY Descripcion")),
                             "Seleccione una línea."),
                    required(reference("Impuestos", "Impuestos:",
                                       QStringLiteral("SELECT Sys_PK, Nombre FROM V_CfgImpuestos"),
                                       QStringLiteral("Nombre"), QString()),
                             "Seleccione un tipo de impuesto."),
                    required(text("Unidad", "Unidad:"), "Indique la unidad."), price(text("Precio1", "Precio:"))};
        // The class is fixed rather than shown as a field. It has to be one that acceptsRecord
        // admits, or a product created here could not be opened again by its key.
        d.fixed.insert(QStringLiteral("IClase"), 4);
        break;
    case Kind::GrupoProductos:
        named(d, QStringLiteral("dlgGrupoProductos"), QStringLiteral("Grupo de productos"), maker<entities::GrupoProductos>());
        d.codeColumn.clear();
        d.fields = {text("Nombre", "Nombre:")};
        break;
    case Kind::CConsumo:
        named(d, QStringLiteral("dlgCConsumo"), QStringLiteral("Centro de consumo"), maker<entities::CConsumo>());
        d.codeColumn.clear();
        // A disabled centre is not offered by the point-of-sale programs.
        d.fields = {descripcion, reference("IAlmacen", "Almacén:", almacenes),
                    kind(text("Precio", "Nivel de precio:"), FieldDef::Number),
                    kind(text("uf_inhabilitado", "Inhabilitado"), FieldDef::Flag)};
        break;
    case Kind::CProduccion:
        named(d, QStringLiteral("dlgCProduccion"), QStringLiteral("Centro de producción"), maker<entities::CProduccion>());
        d.fields = {codigo, descripcion, reference("AlmacenMP", "Almacén de materias primas:", almacenes),
                    reference("AlmacenPT", "Almacén de producto terminado:", almacenes)};
        break;
    }
    return d;
}

// Null when Dataobjects is unset or is not a DataRoot. The result is not kept, so a change of
// Dataobjects takes effect at the next call.
db::Connection* Catalogkit::connection() const
{
    auto* root = qobject_cast<datacore::DataRoot*>(Dataobjects);
    return root ? root->ADOCnn() : nullptr;
}

// Settings are read through a fresh AppVars at each call, on the current connection; this class
// keeps no copy of them.
QVariant Catalogkit::setting(const QString& key, const QVariant& fallback) const
{
    settings::AppVars vars;
    vars.SetConnection(connection());
    return vars.Get(key, fallback);
}

// Each getter pairs a key with the fallback for a setting that is absent. For the three PK getters
// below, the fallback 0 means that no default record is chosen.
int Catalogkit::DecPreMontos() const { return setting(QStringLiteral("QJCA002"), 2).toInt(); }
QString Catalogkit::FormatoMontos() const { return setting(QStringLiteral("QJCA003"), QStringLiteral("$ #,#.#")).toString(); }
int Catalogkit::MetodoPorcentaje() const { return setting(QStringLiteral("CAT_MetodoPorcentaje"), 0).toInt(); }
qint64 Catalogkit::PKDivisaPredeterminada() const { return setting(QStringLiteral("QJCA013"), 0).toLongLong(); }
qint64 Catalogkit::PKImpuestoPredeterminado() const { return setting(QStringLiteral("CAT_PKImpuesto"), 0).toLongLong(); }
qint64 Catalogkit::PKCiudadPredeterminada() const { return setting(QStringLiteral("CAT_PKCiudad"), 0).toLongLong(); }
QString Catalogkit::ProductosQBNames() const { return setting(QStringLiteral("CAT_ProductosQBNames"), QString()).toString(); }

// Compares whole names, without regard to case or surrounding spaces: "Lista; Precios;" contains
// "precios" but not "Precio". An empty list contains nothing.
bool Catalogkit::IsInQBNames(const QString& names, const QString& browseName) const
{
    const QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& n : list)
        if (n.trimmed().compare(browseName.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Keeps the calls by key to the records their editor is meant for, since Linea and Producto hold
// several classes in one table. Products pass with IClase 3 or 4, lines by lineOfClass, and the
// other kinds whenever the record is an Entity.
bool Catalogkit::acceptsRecord(Kind k, datacore::DataObject* record, int lineClass) const
{
    auto* e = qobject_cast<entities::Entity*>(record);
    if (!e)
        return false;
    if (k == Kind::Linea)
        return lineOfClass(e->number(QStringLiteral("Clase")), lineClass);
    if (k == Kind::Producto) {
        const qint64 c = e->number(QStringLiteral("IClase"));
        return c == 3 || c == 4;
    }
    return true;
}

// With a DataObject in `obj` that record is edited in place and stays the caller's. Otherwise a
// new one is created and, once saved, handed over through `obj`, which the caller must then
// delete. When the dialog ends without saving, the new record is destroyed here and `obj` is left
// as it was.
bool Catalogkit::edit(Kind k, QObject*& obj, int lineClass)
{
    EditorDef def = definition(k, lineClass);
    if (k == Kind::Producto)
        addProductCommands(def);
    std::unique_ptr<datacore::DataObject> made;
    auto* record = qobject_cast<datacore::DataObject*>(obj);
    if (!record) {
        // The connection is set before AddNew so that the new record is already tied to it when it
        // is started.
        made.reset(def.create());
        made->setADOCnn(connection());
        made->AddNew();
        record = made.get();
    }
    // Declared after `made`, so the editor is destroyed before the record it points to.
    RecordEditor editor(def, connection(), record);
    ui::runDialog(editor);
    if (!editor.saved())
        return false;
    if (made)
        obj = made.release();
    return true;
}

// The type of the answer depends on the key. Key 0 creates a record and gives its new key, or 0 if
// it was not saved; another key gives a boolean, False also when the record cannot be loaded or is
// of a class this editor does not take.
QVariant Catalogkit::editByKey(Kind k, qint64 key, int lineClass)
{
    if (key == 0) {
        QObject* obj = nullptr;
        if (!edit(k, obj, lineClass))
            return QVariant::fromValue<qint64>(0);
        // Takes ownership of the object edit released; the key is read into the result before the
        // object is destroyed on return.
        const std::unique_ptr<QObject> made(obj);
        return QVariant::fromValue<qint64>(qobject_cast<datacore::DataObject*>(obj)->keyValue());
    }
    const std::unique_ptr<datacore::DataObject> record(definition(k, lineClass).create());
    if (!record->LoadFromADOConnection(key, QString(), connection(), 1) || !acceptsRecord(k, record.get(), lineClass))
        return false;
    // A local pointer to satisfy edit's reference parameter. Since it holds a record, edit does
    // not replace it and ownership stays with the unique_ptr above.
    QObject* obj = record.get();
    return edit(k, obj, lineClass);
}

// The tables named here go to entities::rowInUse with the deletion's check; kinds without such
// parts give an empty list.
QStringList Catalogkit::ownParts(Kind k)
{
    // Which production centres serve a consumption centre is the
    // consumption centre's set-up, taken off with either of them (the
    // centres dialog deletes a ticked centre and unticks it).
    if (k == Kind::CProduccion)
        return {QStringLiteral("CConsumo_CProduccion_")};
    if (k == Kind::CConsumo)
        return {QStringLiteral("CConsumo_CProduccion_"), QStringLiteral("ut_cc_linea")};
    return {};
}

QString Catalogkit::deletionQuestion(const QString& what)
{
    const QString question = QStringLiteral("¿Seguro desea eliminar este elemento?");
    return what.trimmed().isEmpty() ? question : question + QStringLiteral("\r\n") + what.trimmed();
}

// The kinds differ in their columns, so the descriptor is tested before a field is read. Blank
// values are skipped and leave no stray dash: Codigo "07" with Descripcion " Bebidas " gives "07 -
// Bebidas".
QString Catalogkit::recordCaption(datacore::DataObject* record)
{
    if (!record)
        return {};
    QStringList parts;
    for (const char* name : {"Codigo", "Descripcion", "Nombre"})
        if (record->descriptor(QLatin1String(name))) {
            const QString text = record->FieldbyName(QLatin1String(name)).toString().trimmed();
            if (!text.isEmpty())
                parts << text;
        }
    return parts.join(QStringLiteral(" - "));
}

// The common end of the deletions. It does not take ownership of the record. A missing record or
// connection and a declined question return False in silence; later failures show their reason.
// `refusal` carries that reason, and its being empty is what counts as success.
bool Catalogkit::removeRecord(Kind k, datacore::DataObject* record, bool ask)
{
    db::Connection* cnn = connection();
    if (!record || !cnn)
        return false;
    if (ask && ui::msgBox(nullptr, deletionQuestion(recordCaption(record)), ui::Icon::Warning, ui::Buttons::YesNo,
                          kTitle, 2)
                   != ui::Answer::Yes)
        return false;
    // The record may come from the caller with a connection of its own; it must delete through the
    // one the transaction is opened on.
    record->setADOCnn(cnn);
    QString refusal;
    {
        // The inner block ends the transaction before the message box below, so it is not held
        // open while the person reads.
        db::Transaction tx(*cnn);
        bool failed = !tx.ok();
        // Kept in a named variable because constData points into it during the call to rowInUse.
        const QByteArray table = record->tbName.toLatin1();
        // A check that cannot be carried out sets `failed`, and the !failed tests then skip the
        // remaining steps down to the last branch, which takes the connection's error. In the
        // deletion branch the order is delete, mark the catalogue as changed, commit; the first to
        // fail stops the rest, so a change is not committed without its mark.
        if (!failed && k == Kind::Producto && entities::productInUse(*cnn, record->keyValue(), &failed))
            refusal = QStringLiteral("No se puede eliminar el producto porque está en uso.");
        else if (!failed && entities::rowInUse(*cnn, table.constData(), record->keyValue(), &failed, ownParts(k)))
            refusal = QStringLiteral("No se puede eliminar el registro porque está en uso.");
        else if (!failed && !(record->Delete() && settings::markCatalogueChanged(*cnn) && tx.commit()))
            refusal = record->lastErrDescrip.isEmpty() ? cnn->lastErrorText() : record->lastErrDescrip;
        else if (failed)
            refusal = cnn->lastErrorText();
    }
    if (refusal.isEmpty())
        return true;
    ui::msgBox(nullptr, refusal, ui::Icon::Warning, ui::Buttons::Ok, kTitle);
    return false;
}

// Passes 0 as the line class, which for lines would admit classes 3 to 5 alone. A record that does
// not load or is not accepted returns False before the question is asked.
bool Catalogkit::remove(Kind k, qint64 key, bool ask)
{
    const std::unique_ptr<datacore::DataObject> record(definition(k).create());
    if (!record->LoadFromADOConnection(key, QString(), connection(), 1) || !acceptsRecord(k, record.get(), 0))
        return false;
    return removeRecord(k, record.get(), ask);
}

bool Catalogkit::dlgLinea(QObject*& obj, int Clase) { return edit(Kind::Linea, obj, Clase); }
bool Catalogkit::dlgLinea()
{
    // For callers that need just the answer: a saved record is already stored, so its object is
    // discarded. After a cancel the pointer is still null and delete does nothing.
    QObject* obj = nullptr;
    const bool saved = edit(Kind::Linea, obj, 4);
    delete obj;
    return saved;
}
// Class 4 opens lines of classes 3 to 5; raw material and recipe lines need the overload that
// takes the class.
QVariant Catalogkit::dlgLinea_BySysPK(qint64 PK) { return editByKey(Kind::Linea, PK, 4); }
QVariant Catalogkit::dlgLinea_BySysPK(qint64 PK, int Clase) { return editByKey(Kind::Linea, PK, Clase); }
// Loads the line itself instead of calling remove, whose class test would turn away lines of
// classes 1 and 2. The record lives on the stack, which is fine because removeRecord does not keep
// or delete it.
bool Catalogkit::DelLinea_BySysPK(qint64 PK)
{
    entities::Linea line;
    if (!line.LoadFromADOConnection(PK, QString(), connection(), 1))
        return false;
    return removeRecord(Kind::Linea, &line, true);
}
bool Catalogkit::dlgMarca(QObject*& obj) { return edit(Kind::Marca, obj); }
QVariant Catalogkit::dlgMarca_BySysPK(qint64 Sys_PK) { return editByKey(Kind::Marca, Sys_PK); }
bool Catalogkit::DelMarca_BySysPK(qint64 Sys_PK) { return remove(Kind::Marca, Sys_PK, true); }
bool Catalogkit::DelDepartamento_BySysPK(qint64 Sys_PK) { return remove(Kind::Departamento, Sys_PK, true); }
bool Catalogkit::DelDivisa_BySysPK(qint64 Sys_PK) { return remove(Kind::Divisa, Sys_PK, true); }
bool Catalogkit::DelcfgImpuesto_BySysPK(qint64 Sys_PK) { return remove(Kind::CfgImpuesto, Sys_PK, true); }
bool Catalogkit::DelProveedor_BySysPK(qint64 Sys_PK) { return remove(Kind::Proveedor, Sys_PK, true); }
bool Catalogkit::dlgDepartamento(QObject*& obj) { return edit(Kind::Departamento, obj); }
QVariant Catalogkit::dlgDepartamento_BySysPK(qint64 Sys_PK) { return editByKey(Kind::Departamento, Sys_PK); }
bool Catalogkit::dlgDivisa(QObject*& obj) { return edit(Kind::Divisa, obj); }
QVariant Catalogkit::dlgDivisa_BySysPK(qint64 Sys_PK) { return editByKey(Kind::Divisa, Sys_PK); }
bool Catalogkit::dlgcfgImpuesto(QObject*& obj) { return edit(Kind::CfgImpuesto, obj); }
QVariant Catalogkit::dlgcfgImpuesto_BySysPK(qint64 Sys_PK) { return editByKey(Kind::CfgImpuesto, Sys_PK); }
bool Catalogkit::dlgProveedor(QObject*& obj) { return edit(Kind::Proveedor, obj); }
QVariant Catalogkit::dlgProveedor_BySysPK(qint64 Sys_PK) { return editByKey(Kind::Proveedor, Sys_PK); }
bool Catalogkit::dlgProducto(QObject*& obj) { return edit(Kind::Producto, obj); }
bool Catalogkit::dlgProducto()
{
    QObject* obj = nullptr;
    const bool saved = edit(Kind::Producto, obj);
    delete obj;
    return saved;
}
QVariant Catalogkit::dlgProducto_BySysPK(qint64 Sys_PK) { return editByKey(Kind::Producto, Sys_PK); }
// Products with an IClase other than 3 or 4 are turned away by remove, without a message.
bool Catalogkit::DelProducto_BySysPK(qint64 Sys_PK) { return remove(Kind::Producto, Sys_PK, true); }
bool Catalogkit::dlgGrupoProductos(QObject*& obj) { return edit(Kind::GrupoProductos, obj); }
bool Catalogkit::dlgGrupoProductos()
{
    QObject* obj = nullptr;
    const bool saved = edit(Kind::GrupoProductos, obj);
    delete obj;
    return saved;
}
QVariant Catalogkit::dlgGrupoProductos_BySysPK(qint64 Sys_PK) { return editByKey(Kind::GrupoProductos, Sys_PK); }
// With Ask False the confirmation is skipped, but the checks for use and their messages remain.
bool Catalogkit::DelGrupoProductos_BySysPK(qint64 Sys_PK, bool Ask) { return remove(Kind::GrupoProductos, Sys_PK, Ask); }
bool Catalogkit::dlgCConsumo(QObject*& obj) { return edit(Kind::CConsumo, obj); }
// The object remains the caller's after the row is deleted. One that is null or not a DataObject
// becomes null in the cast and gives False.
bool Catalogkit::DelCConsumo(QObject* obj)
{
    return removeRecord(Kind::CConsumo, qobject_cast<datacore::DataObject*>(obj), true);
}
bool Catalogkit::dlgCProduccion(QObject*& obj) { return edit(Kind::CProduccion, obj); }
QVariant Catalogkit::dlgCProduccion_BySysPK(qint64 Sys_PK) { return editByKey(Kind::CProduccion, Sys_PK); }
bool Catalogkit::DelCProduccion_BySysPK(qint64 Sys_PK) { return remove(Kind::CProduccion, Sys_PK, true); }

} // namespace catalogkit
