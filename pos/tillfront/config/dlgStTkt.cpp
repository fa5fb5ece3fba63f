/*
 * Shows nine check boxes for the sections of the cash-cut report and keeps them in the settings
 * store under "POSVAR". The key list from cashCutSections() is walked by index for loading and
 * saving, matching the boxes built in the constructor. Stored values are loaded once the boxes
 * exist and written back by the close button.
 */
#include "pos/tillfront/config/dlgStTkt.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/tillfront/config/ConfigLogic.h"

#include "framework/settings/NodeVars.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tillfront {

dlgStTkt::dlgStTkt(settings::NodeVars& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("dlgStTkt"));
    setWindowTitle(QStringLiteral("Personalizar Ticket"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(QStringLiteral("Seleccione las opciones que desea se impriman en el corte de caja"), this);
    info->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(info);
    // The order must follow cashCutSections(), because only the position ties a caption to its
    // key.
    static const char* const captions[9] = {
        "Imprimir encabezado de arqueo / corte", "Imprimir detalle de productos", "Imprimir detalle por línea",
        "Imprimir detalle por departamento",     "Imprimir detalle por mesero",   "Imprimir venta promedio",
        "Imprimir numero de partidas",           "Imprimir desgloce de IVA",      "Imprimir ventas por hora",
    };
    for (int i = 0; i < 9; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(captions[i]), this);
        // Names run from chkOpt_0 to chkOpt_8, with the same index that chkOpt() takes.
        box->setObjectName(QStringLiteral("chkOpt_%1").arg(i));
        layout->addWidget(box);
        m_options[size_t(i)] = box;
    }
    auto* close = pos::namedButton(this, "cmdClose", QStringLiteral("&Cerrar"));
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] {
        // Saving has no validation that could stop it, so this button always goes on to close the
        // dialog as accepted.
        GuardarSecciones();
        accept();
    });
    CargarSecciones();
}

// Passes "0" as the default, so a section with no stored value starts unchecked.
void dlgStTkt::CargarSecciones()
{
    const auto& keys = cashCutSections();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Any number other than 0 (the script may write its own) shows checked.
        m_options[i]->setChecked(readOption(m_store, "POSVAR", keys[i], "0") != 0);
    }
}

// Writes all the keys, changed or not, so a nonzero value such as "5" becomes "1" if its box stays
// checked.
void dlgStTkt::GuardarSecciones()
{
    const auto& keys = cashCutSections();
    for (size_t i = 0; i < keys.size(); ++i) {
        // A failing write is skipped; the next key is written.
        m_store.Set(QString::fromLatin1(settings::kSuiteApplication), QStringLiteral("POSVAR"),
                    QString::fromLatin1(keys[i]), m_options[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

} // namespace tillfront
