#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace db { class Connection; }
namespace entities { class Producto; }
namespace widgets { class TouchButton; }

namespace menuworks {

// What the navigation bar asks of the product editor it moves through the
// browser's rows. The editor implements it; the bar knows nothing else of
// the editor.
class NavigatedEditor
{
public:
    virtual ~NavigatedEditor() = default;

    // The editor's window: the bar's parent and the owner of its questions.
    virtual QWidget& editorWindow() = 0;
    // The catalogue object (its Browser, UM, BuscarProducto, ...).
    virtual QObject* catalogue() const = 0;
    // Recipes (class 2), else raw materials.
    virtual bool editsRecipes() const = 0;
    // Whether the data controls are editable (a record added or modified).
    virtual bool FormEnabled() const = 0;
    virtual entities::Producto* product() const = 0;
    virtual db::Connection* connection() const = 0;
    virtual bool addingRecord() const = 0;
    // The code box, which takes the focus on adding and modifying.
    virtual QLineEdit* codeField() const = 0;

    // The editor's own save; false when nothing was stored, with the
    // product's error or, when it holds none, runtimeFailure telling why.
    virtual bool Save() = 0;
    virtual QString runtimeFailure() const = 0;
    virtual void OkButton() = 0;
    virtual void CancelButton() = 0;
    // From now on the record shown is edited, not added.
    virtual void editRecord() = 0;
    // The record loaded into the product is shown as stored: edited, its
    // recipe parts set up, its before-image taken, locked and unchanged.
    virtual void showStoredRecord() = 0;
    // A record just stored: its before-image taken again and shown again.
    virtual void showStoredAgain() = 0;
    // Locked as stored, counted as saved, and unchanged.
    virtual void keepAsStored() = 0;
    // A new empty record, with its defaults, shown on the first page.
    virtual void startRecord() = 0;
    // Leaves the fixed recipe's panel, whose grid would hold the old rows.
    virtual void leaveRecipePanel() = 0;
    // What the controls show now counts as unchanged.
    virtual void countAsUnchanged() = 0;
};

// The navigation bar of a product editor opened from the host's product
// browser: with it the person moves through the browser's rows, searches a
// product, adds, modifies and saves one record after the other without
// closing the editor.
//
// The bar ("picTop") holds the buttons toolBtn0 to toolBtn7 and the
// position box lblTitle; toolBtn8 (save and close) goes beside the editor's
// close button:
//   0 first, 1 previous ("Re. Página"), 2 next ("Av. Página"), 3 last,
//   4 "Agregar (F2)", 5 "Modificar (F3)", 6 "&Buscar (F11)",
//   7 "&Guardar (F6)", 8 "Guardar y cerrar (F8)".
// A record shown read-only has 5 on and 7, 8 off; a record being added or
// modified the reverse, so 5 off also means that the record may hold
// unsaved changes.
//
// Adding and modifying take the user's rights to add and to edit products
// of the editor's class, as opening the editor does.
//
// The browser window and the catalogue object are reached by member name
// only (the host's query browser "cQueryBrw": myname, GoToKey,
// GetFieldValue, MoveFirst/Prev/Next/Last, RefreshRst, dxGrid.Dataset;
// the catalogue's Browser, ProductosQBNames, IsInQBNames, BuscarProducto),
// so any host that offers them works. A browser that stops answering makes
// the bar do nothing.
class ProductNavigation : public QObject
{
    Q_OBJECT
public:
    explicit ProductNavigation(NavigatedEditor& editor);

    QWidget* bar() const { return m_bar; }
    widgets::TouchButton* button(int index) const { return m_buttons.value(index); }
    QLabel* title() const { return m_title; }

    // Captures the host's active window and tells whether it is a product
    // browser; once, when the editor loads.
    bool detect();
    bool active() const { return m_active; }

    // What a click of a bar button does.
    void click(int index);
    // The function keys, on release: true when one acted. Only while the
    // bar is shown; Page Up and Down only on a record shown read-only.
    bool keyReleased(int key);

    // The position box: "Agregando..." while adding, else "row / rows".
    void showRecordPosition();
    // Reads the product of the key into the editor and shows it read-only;
    // a key below 1 does nothing. A product that cannot be read closes the
    // editor after saying so.
    void loadRecordByKey(qint64 key);
    void loadCurrentBrowserRecord();
    // Stores the record shown; false (the form as it was, the reason told)
    // when it was not stored.
    bool saveFromToolbar();
    void addFromToolbar();
    void searchRecord();
    void modify();

protected:
    // The keys reach the bar wherever the focus is in the editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the browser by that member and shows the row it makes current.
    void move(const char* member);
    // Asks whether to save a record that may hold changes; false when the
    // person wanted it saved and it could not be: the editor stays on it.
    bool leaveRecord(const QString& question);
    qint64 browserKey() const;
    // Whether the user holds the right; when not, he is told so.
    bool allowed(const QString& right) const;
    void showReadOnly();
    void showEditing();
    void setStatus(const QString& text);

    NavigatedEditor& m_editor;
    QWidget* m_bar;
    QLabel* m_title;
    QList<widgets::TouchButton*> m_buttons;
    QPointer<QObject> m_browser;
    bool m_active = false;
};

} // namespace menuworks
