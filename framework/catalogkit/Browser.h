#pragma once

#include "framework/db/RecordsetObject.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

namespace widgets {
class DataGrid;
class TouchButton;
}

namespace catalogkit {

// The record browser: a grid over a recordset with "Agregar", "Editar" and
// "Eliminar", which call members of another object by name (add with key
// 0, edit and delete with the current row's key) and then read the rows
// again; "Cerrar" ends it. Columns can be captioned and sized by field name.
class DlgBrowser : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    DlgBrowser(bool canAdd, bool canEdit, bool canDelete, bool canSearch, bool choosing, QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    Q_INVOKABLE void SetCaptionByFieldName(const QString& field, const QString& caption);
    Q_INVOKABLE void SetColumnWidth(const QString& field, const QString& width);

    // The rows (the browser does not own the recordset) and the key field.
    void setRows(db::RecordsetObject* rs, const QString& keyField);
    void setMethods(QObject* target, const QString& add, const QString& edit, const QString& remove);

    widgets::DataGrid* grid() const { return m_grid; }
    // The key of the current row; 0 with none.
    qint64 currentKey() const;
    void refresh(qint64 select = 0);

protected:
    // Shown whole above a docked keyboard.
    void showEvent(QShowEvent* event) override;

private:
    void call(const QString& member, qint64 key);

    widgets::DataGrid* m_grid;
    widgets::TouchButton* m_add;
    widgets::TouchButton* m_edit;
    widgets::TouchButton* m_delete;
    QPointer<db::RecordsetObject> m_rows;
    QString m_keyField = QStringLiteral("Sys_PK");
    QPointer<QObject> m_target;
    QString m_addMember;
    QString m_editMember;
    QString m_deleteMember;
    QHash<QString, QString> m_captions;
};

// The browser service of the catalogue object ("Browser"): makes record
// browsers, gives them rows and callbacks, and shows them.
class BrowserService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* OwnerForm READ OwnerForm WRITE setOwnerForm)
public:
    using QObject::QObject;

    // The host's main window (an OwnerForm), handed in by the host.
    QObject* OwnerForm() const { return m_owner.data(); }
    void setOwnerForm(QObject* owner) { m_owner = owner; }

    // A new browser; the caller owns it.
    Q_INVOKABLE QObject* CreateDlgBrowser(bool canAdd, bool canEdit, bool canDelete, bool canSearch, bool choosing);
    Q_INVOKABLE void SetBrowser(QObject* browser, db::RecordsetObject* rs, const QString& keyField,
                                const QString& showField);
    Q_INVOKABLE void SetMethods(QObject* browser, QObject* target, const QString& addMember,
                                const QString& editMember, const QString& deleteMember);
    // Shows the browser modally; the key of its current row when it closed
    // (0 with none).
    Q_INVOKABLE qint64 ShowBrowserLng(QObject* browser);

private:
    QPointer<QObject> m_owner;
};

} // namespace catalogkit
