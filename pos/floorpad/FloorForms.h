#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace floorpad {

// The forms of the waiter terminal that the session routines show, each as
// the program's one shared instance: using an instance that is not loaded
// loads it. The part of the program that builds a form provides its
// factory here; until one does, the routines that show it do nothing.
//
// The routines reach each form's members by name (the operations-by-name
// protocol of the suite), so a form plugs in by being provided:
enum class FloorForm {
    // The waiter list "frmLstMesero": Comando(QString) identifies a waiter
    // with typed text, NoBusy() lets it unload without its exit question,
    // its label "lblMensaje" shows the terminal title.
    WaiterList,
    // The consumption-centre form "frmCConsumo", shown not modally.
    CentreForm,
    // The table-service screen "frmTableService": Init(), ZonasCount() ->
    // int, MostrarLista(), CloseForm().
    TableService,
    // The order dialog "dlgComanda": UnlockVenta(), CloseForm().
    OrderDialog,
    // The options panel "frmOpt" (a dialog): Configurar().
    Options,
    // The shift-change dialog "dlgCambiarTurno", shown not modally.
    ShiftChange,
    // The terminal's configuration dialog "dlgConfig" (a dialog), with the
    // property SerieObligatoria.
    Configuration,
};

class FloorForms
{
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    explicit FloorForms(QWidget* parent = nullptr) : m_parent(parent) {}
    ~FloorForms();
    FloorForms(const FloorForms&) = delete;
    FloorForms& operator=(const FloorForms&) = delete;

    // The window the forms belong to (the main window).
    void setParent(QWidget* parent) { m_parent = parent; }
    void provide(FloorForm form, Factory factory);
    bool provided(FloorForm form) const { return m_factories.contains(form); }

    // The shared instance, loaded when it is not (nullptr when no part of
    // the program provides the form).
    QWidget* instance(FloorForm form);
    // The shared instance when it is loaded, else nullptr.
    QWidget* loaded(FloorForm form) const;
    bool visible(FloorForm form) const;
    // A new instance of its own, for the caller to release.
    std::unique_ptr<QWidget> create(FloorForm form) const;
    // Shows the shared instance not modally (loading it); false when the
    // form is not provided.
    bool show(FloorForm form);
    // Unloads the shared instance (hidden now, released once control is
    // back in the event loop).
    void unload(FloorForm form);
    void unloadAll();
    // Runs a member of the loaded instance by name; false when the form is
    // not loaded or has no such member.
    bool call(FloorForm form, const char* member);
    bool call(FloorForm form, const char* member, const QString& argument);
    // A member that answers a whole number (`fallback` when it cannot run).
    int answer(FloorForm form, const char* member, int fallback);

private:
    QPointer<QWidget> m_parent;
    QHash<FloorForm, Factory> m_factories;
    QHash<FloorForm, QPointer<QWidget>> m_instances;
};

} // namespace floorpad
