/*
 * Builds a dialog of seven switches and one seconds field and moves their values to and from the
 * settings store. The table returned by additionalOptions() drives building, loading and saving
 * alike, so an index means the same option in all three. The constructor ends by loading the
 * stored values, and edits then live only in the widgets. Aceptar checks the seconds first, writes
 * everything, and closes.
 */
#include "pos/tillfront/config/dlgOpcionesAdicionales.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/tillfront/config/ConfigLogic.h"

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

namespace tillfront {

dlgOpcionesAdicionales::dlgOpcionesAdicionales(settings::NodeVars& store, QWidget* parent)
    : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("dlgOpcionesAdicionales"));
    setWindowTitle(QStringLiteral("Opciones adicionales"));
    auto* layout = new QVBoxLayout(this);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("sTab"));
    layout->addWidget(tabs);
    auto* page = new QWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    tabs->addTab(page, QStringLiteral("Opciones"));
    // Captions pair with additionalOptions() by position alone, so reordering one list without the
    // other puts a text on the wrong switch. This array and m_boxes both hold seven entries, which
    // is the most rows the table may have.
    static const char* const captions[7] = {
        "Solicitar cantidad al comandar (solo si la receta tiene marcado el campo solicitar cantidad).",
        "No mostrar precio en recetas o artículos al comandar.",
        "Mostrar detalles de orden al comandar (adicionales e indicaciones)",
        "Mostrar teclado en pantalla",
        "Activar modificadores de texto libre. Maque esta casilla si no desea usar las barras de opciones. Los "
        "indicadores se configuran en cada una de las líneas de recetas.",
        "Utilizar modo QWERTY del teclado.",
        "Realizar salida unicamente de articulos. Si selecciona esta opción unicamente se realizará la salida de los "
        "productos considerados como articulos, las recetas tendrán que procesarse en una segunda opción utilizando la "
        "herramienta de producción.",
    };
    const auto& options = additionalOptions();
    // Each switch is its box and its caption beside it, broken into lines
    // to fit the dialog; a tap on the caption switches the box too.
    for (size_t i = 0; i < options.size(); ++i)
        m_boxes[i] = pos::captionedSwitch(page, pageLayout, QString::fromLatin1(options[i].control),
                                          QString::fromUtf8(captions[i]), fontMetrics().averageCharWidth() * 85);
    m_seconds = new widgets::NumberField(QStringLiteral("Tiempo en segundos para cerrar diálogos automáticamente:"), page);
    m_seconds->setObjectName(QStringLiteral("ctrlDlgClose"));
    // Lets a value such as -5 stand in the field, so that it reaches the check in Aceptar and is
    // refused there.
    m_seconds->setAllowNegative(true);
    pageLayout->addWidget(m_seconds);

    auto* buttons = new QHBoxLayout;
    auto* ok = pos::namedButton(this, "OKButton", QStringLiteral("&Aceptar"));
    auto* cancel = pos::namedButton(this, "CancelButton", QStringLiteral("&Cancelar"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &dlgOpcionesAdicionales::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must stay last, because loading dereferences the seven boxes and the seconds field.
    CargarOpciones();
}

// Overwrites what the widgets show, so a later call drops unsaved edits. A stored "-1" reads as
// nonzero and checks its box, and the next save rewrites it as "1".
void dlgOpcionesAdicionales::CargarOpciones()
{
    const auto& options = additionalOptions();
    for (size_t i = 0; i < options.size(); ++i)
        m_boxes[i]->setChecked(readOption(m_store, options[i].section, options[i].key, options[i].defaultValue) != 0);
    m_seconds->setValue(GetDialogTimeout(m_store));
}

// Writes the seconds as they stand, without a range check, so a caller other than Aceptar has to
// validate them first.
void dlgOpcionesAdicionales::GuardarOpciones()
{
    const auto& options = additionalOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        // A failing write is skipped; the next value is written.
        m_store.Set(QString::fromLatin1(settings::kSuiteApplication), QString::fromLatin1(options[i].section),
                    QString::fromLatin1(options[i].key), m_boxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    SetDialogTimeout(m_store, m_seconds->Value());
}

bool dlgOpcionesAdicionales::Aceptar()
{
    // Checked before anything is written, so a refused time leaves the stored switches unchanged
    // too.
    if (!pos::dialogTimeoutAccepted(m_seconds, this))
        return false;
    GuardarOpciones();
    accept();
    return true;
}

} // namespace tillfront
