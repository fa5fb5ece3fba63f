#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace widgets { class TouchButton; }

namespace menuworks {

class dlgMatPrima;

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
    explicit ProductNavigation(dlgMatPrima& editor);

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

    dlgMatPrima& m_editor;
    QWidget* m_bar;
    QLabel* m_title;
    QList<widgets::TouchButton*> m_buttons;
    QPointer<QObject> m_browser;
    bool m_active = false;
};

} // namespace menuworks
