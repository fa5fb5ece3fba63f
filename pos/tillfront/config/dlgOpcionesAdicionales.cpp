#include "pos/tillfront/config/dlgOpcionesAdicionales.h"

#include "pos/shared/FormKit.h"
#include "pos/tillfront/config/ConfigLogic.h"

#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tillfront {

namespace {

// The text broken into lines at its blanks, each line no wider than
// `width` (a single word wider than that keeps a line of its own).
QString brokenIntoLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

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
    for (size_t i = 0; i < options.size(); ++i) {
        const QString caption = QString::fromUtf8(captions[i]);
        auto* box = new QCheckBox(page);
        box->setObjectName(QString::fromLatin1(options[i].control));
        box->setAccessibleName(caption);
        box->setMinimumWidth(widgets::kTouchSize);
        auto* label = new QLabel(page);
        label->setObjectName(QStringLiteral("lbl_%1").arg(QString::fromLatin1(options[i].control)));
        label->setText(brokenIntoLines(caption, label->fontMetrics(), label->fontMetrics().averageCharWidth() * 85));
        label->setBuddy(box);
        label->installEventFilter(this);
        auto* row = new QHBoxLayout;
        row->addWidget(box, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        pageLayout->addLayout(row);
        m_boxes[i] = box;
        m_captions[i] = label;
    }
    m_seconds = new widgets::NumberField(QStringLiteral("Tiempo en segundos para cerrar diálogos automáticamente:"), page);
    m_seconds->setObjectName(QStringLiteral("ctrlDlgClose"));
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
    CargarOpciones();
}

bool dlgOpcionesAdicionales::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < m_captions.size(); ++i) {
            if (watched == m_captions[i] && m_boxes[i]->isEnabled()) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton && m_captions[i]->rect().contains(mouse->position().toPoint()))
                    m_boxes[i]->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void dlgOpcionesAdicionales::CargarOpciones()
{
    const auto& options = additionalOptions();
    for (size_t i = 0; i < options.size(); ++i)
        m_boxes[i]->setChecked(readOption(m_store, options[i].section, options[i].key, options[i].defaultValue) != 0);
    m_seconds->setValue(GetDialogTimeout(m_store));
}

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
    if (m_seconds->Value() < 0) {
        ui::msgBox(this, QStringLiteral("Valor incorrecto en variable tiempo en segundos para cerrar diálogos."),
                   ui::Icon::Information);
        m_seconds->editor()->setFocus();
        return false;
    }
    GuardarOpciones();
    accept();
    return true;
}

} // namespace tillfront
