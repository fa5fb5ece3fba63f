#pragma once

#include "backoffice/menuworks/EditorForm.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/ui/MessageService.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QLineEdit;

namespace core { class ObjectFactory; }

namespace menuworks_test {

// A small editor that follows the protocol: one text box per field
// ("txt" + field name), a blank first field refused, and for products the
// class it stores them with.
class TestEditor : public menuworks::EditorForm
{
    Q_OBJECT
    Q_PROPERTY(QObject* TolvenaCat MEMBER TolvenaCat)
    Q_PROPERTY(QObject* Logger MEMBER Logger)
    Q_PROPERTY(int ModoIngresoMesero MEMBER ModoIngresoMesero)
    Q_PROPERTY(QString FingerPMethod MEMBER FingerPMethod)
public:
    TestEditor(QStringList fields, int productClass, QWidget* parent = nullptr);

    QObject* TolvenaCat = nullptr;
    QObject* Logger = nullptr;
    int ModoIngresoMesero = -1;
    QString FingerPMethod;
    int loads = 0;

    QStringList ownFields() const override { return m_fields; }

protected:
    void formLoaded() override { ++loads; }
    void initControls() override;
    void showData() override;
    bool getData() override;
    bool validateData() override;

private:
    QStringList m_fields;
    int m_class;
    QHash<QString, QLineEdit*> m_boxes;
};

// Registers the test editors under the names the entry class makes them by:
// recipes (class 2), raw materials (class 1) and waiters.
void registerTestEditors(core::ObjectFactory& factory);

// A stand-in for the catalogue object as far as the entry class reaches it:
// its data-access object, user manager and image manager, and the line and
// product-group editors, which record how they were called.
class TestCatalogue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Dataobjects MEMBER Dataobjects)
    Q_PROPERTY(QObject* UM MEMBER UM)
    Q_PROPERTY(QObject* PicManager MEMBER PicManager)
public:
    QObject* Dataobjects = nullptr;
    QObject* UM = nullptr;
    QObject* PicManager = nullptr;
    QStringList calls;
    QObject* groupMade = nullptr;

    Q_INVOKABLE QVariant dlgLinea_BySysPK(qint64 PK, int Clase);
    Q_INVOKABLE QVariant dlgLinea_BySysPK(qint64 PK);
    Q_INVOKABLE bool DelLinea_BySysPK(qint64 PK);
    Q_INVOKABLE bool dlgGrupoProductos(QObject*& obj);
    Q_INVOKABLE QVariant dlgGrupoProductos_BySysPK(qint64 Sys_PK);
    Q_INVOKABLE bool DelGrupoProductos_BySysPK(qint64 Sys_PK, bool Ask);
};

// Before "Cancelar" is tapped on an editor that holds changes: the question
// that comes before they are dropped is answered Yes, as a person who
// cancels means it.
inline void expectDropAnswered(QDialog& d)
{
    auto* editor = qobject_cast<menuworks::EditorForm*>(&d);
    auto* scripted = dynamic_cast<ScriptedMessages*>(&ui::messages());
    if (editor && scripted && editor->hasChanges())
        scripted->expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea cerrar sin guardar los cambios?"));
}

} // namespace menuworks_test
