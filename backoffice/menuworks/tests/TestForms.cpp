/*
 * Gives tests simple editors and a catalogue whose answers are known in advance. The registered
 * factories build a TestEditor with one line edit per field name, and the editor copies text
 * between those boxes and ThisObj() by that same name. The catalogue methods show no dialog: they
 * append their name and arguments to `calls`, then return a fixed or computed result.
 */
#include "backoffice/menuworks/tests/TestForms.h"

#include "framework/datacore/DataObject.h"
#include "framework/core/ObjectFactory.h"
#include "framework/entities/Entities.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace menuworks_test {

TestEditor::TestEditor(QStringList fields, int productClass, QWidget* parent)
    : EditorForm(parent), m_fields(std::move(fields)), m_class(productClass)
{
    setObjectName(QStringLiteral("dlgPrueba"));
    auto* column = new QVBoxLayout(body());
    for (const QString& f : m_fields) {
        auto* box = new QLineEdit(body());
        // Tests can find a box by this name, for example txtCodigo for the field Codigo.
        box->setObjectName(QStringLiteral("txt") + f);
        column->addWidget(box);
        m_boxes.insert(f, box);
    }
}

void TestEditor::initControls()
{
    for (QLineEdit* box : m_boxes)
        box->clear();
}

void TestEditor::showData()
{
    if (!ThisObj())
        return;
    for (const QString& f : m_fields)
        m_boxes.value(f)->setText(ThisObj()->FieldbyName(f).toString());
}

bool TestEditor::validateData()
{
    // Only the first field is required, and spaces alone count as empty; the field list must
    // therefore hold at least one name.
    if (m_boxes.value(m_fields.value(0))->text().trimmed().isEmpty()) {
        runtimeError = QStringLiteral("Indique el código.");
        return false;
    }
    return true;
}

bool TestEditor::getData()
{
    for (const QString& f : m_fields)
        ThisObj()->setFieldbyName(f, m_boxes.value(f)->text());
    // Class 0 leaves IClase untouched, as the dlgAgente editor needs.
    if (m_class > 0)
        ThisObj()->setFieldbyName(QStringLiteral("IClase"), m_class);
    return true;
}

void registerTestEditors(core::ObjectFactory& factory)
{
    const QStringList product{QStringLiteral("Codigo"), QStringLiteral("Descripcion")};
    // The list is captured by value because the factory runs after this function's local is gone.
    factory.registerFactory(QStringLiteral("Menuworks.dlgReceta"), [product] { return new TestEditor(product, 2); });
    factory.registerFactory(QStringLiteral("Menuworks.dlgMatPrima"), [product] { return new TestEditor(product, 1); });
    factory.registerFactory(QStringLiteral("Menuworks.dlgAgente"), [] {
        return new TestEditor({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
    });
}

QVariant TestCatalogue::dlgLinea_BySysPK(qint64 PK, int Clase)
{
    calls << QStringLiteral("dlgLinea_BySysPK(%1,%2)").arg(PK).arg(Clase);
    // Key 0 yields 77, as if a new line had been saved; key 5 yields 5.
    return QVariant::fromValue<qint64>(PK == 0 ? 77 : PK);
}

QVariant TestCatalogue::dlgLinea_BySysPK(qint64 PK)
{
    calls << QStringLiteral("dlgLinea_BySysPK(%1)").arg(PK);
    return true;
}

bool TestCatalogue::DelLinea_BySysPK(qint64 PK)
{
    calls << QStringLiteral("DelLinea_BySysPK(%1)").arg(PK);
    // Key 4 alone succeeds, so both outcomes can be tested.
    return PK == 4;
}

bool TestCatalogue::dlgGrupoProductos(QObject*& obj)
{
    calls << QStringLiteral("dlgGrupoProductos(%1)").arg(obj ? QStringLiteral("obj") : QStringLiteral("null"));
    // The caller gets the new group through the reference; an object passed in stays as it is.
    if (!obj) {
        groupMade = new entities::GrupoProductos(this);
        obj = groupMade;
    }
    return true;
}

QVariant TestCatalogue::dlgGrupoProductos_BySysPK(qint64 Sys_PK)
{
    calls << QStringLiteral("dlgGrupoProductos_BySysPK(%1)").arg(Sys_PK);
    // Key 5 gives 105, which can't be mistaken for the key passed in.
    return QVariant::fromValue<qint64>(Sys_PK + 100);
}

bool TestCatalogue::DelGrupoProductos_BySysPK(qint64 Sys_PK, bool Ask)
{
    calls << QStringLiteral("DelGrupoProductos_BySysPK(%1,%2)").arg(Sys_PK).arg(Ask ? 1 : 0);
    return true;
}

} // namespace menuworks_test
