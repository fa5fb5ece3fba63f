/*
 * Moves a filtered group of projects to another executive with a single UPDATE. The first show
 * fills the drop-downs from fixed captions and the agent table, so AdoCnn must be set by then.
 * cmdCambiar_Click translates their positions into a Reassignment, asks for confirmation, has
 * reassignmentSql build the statement and its values, and runs both on AdoCnn. The dialog stays
 * open afterwards with its choices unchanged.
 */
#include "crm/contactdeck/dlgTools.h"

#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace contactdeck {

// The placeholders are positional, so each value is appended in the order its question mark
// appears in the text, and the receiver of the SET clause goes first. With colour 2, exceptColour
// true, state 4, from 7 and to 3, the conditions are colour <> ?, state = ? and executive = ?, and
// the values are 3, 2, 4, 7. Whatever the list held before is dropped.
QString reassignmentSql(const Reassignment& r, QVariantList* values)
{
    QStringList parts;
    values->clear();
    *values << r.to;
    if (r.colour >= 0) {
        // In SQL a comparison with NULL is not true, so without COALESCE the "every colour but
        // this one" form would leave out projects that have no colour.
        parts << (r.exceptColour ? QStringLiteral("COALESCE(UF_Color, 0) <> ?") : QStringLiteral("COALESCE(UF_Color, 0) = ?"));
        *values << r.colour;
    }
    if (r.state >= 0) {
        parts << QStringLiteral("UF_Status1 = ?");
        *values << r.state;
    }
    if (r.from >= 0) {
        parts << QStringLiteral("IEjecutivo = ?");
        *values << r.from;
    }
    QString sql = QStringLiteral("UPDATE Proyecto SET IEjecutivo = ?");
    // With all three filters at -1 there is no WHERE, and the statement changes every project.
    if (!parts.isEmpty())
        sql += QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return sql;
}

namespace {

QComboBox* dropDown(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

dlgTools::dlgTools(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgTools"));
    setWindowTitle(QStringLiteral("Herramientas"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* title = new QLabel(QStringLiteral("Cambiar ejecutivo de grupo de proyectos"), this);
    title->setObjectName(QStringLiteral("lblTitulo"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    cmdEjecutivo = dropDown(this, "cmdEjecutivo");
    cmdColor = dropDown(this, "cmdColor");
    Check1 = new QCheckBox(QStringLiteral("Excepto el color seleccionado"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    cmdEstado = dropDown(this, "cmdEstado");
    cmdDestino = dropDown(this, "cmdDestino");
    cmdCambiar = new widgets::TouchButton(QStringLiteral("&Cambiar"), this);
    cmdCambiar->setObjectName(QStringLiteral("cmdCambiar"));
    cmdCerrar = new widgets::TouchButton(QStringLiteral("C&errar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));

    auto* colour = new QHBoxLayout;
    colour->addWidget(cmdColor, 1);
    colour->addWidget(Check1);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("De:"), cmdEjecutivo);
    fields->addRow(QStringLiteral("En color:"), colour);
    fields->addRow(QStringLiteral("En estado:"), cmdEstado);
    fields->addRow(QStringLiteral("A:"), cmdDestino);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCambiar, 3);
    buttons->addWidget(cmdCerrar, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(640);

    connect(cmdCambiar, &QPushButton::clicked, this, &dlgTools::cmdCambiar_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgTools::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void dlgTools::load()
{
    // Position minus one is the colour code; the position is the state code.
    cmdColor->addItems({QStringLiteral("<Cualquier color>"), QStringLiteral("Predeterminado"), QStringLiteral("Rojo"),
                        QStringLiteral("Verde"), QStringLiteral("Azul"), QStringLiteral("Morado")});
    cmdColor->setCurrentIndex(0);
    cmdEstado->addItems({QStringLiteral("<Cualquier estado>"), QStringLiteral("Congelados"), QString::fromUtf8("Fríos"),
                         QStringLiteral("Tibios"), QStringLiteral("Calientes"), QStringLiteral("Cerrados"),
                         QStringLiteral("Perdidos")});
    cmdEstado->setCurrentIndex(0);
    cmdEjecutivo->addItem(QStringLiteral("<Todos los ejecutivos>"), -1);
    auto agents = AdoCnn ? AdoCnn->OpenRecordset(QStringLiteral("Select Sys_PK, Nombre From Agente Order By Nombre"))
                         : std::nullopt;
    // Without a connection or a record set the loop does not run. The receiver list then stays
    // empty, and cmdCambiar_Click stops at its check for a receiver.
    for (; agents && agents->hasRow(); agents->MoveNext()) {
        const qint32 key = qint32(agents->field(0).asLong());
        cmdEjecutivo->addItem(agents->field(1).asString(), key);
        cmdDestino->addItem(agents->field(1).asString(), key);
    }
    cmdEjecutivo->setCurrentIndex(0);
    // Qt makes the first item added to an empty combo box the current one, so the choice is
    // cleared after the filling. Otherwise the first agent by name would be the receiver without
    // anybody having picked it.
    cmdDestino->setCurrentIndex(-1);
}

void dlgTools::cmdCambiar_Click()
{
    Reassignment r;
    // "Verde" stands at position 3 and gives colour 2. At position 0 the colour stays -1 and
    // Check1 is not read, as there is no colour to except.
    if (cmdColor->currentIndex() > 0) {
        r.colour = cmdColor->currentIndex() - 1;
        r.exceptColour = Check1->isChecked();
    }
    if (cmdEstado->currentIndex() > 0)
        r.state = cmdEstado->currentIndex();
    if (cmdEjecutivo->currentIndex() > 0)
        r.from = cmdEjecutivo->currentData().toInt();
    if (cmdDestino->currentIndex() < 0) {
        ui::msgBox(this, QString::fromUtf8("Debe seleccionar el ejecutivo que recibirá los proyectos"));
        return;
    }
    r.to = cmdDestino->currentData().toInt();
    if (ui::msgBox(this, QString::fromUtf8("¿Seguro desea ejecutar este proceso (es irreversible)?"),
                   ui::Icon::Question, ui::Buttons::YesNo, {}, 2)
        != ui::Answer::Yes)
        return;
    QVariantList values;
    const QString sql = reassignmentSql(r, &values);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = AdoCnn && AdoCnn->Execute(sql, values);
    // Each override needs its restore, and it comes before the message boxes so that they do not
    // appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!done) {
        // A null AdoCnn ends here too, with a fixed text because there is no connection to ask for
        // its last error.
        ui::msgBox(this, AdoCnn ? AdoCnn->lastErrorText() : QStringLiteral("Error al conectar al servidor."),
                   ui::Icon::Critical);
        return;
    }
    ui::msgBox(this, QStringLiteral("Proceso completado."));
}

} // namespace contactdeck
