/*
 * Opens the editors, runs the deletions and shows the browsers for raw materials, recipes and
 * waiters, and passes product lines and product groups on to a catalogue object. SetObjects has to
 * come first: it stores the data root, the catalogue and the user manager, and until then
 * checkRight refuses and connection gives null. Editors of the three kinds run through openEditor,
 * by key by way of openByKey; product deletions run through deleteProduct. Browsers and the
 * product structures carry member names as text and reach these methods by name. The logger is
 * made on first need and shared by editing and deleting.
 */
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/MessageTitle.h"

#include "framework/core/CallByName.h"
#include "backoffice/menuworks/EditorForm.h"
#include "backoffice/menuworks/FormExtensions.h"
#include "backoffice/menuworks/Library.h"
#include "framework/datacore/DataRoot.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/core/ObjectFactory.h"
#include "framework/db/Transaction.h"
#include "backoffice/menuworks/mdlGeneral.h"
#include "backoffice/menuworks/dlgMovInventario.h"
#include "framework/db/RecordsetObject.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/entities/Usage.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/settings/GlobalVar.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/eBasic.h"
#include "libs/auditrail/cMain.h"

#include <QDialog>

#include <memory>

namespace menuworks {

using core::callByName;

namespace {


// What differs between the three kinds of record, so that openEditor and deleteProduct need no
// separate copy for each one.
struct KindInfo
{
    // The name under which createForm asks the object factory for the dialog.
    const char* form;
    const char* addRight;
    const char* editRight;
    const char* deleteRight;
    int productClass; // IClase of the products it edits; 0 for waiters
};

// The kind is used directly as the array index, without a range check, so the rows must stand in
// the numeric order of Kind, and a new kind needs its row here.
const KindInfo& info(int kind)
{
    static const KindInfo kinds[] = {
        {"Menuworks.dlgMatPrima", "QJ1-10-241-002", "QJ1-10-241-003", "QJ1-10-241-004", 1},
        {"Menuworks.dlgReceta", "QJ1-10-242-002", "QJ1-10-242-003", "QJ1-10-242-004", 2},
        {"Menuworks.dlgAgente", "QJ1-10-10-002", "QJ1-10-10-003", "QJ1-10-10-004", 0},
    };
    return kinds[kind];
}

} // namespace

// Without a factory of its own the object falls back on the shared instance, so m_forms is never
// null and createForm uses it unchecked.
cTolvenaCat::cTolvenaCat(core::ObjectFactory* forms, QObject* parent)
    : QObject(parent), m_forms(forms ? forms : &core::ObjectFactory::instance())
{
}

cTolvenaCat::~cTolvenaCat()
{
    // Another object may have put its own catalogue into the library since; the comparison leaves
    // that one in place and clears only the entry that is ours.
    if (library().catalogue == m_catalogkit)
        library().catalogue = nullptr;
}

QObject* cTolvenaCat::loggerObject() const
{
    return m_logger.data();
}

// An object of another type is stored as null, and EnsureLogger then makes a logger of its own
// when one is next needed.
void cTolvenaCat::setLoggerObject(QObject* logger)
{
    m_logger = qobject_cast<auditrail::cMain*>(logger);
}

// Null until SetObjects has supplied a data root of the DataRoot type; the deletions and
// MovimientoInventario test for that before they use it.
db::Connection* cTolvenaCat::connection() const
{
    auto* root = qobject_cast<datacore::DataRoot*>(m_dataobjects.data());
    return root ? root->ADOCnn() : nullptr;
}

// Asks the user manager by member name. A missing manager, a call that yields nothing and a false
// answer all count as "not granted".
bool cTolvenaCat::checkRight(const QString& code) const
{
    if (!m_um)
        return false;
    const std::optional<QVariant> granted = callByName(m_um.data(), QStringLiteral("CheckItem"), {code});
    return granted && granted->toBool();
}

// Only an explicit Yes confirms; any other answer keeps the record.
bool cTolvenaCat::confirmDeletion(datacore::DataObject* record) const
{
    return ui::msgBox(nullptr, catalogkit::Catalogkit::deletionQuestion(catalogkit::Catalogkit::recordCaption(record)),
                      ui::Icon::Warning, ui::Buttons::YesNo, backoffice::kMessageTitle, 2)
           == ui::Answer::Yes;
}

// The caller owns the dialog. An object that is no QDialog is destroyed here, and null is returned
// after a warning in the log, so callers must test the result.
QDialog* cTolvenaCat::createForm(const QString& name) const
{
    QObject* made = m_forms->create(name);
    auto* form = qobject_cast<QDialog*>(made);
    if (!form) {
        delete made;
        qWarning("Menuworks: no hay un formulario registrado con el nombre %s", qPrintable(name));
    }
    return form;
}

void cTolvenaCat::SetObjects(QObject* YBObj, QObject* CatQj, QObject* AutoCode, QObject* mAsistentes,
                             QObject* eBasic2, const QString& AppName)
{
    // The catalogue is required. The check stands before the first assignment, so a refused call
    // leaves an earlier setup untouched.
    if (!CatQj) {
        ui::msgBox(nullptr, QStringLiteral("Error 91 (No se indicó el objeto del catálogo.)"), ui::Icon::Warning,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    Library& lib = library();
    m_dataobjects = YBObj;
    m_catalogkit = CatQj;
    // An eBasic passed in stays the property of the caller; only the one made here is owned by the
    // library, through ownEBasic.
    if (eBasic2) {
        lib.eBasic = eBasic2;
    } else {
        lib.ownEBasic = std::make_unique<vqruntime::eBasic>();
        lib.eBasic = lib.ownEBasic.get();
    }
    lib.appName = AppName;
    lib.catalogue = CatQj;
    m_picManager = CatQj->property("PicManager").value<QObject*>();
    // Every right is checked against this object, so a catalogue without a UM property leaves all
    // guarded actions refused.
    m_um = CatQj->property("UM").value<QObject*>();
    lib.autoCode = AutoCode;
    lib.asistentes = mAsistentes;
    // The setting is read once here and handed to the waiter editor in openEditor; a value that is
    // no number becomes 0.
    ModoIngresoMesero = lib.settings().Get(AppName, QStringLiteral("NodeVars"), QStringLiteral("QJCT205"),
                                           QStringLiteral("0")).toInt();
}

void cTolvenaCat::SetXMLPath(const QString& XMLS)
{
    library().xmlPath = XMLS;
}

void cTolvenaCat::ClearCache()
{
    ClearFormCache();
}

// Can be called any number of times: an existing logger is kept, and without a user manager none
// is made. Callers therefore still test m_logger afterwards. The new logger is a child of this
// object and dies with it.
void cTolvenaCat::EnsureLogger()
{
    if (m_logger || !m_um)
        return;
    auto* logger = new auditrail::cMain(this);
    logger->SetObjects(connection(), qobject_cast<gatekeep::UserManager*>(m_um.data()));
    m_logger = logger;
}

// ------------------------------------------------------------------ editors

bool cTolvenaCat::openEditor(Kind kind, QObject*& obj)
{
    // A null obj means "add" and any other means "edit". The return value tells whether the editor
    // saved; after a saved addition obj holds the new record, which the caller then owns, and
    // after a cancelled one it is null again.
    const KindInfo& k = info(int(kind));
    std::unique_ptr<QDialog> form(createForm(QString::fromLatin1(k.form)));
    if (!form)
        return false;
    // Null when the form is a plain dialog without the EditorForm interface; it is then driven by
    // member name further down.
    auto* editor = qobject_cast<EditorForm*>(form.get());
    switch (kind) {
    case Kind::RawMaterial:
        EnsureLogger();
        form->setProperty("TolvenaCat", QVariant::fromValue<QObject*>(this));
        break;
    case Kind::Recipe:
        // The editor logs its own saves, the first one of a session too.
        EnsureLogger();
        form->setProperty("TolvenaCat", QVariant::fromValue<QObject*>(this));
        form->setProperty("Logger", QVariant::fromValue<QObject*>(m_logger.data()));
        break;
    case Kind::Waiter:
        form->setProperty("ModoIngresoMesero", ModoIngresoMesero);
        form->setProperty("FingerPMethod", FingerPrintMethod);
        break;
    }
    const bool adding = obj == nullptr;
    // Owns a new record until the outcome is known, so that each early return and a cancelled
    // dialog destroy it.
    std::unique_ptr<QObject> made;
    if (adding) {
        // On refusal obj has not been set yet, so the caller still sees null.
        if (!checkRight(QString::fromLatin1(k.addRight)))
            return false;
        if (kind == Kind::Waiter)
            made = std::make_unique<entities::Agente>();
        else
            made = std::make_unique<entities::Producto>();
        obj = made.get();
    } else if (!checkRight(QString::fromLatin1(k.editRight))) {
        return false;
    }
    // The editor is told 1 for a new record and 2 for an existing one.
    const int action = adding ? 1 : 2;
    if (editor) {
        editor->SetObjects(connection(), obj, action);
        // The editor may work on an object other than the one it was given; from here on obj
        // follows the editor's.
        if (editor->ThisObj())
            obj = editor->ThisObj();
    } else {
        QVariantList args{QVariant::fromValue(connection()), QVariant::fromValue(obj), action};
        callByName(form.get(), QStringLiteral("SetObjects"), args);
    }
    if (kind == Kind::RawMaterial)
        form->setProperty("Logger", QVariant::fromValue<QObject*>(m_logger.data()));

    ui::runDialog(*form);

    // The outcome is the form's btnOK property, not the result of runDialog, so the form has to be
    // alive still when it is read.
    const bool saved = form->property("btnOK").toBool();
    if (kind == Kind::Recipe) {
        // The record is read after the dialog has closed, so code, description and key are those
        // the editor left in it, and before Unload.
        auto* product = qobject_cast<entities::Producto*>(editor ? editor->ThisObj() : obj);
        const QString code = product ? product->text(QStringLiteral("Codigo")) : QString();
        const qint64 key = product ? product->keyValue() : 0;
        // The note is written even when the editor was cancelled; the log entry below is made only
        // after a save.
        if (adding)
            NotasLog = QStringLiteral("Se a agregado al catalogo una nueva receta, con los siguientes datos.- Codigo: ")
                       + code + QStringLiteral(" con la descripción: ")
                       + (product ? product->text(QStringLiteral("Descripcion")) : QString());
        else
            NotasLog = QStringLiteral("Se a editado la receta, con clave primaria:") + QString::number(key)
                       + QStringLiteral(" y código:") + code;
        EnsureLogger();
        if (m_logger && saved)
            m_logger->LogProcess(key, code, auditrail::cMain::Receta,
                                 adding ? auditrail::cMain::Nuevo : auditrail::cMain::Modificado, NotasLog, 0);
    }
    if (adding) {
        if (saved) {
            // Ownership moves only if the editor kept the record made here. If it put another
            // object in obj, the caller gets that one and the unused record is destroyed on
            // return.
            if (obj == made.get())
                (void)made.release(); // the caller's now
        } else {
            obj = nullptr;
        }
    }
    // Runs while both the form and the record still exist; `made` was declared after `form`, so a
    // record it still holds is destroyed first.
    if (editor)
        editor->Unload();
    return saved;
}

QVariant cTolvenaCat::openByKey(Kind kind, qint64 key)
{
    // Key 0 adds a record and returns its new key, or 0 when nothing was saved; any other key
    // edits and returns true or false. Adding a recipe that gets key 57 returns 57, while opening
    // key 57 later returns whether it was saved.
    if (key == 0) {
        QObject* obj = nullptr;
        const bool saved = openEditor(kind, obj);
        // Takes over what openEditor handed back, null after a cancelled dialog. Only the key
        // leaves this method, so the object is destroyed once the key has been read.
        const std::unique_ptr<QObject> made(obj);
        auto* record = qobject_cast<datacore::DataObject*>(obj);
        if (saved && record)
            return QVariant::fromValue<qint64>(record->keyValue());
        return QVariant::fromValue<int>(0);
    }
    std::unique_ptr<entities::Entity> record;
    if (kind == Kind::Waiter)
        record = std::make_unique<entities::Agente>();
    else
        record = std::make_unique<entities::Producto>();
    if (!record->LoadFromADOConnection(key, QString(), connection(), 1))
        return false;
    // Raw materials and recipes are both Producto, so the key alone does not tell them apart. A
    // recipe (IClase 2) asked for as a raw material (1) ends here with false; waiters have class 0
    // and skip the test.
    const int productClass = info(int(kind)).productClass;
    if (productClass != 0 && record->number(QStringLiteral("IClase")) != productClass)
        return false;
    // A non-null object makes openEditor take its edit branch; the record stays owned here.
    QObject* obj = record.get();
    return openEditor(kind, obj);
}

bool cTolvenaCat::dlgMateriaPrima()
{
    QObject* obj = nullptr;
    const bool saved = openEditor(Kind::RawMaterial, obj);
    // The caller wants only the outcome, so the record handed over after a save is destroyed here;
    // after a cancel obj is null and the delete does nothing.
    delete obj;
    return saved;
}

// Pass null to add; after a save the new record belongs to the caller. Pass a record to edit it.
bool cTolvenaCat::dlgMateriaPrima(QObject*& obj)
{
    return openEditor(Kind::RawMaterial, obj);
}

bool cTolvenaCat::dlgReceta()
{
    QObject* obj = nullptr;
    const bool saved = openEditor(Kind::Recipe, obj);
    delete obj;
    return saved;
}

bool cTolvenaCat::dlgReceta(QObject*& obj)
{
    return openEditor(Kind::Recipe, obj);
}

bool cTolvenaCat::dlgAgente()
{
    QObject* obj = nullptr;
    const bool saved = openEditor(Kind::Waiter, obj);
    delete obj;
    return saved;
}

bool cTolvenaCat::dlgAgente(QObject*& obj)
{
    return openEditor(Kind::Waiter, obj);
}

// The _BySysPK methods are also named as text in productMembers and in the browsers, so a rename
// has to reach those strings too; the compiler will not notice a missed one.
QVariant cTolvenaCat::dlgMateriaPrima_BySysPK(qint64 Sys_PK)
{
    return openByKey(Kind::RawMaterial, Sys_PK);
}

QVariant cTolvenaCat::dlgReceta_BySysPK(qint64 Sys_PK)
{
    return openByKey(Kind::Recipe, Sys_PK);
}

QVariant cTolvenaCat::dlgAgente_BySysPK(qint64 Sys_PK)
{
    return openByKey(Kind::Waiter, Sys_PK);
}

// ---------------------------------------------------------------- deletions

void cTolvenaCat::showDeletionError(datacore::DataObject* record, const QString& member) const
{
    // Stays silent when the record carries neither an error number nor a text, so callers must
    // copy a connection's error into the record first if it is to be shown.
    if (!record || (record->lastErr == 0 && record->lastErrDescrip.isEmpty()))
        return;
    // Text and member are filled in by one call, so a "%3" inside the error text is not taken for
    // a placeholder. Error 5 with text "x" in DelReceta reads "(5) x [ThisApp.DelReceta]".
    ui::msgBox(nullptr,
               QStringLiteral("(%1) %2 [ThisApp.%3]").arg(record->lastErr).arg(record->lastErrDescrip, member),
               ui::Icon::Critical, ui::Buttons::Ok, backoffice::kMessageTitle);
}

// Shared by raw materials and recipes: right, question, usage check, deletion, log. A wrong object
// type or a missing right gives false without a message.
bool cTolvenaCat::deleteProduct(Kind kind, QObject* obj, bool ask)
{
    auto* product = qobject_cast<entities::Producto*>(obj);
    const bool recipe = kind == Kind::Recipe;
    const QString member = recipe ? QStringLiteral("DelReceta") : QStringLiteral("DelMateriaPrima");
    if (!product || !checkRight(QString::fromLatin1(info(int(kind)).deleteRight)))
        return false;
    // Code, key and description are taken before the deletion, because the log entry is written
    // after it.
    const QString code = product->text(QStringLiteral("Codigo"));
    const qint64 key = product->keyValue();
    NotasLog = (recipe ? QStringLiteral("Se eliminó la receta ") : QStringLiteral("Se eliminó la materia prima "))
               + code + QStringLiteral(" - ") + product->text(QStringLiteral("Descripcion")) + QStringLiteral(".");
    if (ask && !confirmDeletion(product))
        return false;
    // The record's own connection goes first; the catalogue's serves records that have none.
    db::Connection* cnn = product->ADOCnn() ? product->ADOCnn() : connection();
    if (!cnn)
        return false;
    product->setADOCnn(cnn);
    bool result = false;
    {
        db::Transaction tx(*cnn);
        bool failed = !tx.ok();
        // Two answers come back: the result says "in use", while `failed` says that the check
        // itself could not be done. A failed check must block the deletion just as a use does.
        if (!failed && entities::productInUse(*cnn, key, &failed)) {
            // The transaction ends before the message box opens, so it does not stay open while
            // the person reads.
            tx.rollback();
            ui::msgBox(nullptr, QStringLiteral("No se puede eliminar el producto porque está en uso."),
                       ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
            return false;
        }
        if (failed) {
            product->lastErr = cnn->lastErrorNumber();
            product->lastErrDescrip = cnn->lastErrorText();
        } else {
            // Each step runs only if the one before succeeded. The change mark is made on the same
            // connection before the commit, so it belongs to the same transaction as the deletion.
            result = product->Delete() && settings::markCatalogueChanged(*cnn) && tx.commit();
        }
    }
    if (!result)
        showDeletionError(product, member);
    EnsureLogger();
    // Logged only once the commit has succeeded, so a refused or failed deletion leaves no entry.
    if (m_logger && result)
        m_logger->LogProcess(key, code, recipe ? auditrail::cMain::Receta : auditrail::cMain::Materia_Prima,
                             auditrail::cMain::Eliminado, NotasLog, 0);
    return result;
}

bool cTolvenaCat::DelMateriaPrima(QObject* obj, bool Ask)
{
    return deleteProduct(Kind::RawMaterial, obj, Ask);
}

bool cTolvenaCat::DelReceta(QObject* obj, bool Ask)
{
    return deleteProduct(Kind::Recipe, obj, Ask);
}

bool cTolvenaCat::DelMateriaPrima_BySysPK(qint64 Sys_PK, bool Ask)
{
    entities::Producto product;
    // The class test keeps a recipe's key from being deleted as a raw material, which would ask
    // for the wrong right and log the wrong kind.
    if (!product.LoadFromADOConnection(Sys_PK, QString(), connection(), 1)
        || product.number(QStringLiteral("IClase")) != info(int(Kind::RawMaterial)).productClass)
        return false;
    return DelMateriaPrima(&product, Ask);
}

bool cTolvenaCat::DelReceta_BySysPK(qint64 Sys_PK, bool Ask)
{
    entities::Producto product;
    if (!product.LoadFromADOConnection(Sys_PK, QString(), connection(), 1)
        || product.number(QStringLiteral("IClase")) != info(int(Kind::Recipe)).productClass)
        return false;
    return DelReceta(&product, Ask);
}

// Removes the waiter, his log-in rows and his address in one transaction, so a failure at any step
// undoes the earlier ones.
bool cTolvenaCat::DelAgente(QObject* obj, bool Ask)
{
    auto* waiter = qobject_cast<entities::Agente*>(obj);
    if (!waiter)
        return false;
    // Read first, because the waiter's record is what points at the address and it is deleted
    // before the address is.
    const qint64 addressKey = waiter->referenceKey(QStringLiteral("IDomicilio"));
    if (!checkRight(QStringLiteral("QJ1-10-10-004")))
        return false;
    if (Ask && !confirmDeletion(waiter))
        return false;
    db::Connection* cnn = waiter->ADOCnn() ? waiter->ADOCnn() : connection();
    if (!cnn)
        return false;
    waiter->setADOCnn(cnn);
    const qint64 key = waiter->keyValue();
    entities::Domicilio address;
    // The record whose error is shown at the end: the waiter, until the address step begins.
    datacore::DataObject* failed = waiter;
    db::Transaction tx(*cnn);
    bool failedCheck = !tx.ok();
    // A waiter named by a table or on a sale is kept; his credentials go with him.
    if (!failedCheck
        && entities::rowInUse(*cnn, "Agente", key, &failedCheck, {QStringLiteral("tlvnPWDAgente")})) {
        tx.rollback();
        ui::msgBox(nullptr, QStringLiteral("No se puede eliminar el registro porque está en uso."), ui::Icon::Warning,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return false;
    }
    // The log-in rows hold the waiter's key in FKAgente, so they go before him. The usage check
    // above was told to ignore their table; otherwise a waiter with a password could never be
    // deleted.
    bool ok = !failedCheck && cnn->Execute(QStringLiteral("DELETE FROM tlvnPWDAgente WHERE FKAgente = ?"), {key});
    // Also reached when the transaction did not start or the usage check failed. These errors sit
    // on the connection, and showDeletionError looks only at the record.
    if (!ok) {
        waiter->lastErr = cnn->lastErrorNumber();
        waiter->lastErrDescrip = cnn->lastErrorText();
    }
    ok = ok && waiter->Delete();
    // A waiter without an address has none to delete.
    if (ok && addressKey > 0) {
        failed = &address;
        // An address that cannot be loaded counts as a failure and brings the waiter back as well.
        ok = address.LoadFromADOConnection(addressKey, QString(), cnn, 1) && address.Delete();
    }
    ok = ok && tx.commit();
    if (!ok) {
        // Rolled back before the message, so that no transaction waits for the person to answer.
        tx.rollback();
        showDeletionError(failed, QStringLiteral("DelAgente"));
    }
    return ok;
}

bool cTolvenaCat::DelAgente_BySysPK(qint64 Sys_PK, bool Ask)
{
    entities::Agente waiter;
    if (!waiter.LoadFromADOConnection(Sys_PK, QString(), connection(), 1))
        return false;
    return DelAgente(&waiter, Ask);
}

bool cTolvenaCat::DelDomicilio(QObject* obj, bool Ask)
{
    auto* address = qobject_cast<entities::Domicilio*>(obj);
    if (!address)
        return false;
    if (Ask && !confirmDeletion(address))
        return false;
    // A connection the record already has is kept; the catalogue's is only the fallback.
    if (!address->ADOCnn())
        address->setADOCnn(connection());
    const bool result = address->Delete();
    if (!result)
        showDeletionError(address, QStringLiteral("DelDomicilio"));
    return result;
}

bool cTolvenaCat::deleteAddress(qint64 key, bool ask)
{
    entities::Domicilio address;
    if (!address.LoadFromADOConnection(key, QString(), connection(), 1))
        return false;
    return DelDomicilio(&address, ask);
}

bool cTolvenaCat::DelDomicilio_BySysPK(qint64 Sys_PK, bool Ask)
{
    // An address is guarded by the same right as the deletion of a waiter, whose address it is in
    // DelAgente.
    if (!checkRight(QStringLiteral("QJ1-10-10-004")))
        return false;
    return deleteAddress(Sys_PK, Ask);
}

// ------------------------------------------------- the catalogue's editors

QVariant cTolvenaCat::dlgLineaMateriaPrima(qint64 PK)
{
    // The second argument is the line's class: 1 here, 2 for recipes, and none for articles. When
    // the call yields nothing, the result is an empty variant.
    return callByName(m_catalogkit.data(), QStringLiteral("dlgLinea_BySysPK"), {PK, 1}).value_or(QVariant());
}

QVariant cTolvenaCat::dlgLineReceta(qint64 PK)
{
    return callByName(m_catalogkit.data(), QStringLiteral("dlgLinea_BySysPK"), {PK, 2}).value_or(QVariant());
}

QVariant cTolvenaCat::dlgLineArticulo(qint64 PK)
{
    return callByName(m_catalogkit.data(), QStringLiteral("dlgLinea_BySysPK"), {PK}).value_or(QVariant());
}

bool cTolvenaCat::DelLinea_BySysPK(qint64 PK)
{
    return callByName(m_catalogkit.data(), QStringLiteral("DelLinea_BySysPK"), {PK}).value_or(false).toBool();
}

bool cTolvenaCat::dlgGrupoProductos()
{
    QObject* obj = nullptr;
    const bool saved = dlgGrupoProductos(obj);
    // An object with a parent is destroyed by that parent; only one without is ours to delete.
    if (obj && !obj->parent())
        delete obj;
    return saved;
}

bool cTolvenaCat::dlgGrupoProductos(QObject*& obj)
{
    // The list is a named variable because the called method can put a new object into its
    // argument; obj is read back from the same slot after the call.
    QVariantList args{QVariant::fromValue(obj)};
    const std::optional<QVariant> result = callByName(m_catalogkit.data(), QStringLiteral("dlgGrupoProductos"), args);
    obj = qvariant_cast<QObject*>(args.value(0));
    return result.value_or(false).toBool();
}

QVariant cTolvenaCat::dlgGrupoProductos_BySysPK(qint64 Sys_PK)
{
    return callByName(m_catalogkit.data(), QStringLiteral("dlgGrupoProductos_BySysPK"), {Sys_PK})
        .value_or(QVariant());
}

bool cTolvenaCat::DelGrupoProductos_BySysPK(qint64 Sys_PK, bool Ask)
{
    return callByName(m_catalogkit.data(), QStringLiteral("DelGrupoProductos_BySysPK"), {Sys_PK, Ask})
        .value_or(false)
        .toBool();
}

// ----------------------------------------------------------------- browsers

qint64 cTolvenaCat::BrwLineas(int IClase)
{
    // The catalogue's Browser service creates, fills and shows the dialog, all by member name; the
    // result is what ShowBrowserLng returns, or 0 when no dialog could be made.
    QObject* service = m_catalogkit ? m_catalogkit->property("Browser").value<QObject*>() : nullptr;
    const std::optional<QVariant> made =
        callByName(service, QStringLiteral("CreateDlgBrowser"), {true, true, true, true, false});
    std::unique_ptr<QObject> browser(made ? qvariant_cast<QObject*>(*made) : nullptr);
    if (!browser)
        return 0;
    QString sql, member, caption;
    // Classes 3 and 4 share one list. Any other class leaves sql empty, and the browser is then
    // shown without rows, editor methods or caption.
    switch (IClase) {
    case 1:
        sql = QStringLiteral("SELECT Sys_PK,Codigo,Descripcion FROM Linea WHERE Clase=1");
        member = QStringLiteral("dlgLineaMateriaPrima");
        caption = QStringLiteral("Líneas de Materias Primas");
        break;
    case 2:
        sql = QStringLiteral("SELECT Sys_PK,Codigo,Descripcion FROM Linea WHERE Clase=2");
        member = QStringLiteral("dlgLineReceta");
        caption = QStringLiteral("Líneas de Recetas");
        break;
    case 3:
    case 4:
        sql = QStringLiteral("SELECT Sys_PK,Codigo,Descripcion FROM Linea WHERE Clase=3 OR Clase=4");
        member = QStringLiteral("dlgLineArticulo");
        caption = QStringLiteral("Líneas de artículos y servicios");
        break;
    default:
        break;
    }
    // The browser gets only a bare pointer to the rows, so they are held at this level to last
    // until ShowBrowserLng has returned.
    std::unique_ptr<db::RecordsetObject> rows;
    if (!sql.isEmpty()) {
        rows = NewRecordset(sql);
        callByName(service, QStringLiteral("SetBrowser"),
                   {QVariant::fromValue(browser.get()), QVariant::fromValue(rows.get()), QStringLiteral("Sys_Pk"),
                    QStringLiteral("Sys_Pk")});
        callByName(service, QStringLiteral("SetMethods"),
                   {QVariant::fromValue(browser.get()), QVariant::fromValue<QObject*>(this), member, member,
                    QStringLiteral("DelLinea_BySysPk")});
        browser->setProperty("Caption", caption);
    }
    callByName(browser.get(), QStringLiteral("SetCaptionByFieldName"), {QStringLiteral("Codigo"), QStringLiteral("Código")});
    callByName(browser.get(), QStringLiteral("SetCaptionByFieldName"),
               {QStringLiteral("Descripcion"), QStringLiteral("Descripción")});
    callByName(browser.get(), QStringLiteral("SetColumnWidth"), {QStringLiteral("Codigo"), QStringLiteral("80")});
    callByName(browser.get(), QStringLiteral("SetColumnWidth"), {QStringLiteral("Descripcion"), QStringLiteral("380")});
    return callByName(service, QStringLiteral("ShowBrowserLng"), {QVariant::fromValue(browser.get())})
        .value_or(0)
        .toLongLong();
}

qint64 cTolvenaCat::BrwAgentes()
{
    if (!checkRight(QStringLiteral("QJ1-10-10-001")))
        return 0;
    QObject* service = m_catalogkit ? m_catalogkit->property("Browser").value<QObject*>() : nullptr;
    const std::optional<QVariant> made =
        callByName(service, QStringLiteral("CreateDlgBrowser"), {true, true, true, false, false});
    std::unique_ptr<QObject> browser(made ? qvariant_cast<QObject*>(*made) : nullptr);
    if (!browser)
        return 0;
    std::unique_ptr<db::RecordsetObject> rows;
    // The recordset V_Agentes returns is owned here from now on; it stays null when the data root
    // is not a Datakernel.
    if (auto* root = qobject_cast<entities::Datakernel*>(m_dataobjects.data()))
        rows.reset(root->V_Agentes());
    callByName(service, QStringLiteral("SetBrowser"),
               {QVariant::fromValue(browser.get()), QVariant::fromValue(rows.get()), QStringLiteral("Sys_Pk"),
                QStringLiteral("Sys_Pk")});
    // The same editor method fills two places: with key 0 it adds a waiter and with any other key
    // it edits that one.
    callByName(service, QStringLiteral("SetMethods"),
               {QVariant::fromValue(browser.get()), QVariant::fromValue<QObject*>(this),
                QStringLiteral("dlgAgente_BySysPk"), QStringLiteral("dlgAgente_BySysPk"),
                QStringLiteral("DelAgente_BySysPk")});
    browser->setProperty("Caption", QStringLiteral("Meseros"));
    const QList<QPair<QString, QString>> captions{{QStringLiteral("Codigo"), QStringLiteral("Código")},
                                                  {QStringLiteral("CodNomina"), QStringLiteral("Código de Nómina")},
                                                  {QStringLiteral("Telefono"), QStringLiteral("Teléfono")}};
    for (const auto& [field, caption] : captions)
        callByName(browser.get(), QStringLiteral("SetCaptionByFieldName"), {field, caption});
    const QList<QPair<QString, QString>> widths{{QStringLiteral("Codigo"), QStringLiteral("80")},
                                                {QStringLiteral("CodNomina"), QStringLiteral("100")},
                                                {QStringLiteral("Telefono"), QStringLiteral("100")}};
    for (const auto& [field, width] : widths)
        callByName(browser.get(), QStringLiteral("SetColumnWidth"), {field, width});
    return callByName(service, QStringLiteral("ShowBrowserLng"), {QVariant::fromValue(browser.get())})
        .value_or(0)
        .toLongLong();
}

// Gives the member names together with the object that has them. Classes 1 and 2 are edited by
// this object, 3 to 5 by the catalogue; any other class gets empty names and no object. Names and
// object must change together, or the calls by name find nothing.
cTolvenaCat::ProductMembers cTolvenaCat::productMembers(int productClass)
{
    switch (productClass) {
    case 1:
        return {QStringLiteral("dlgMateriaPrima"), QStringLiteral("dlgMateriaPrima_BySysPK"),
                QStringLiteral("DelMateriaPrima_BySysPK"), QStringLiteral("dlgLineaMateriaPrima"),
                QStringLiteral("dlgLineaMateriaPrima"), this};
    case 2:
        return {QStringLiteral("dlgReceta"), QStringLiteral("dlgReceta_BySysPK"), QStringLiteral("DelReceta_BySysPK"),
                QStringLiteral("dlgLineReceta"), QStringLiteral("dlgLineReceta"), this};
    case 3:
    case 4:
    case 5:
        return {QStringLiteral("dlgProducto"), QStringLiteral("dlgProducto_BySysPK"),
                QStringLiteral("DelProducto_BySysPK"), QStringLiteral("dlgLinea"), QStringLiteral("dlgLinea_BySysPK"),
                m_catalogkit.data()};
    default:
        return {};
    }
}

// Describes the tree of lines and their products: table, key and shown field of each, with ILinea
// of a product holding the Sys_PK of its line. Without the right the structure comes back as
// constructed, with no fields filled in.
catalogkit::StructTypeProductos cTolvenaCat::StructTypeProductos(int IClase)
{
    catalogkit::StructTypeProductos s;
    if (!checkRight(QStringLiteral("QJ1-80-07-001")))
        return s;
    s.GrupoTabla = QStringLiteral("Linea");
    s.GrupoClave = QStringLiteral("Sys_PK");
    s.GrupoMostrar = QStringLiteral("Descripcion");
    s.GrupoTitulo = QStringLiteral("Línea:");
    s.ItemTabla = QStringLiteral("Producto");
    s.ItemClave = QStringLiteral("Sys_PK");
    s.ItemClavePadre = QStringLiteral("ILinea");
    s.ItemMostrar = QStringLiteral("Descripcion");
    s.ItemCodigo = QStringLiteral("Codigo");
    const ProductMembers m = productMembers(IClase);
    s.ItemEditor = m.editor;
    s.ItemEditorPorClave = m.byKey;
    s.ItemEliminarPorClave = m.remove;
    s.GrupoEditor = m.lineEditor;
    s.GrupoEditorPorClave = m.lineByKey;
    // The same name serves all classes, since both possible objects answer to it: DelLinea_BySysPK
    // here merely forwards to the catalogue's.
    s.GrupoEliminarPorClave = QStringLiteral("DelLinea_BySysPK");
    s.Objeto = m.object;
    return s;
}

// Unlike StructTypeProductos, the group here is a product group. Products and groups meet in a
// link table whose rows hold a product key in IProductos and a group key in IGrupos, so one
// product can stand in several groups.
catalogkit::StructProdXGrupo cTolvenaCat::StructProdXGrupo(int IClase)
{
    catalogkit::StructProdXGrupo s;
    if (!checkRight(QStringLiteral("QJ1-80-07-004")))
        return s;
    s.LineaTabla = QStringLiteral("Linea");
    s.LineaClave = QStringLiteral("Sys_PK");
    s.LineaMostrar = QStringLiteral("Descripcion");
    s.LineaTitulo = QStringLiteral("Linea");
    s.GrupoTabla = QStringLiteral("GrupoProductos");
    s.GrupoClave = QStringLiteral("Sys_PK");
    s.GrupoMostrar = QStringLiteral("Nombre");
    s.GrupoTitulo = QStringLiteral("Grupo Producto");
    s.ItemTabla = QStringLiteral("Producto");
    s.ItemClave = QStringLiteral("Sys_PK");
    s.ItemClavePadre = QStringLiteral("ILinea");
    s.ItemMostrar = QStringLiteral("Descripcion");
    s.ItemCodigo = QStringLiteral("Codigo");
    s.LigaTabla = QStringLiteral("GrupoProductos_Producto_");
    s.LigaClaveItem = QStringLiteral("IProductos");
    s.LigaClaveGrupo = QStringLiteral("IGrupos");
    const ProductMembers m = productMembers(IClase);
    s.ItemEditor = m.editor;
    s.ItemEditorPorClave = m.byKey;
    s.ItemEliminarPorClave = m.remove;
    // Fixed names, because this object has the three group methods too and forwards them to the
    // catalogue; only the product members depend on the class.
    s.GrupoEditor = QStringLiteral("dlgGrupoProductos");
    s.GrupoEditorPorClave = QStringLiteral("dlgGrupoProductos_BySysPK");
    s.GrupoEliminarPorClave = QStringLiteral("DelGrupoProductos_BySysPK");
    s.Objeto = m.object;
    return s;
}

// ------------------------------------------------------------------ dialogs

QVariant cTolvenaCat::dlgCProduccionCConsumo()
{
    std::unique_ptr<QDialog> form(createForm(QStringLiteral("Menuworks.dlgCProduccionCConsumo")));
    if (!form)
        return {};
    // Set before the dialog runs, so the form can reach this object while it is open. The method
    // returns an empty variant whatever happens in the dialog.
    form->setProperty("cTol", QVariant::fromValue<QObject*>(this));
    ui::runDialog(*form);
    return {};
}

void cTolvenaCat::ConfiguracionEnvioComandas()
{
    if (!checkRight(QStringLiteral("QJ1-80-11-002")))
        return;
    std::unique_ptr<QDialog> form(createForm(QStringLiteral("Menuworks.dlgEnvioComandas")));
    if (!form)
        return;
    ui::runDialog(*form);
}

bool cTolvenaCat::MovimientoInventario(int kind, qint64 product, QWidget* parent)
{
    // The number is compared with the two accepted kinds before the cast below, so no other value
    // becomes a stock::Kind.
    if (kind != int(stock::Kind::Receipt) && kind != int(stock::Kind::Count))
        return false;
    // Stock movements are covered by the right to edit raw materials. A refusal is told to the
    // person here, whereas the editors refuse without a message.
    if (!checkRight(QStringLiteral("QJ1-10-241-003"))) {
        ui::msgBox(parent, QStringLiteral("No tiene permiso para registrar movimientos de almacén."), ui::Icon::Warning,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return false;
    }
    db::Connection* cnn = connection();
    if (!cnn)
        return false;
    dlgMovInventario document(stock::Kind(kind), cnn, parent);
    // With 0 or a negative key the document opens with no product set.
    if (product > 0)
        document.SetProduct(product);
    // Here the dialog's own result decides, not a btnOK property as in openEditor.
    return ui::runDialog(document) == QDialog::Accepted;
}

} // namespace menuworks
