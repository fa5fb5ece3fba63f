/*
 * Shows the additional options on two tabs driven by two tables, one of switches and one of
 * permissions. The constructor makes a check box for each table row and keeps it at the same index
 * in its array, then CargarOpciones fills the boxes from the store. Aceptar checks the time-out,
 * and only then lets GuardarOpciones write the values back and closes the dialog. Loading and
 * saving go through the same row, so the section and key of a setting stand in one place.
 */
#include "pos/floorpad/options/dlgOpcionesAdicionales.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/ShellData.h"

#include "framework/core/Vb.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace floorpad {

namespace {

const QString kApplication = QString::fromLatin1(settings::kSuiteApplication);

// One check box of the "Opciones" tab and the place of its setting. The default is text because it
// stands in for a stored text and goes through the same conversion to a number.
struct Switch
{
    const char* control;
    const char* caption;
    const char* section;
    const char* key;
    const char* defaultValue;
    // Checked when the setting reads 0 (stored "0" checked, "1" unchecked).
    bool inverted;
};

// Rows appear on screen in this order. A row beyond kSwitches does not compile, but raising
// kSwitches without adding a row leaves a last entry of null pointers.
const Switch kSwitchList[dlgOpcionesAdicionales::kSwitches] = {
    {"Check1", "Solicitar cantidad al comandar (solo si la receta tiene marcado el campo solicitar cantidad).",
     "POSVAR", "cCantidadAuto", "0", false},
    {"Check2", "No mostrar precio en recetas o artículos al comandar.", "POSVAR", "cNoMostrarPrecio", "0", false},
    {"Check3", "Mostrar detalles de orden al seleccionar mesa.", "POSVAR", "cDetalleOrden", "0", false},
    // The order entry's own default: the suite has one per key.
    {"Check4", "Mostrar detalles de orden al comandar (adicionales e indicaciones)", "POSVAR", "cDetalleComanda",
     settings::node::cDetalleComanda.defaultValue, false},
    {"Check5", "Mostrar teclado en pantalla", "POSVAR", "cMostrarTeclado", "1", false},
    {"Check6", "Identificacion de mesero solo por cadena libre en teclado numérico.", "POSVAR", "cSoloCadenaLibre",
     "0", false},
    // Waiters may order on other waiters' tables unless told otherwise.
    {"Check7", "No comandar a mesas de otros meseros", "NodeVars", "_TM_ComandarMesasOtros",
     settings::node::TM_ComandarMesasOtros.defaultValue, true},
    {"Check8",
     "Activar modificadores de texto libre. Maque esta casilla si no desea usar las barras de opciones. Los "
     "indicadores se configuran en cada una de las líneas de recetas.",
     "POSVAR", "cIndicaciones", "0", false},
    {"chkQwerty", "Utilizar modo QWERTY del teclado.", "NodeVars", "QwertyMode", "0", false},
};

// Needs no section or default of its own: the permissions share kPermissionSection and the default
// "1".
struct Permission
{
    const char* control;
    const char* caption;
    const char* key;
};

// The first row stands under "Cortesía." and the rest under "Cambiar orden". The constructor
// inserts the second heading at index 1, so a row added at the top would shift that split.
const Permission kPermissionList[dlgOpcionesAdicionales::kPermissions] = {
    {"ChkCortesia", "Permitir indicar porcentajes de descuento como cortesía.", "tmCortesiaCortesia"},
    {"chkmas", "Incrementar cantidad", "tmCambiarMas"},
    {"Chkmenos", "Disminuir cantidad", "tmCambiarMenos"},
    {"ChkQuitar", "Quitar orden", "tmCambiarQuitar"},
    {"ChkCambiar", "Cambiar cantidad", "tmCambiarCambiar"},
    {"ChkMover", "Mover orden a otra mesa", "tmCambiarMover"},
    {"Chkcancelartodo", "Cancelar todo", "tmCambiarTodo"},
};

const char* const kPermissionSection = "POSVAR";

// The stored text as a whole number (a text that is no number reads 0).
qint64 storedNumber(const settings::NodeVars& store, const char* section, const char* key, const char* defaultValue)
{
    return vb::CLng(vb::Val(store.Get(kApplication, QString::fromLatin1(section), QString::fromLatin1(key),
                                      QString::fromLatin1(defaultValue))));
}

QLabel* heading(QWidget* page, const char* name, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

dlgOpcionesAdicionales::dlgOpcionesAdicionales(settings::NodeVars& store, QWidget* parent)
    : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("dlgOpcionesAdicionales"));
    setWindowTitle(QStringLiteral("Opciones adicionales"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sTab"));
    layout->addWidget(m_tabs, 1);
    const int lineWidth = fontMetrics().averageCharWidth() * 85;

    auto* options = new QWidget(m_tabs);
    auto* o = new QVBoxLayout(options);
    // Captions hold accented letters and are decoded as UTF-8; the object names are plain ASCII,
    // for which Latin-1 is enough.
    for (int i = 0; i < kSwitches; ++i)
        m_switches[i] = pos::captionedSwitch(options, o, QString::fromLatin1(kSwitchList[i].control),
                                             QString::fromUtf8(kSwitchList[i].caption), lineWidth);
    m_seconds = new widgets::NumberField(QStringLiteral("Tiempo en segundos para cerrar diálogos automáticamente:"),
                                         options);
    m_seconds->setObjectName(QStringLiteral("ctrlDlgClose"));
    // A value below 0 can be typed here; it is turned down in Aceptar, not by the field.
    m_seconds->setAllowNegative(true);
    o->addWidget(m_seconds);
    o->addStretch();
    m_tabs->addTab(options, QStringLiteral("Opciones"));

    auto* rights = new QWidget(m_tabs);
    auto* r = new QVBoxLayout(rights);
    auto* explanation = new QLabel(
        QStringLiteral("Marque los permisos  a los que sólo el capitán de meseros tendrá acceso, es decir, si la casilla "
                       "esta marcada entonces únicamente el capitán de meseros pordrá ejecutar el proceso. En cambio, si "
                       "la casilla esta desmarcada todos los meseros podrán ejecutar el proceso."),
        rights);
    explanation->setObjectName(QStringLiteral("lblPermisos"));
    explanation->setWordWrap(true);
    r->addWidget(explanation);
    r->addWidget(heading(rights, "lblCortesia", QStringLiteral("Cortesía.")));
    for (int i = 0; i < kPermissions; ++i) {
        if (i == 1)
            r->addWidget(heading(rights, "lblCambiar", QStringLiteral("Cambiar orden")));
        m_permissions[i] = pos::captionedSwitch(rights, r, QString::fromLatin1(kPermissionList[i].control),
                                                QString::fromUtf8(kPermissionList[i].caption), lineWidth);
    }
    r->addStretch();
    m_tabs->addTab(rights, QStringLiteral("Permisos"));

    auto* buttons = new QHBoxLayout;
    auto* ok = pos::namedButton(this, "OKButton", QStringLiteral("&Aceptar"));
    auto* cancel = pos::namedButton(this, "CancelButton", QStringLiteral("&Cancelar"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &dlgOpcionesAdicionales::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CargarOpciones();
}

// Sets the controls from the store, so calling it again drops edits not yet saved.
void dlgOpcionesAdicionales::CargarOpciones()
{
    for (int i = 0; i < kSwitches; ++i) {
        const Switch& s = kSwitchList[i];
        const qint64 value = storedNumber(m_store, s.section, s.key, s.defaultValue);
        // A stored 1 or -1 checks an ordinary switch; the inverted one is checked by 0 alone.
        m_switches[i]->setChecked(s.inverted ? value == 0 : value != 0);
    }
    m_seconds->setValue(pos::GetDialogTimeout(m_store));
    for (int i = 0; i < kPermissions; ++i) {
        // "1" (every waiter) and "0" read unchecked; "-1" (captains only)
        // checked.
        const qint64 value = storedNumber(m_store, kPermissionSection, kPermissionList[i].key, "1");
        // Any further number, such as 2, also reads as checked and is saved back as "-1".
        m_permissions[i]->setChecked(value != 1 && value != 0);
    }
}

// Writes the controls without checking the time-out, so a direct call needs a value already in
// range. Saving also evens out the stored forms: a switch read as "-1" is written "1", and a
// permission read as "0" is written "1".
void dlgOpcionesAdicionales::GuardarOpciones()
{
    // A failing write is skipped; the next value is written.
    for (int i = 0; i < kSwitches; ++i) {
        const Switch& s = kSwitchList[i];
        // Mirrors the reading in CargarOpciones. For the inverted switch a checked box gives true
        // != true, so false, and stores "0"; an unchecked one stores "1". For the others the
        // result is the box's own state.
        const bool on = m_switches[i]->isChecked() != s.inverted;
        m_store.Set(kApplication, QString::fromLatin1(s.section), QString::fromLatin1(s.key),
                    on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    pos::SetDialogTimeout(m_store, int(vb::CLng(m_seconds->Value())));
    for (int i = 0; i < kPermissions; ++i)
        m_store.Set(kApplication, QString::fromLatin1(kPermissionSection), QString::fromLatin1(kPermissionList[i].key),
                    m_permissions[i]->isChecked() ? QStringLiteral("-1") : QStringLiteral("1"));
}

// The time-out is checked before the first write, so a refusal leaves the other settings untouched
// as well.
bool dlgOpcionesAdicionales::Aceptar()
{
    if (!pos::dialogTimeoutAccepted(m_seconds, this))
        return false;
    GuardarOpciones();
    accept();
    return true;
}

} // namespace floorpad
