/*
 * Collects the data of a new prospect, checks it and stores it. The constructor builds the
 * controls and fills the countries, whose choice refills the states; the three database lists wait
 * for the first showing, because AdoCnn is set after construction. On OK, entries gathers the
 * controls into one NewProspect, which passes through checkProspect and storeProspect before its
 * reference, source and interest texts are added to their lists. A failed check or store keeps the
 * dialog open, while a failed list addition is only reported. OkButton tells the caller whether
 * the prospect was stored.
 */
#include "crm/contactdeck/dlgNuevoPros.h"

#include "crm/contactdeck/NewProspect.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace contactdeck {

namespace {

// The object name is more than a label: cmdOk_Click uses it to find the field that checkProspect
// faults, so the two sets of names must agree.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

QComboBox* listBox(QWidget* parent, const char* name, bool typing)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(typing);
    if (typing) {
        // Without this, pressing Enter in an editable combo box would add the typed text to its
        // list. The text stays in the edit line, where entries reads it.
        box->setInsertPolicy(QComboBox::NoInsert);
        // lineEdit() is null for a box that is not editable, so the limit may only be set inside
        // this branch.
        box->lineEdit()->setMaxLength(255);
    }
    return box;
}

// One entry per row of the statement's first column; a statement that
// fails leaves the list empty.
bool fill(db::Connection* cnn, QComboBox* box, const char* sql)
{
    // A missing connection is treated like a failed statement: nothing is added and the result is
    // false.
    auto rows = cnn ? cnn->OpenRecordset(QLatin1String(sql)) : std::nullopt;
    for (; rows && rows->hasRow(); rows->MoveNext())
        box->addItem(rows->field(0).asString());
    // Adding the first entry to an empty combo box selects it. Both calls undo that, so the box
    // opens blank and the first row is not stored as if it had been chosen.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    // True means that the statement ran, even if it gave no rows.
    return rows.has_value();
}

} // namespace

dlgNuevoPros::dlgNuevoPros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgNuevoPros"));
    setWindowTitle(QStringLiteral("Nuevo prospecto"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // The column sizes of the prospect row bound what may be typed.
    txtNombre = textBox(this, "txtNombre", 150);
    txtTelefono = textBox(this, "txtTelefono", 50);
    txtCorreo = textBox(this, "txtCorreo", 150);
    txtEmpresa = textBox(this, "txtEmpresa", 150);
    txtPuesto = textBox(this, "txtPuesto", 100);
    cPais = listBox(this, "cPais", false);
    cEdo = listBox(this, "cEdo", false);
    cCiudad = textBox(this, "cCiudad", 60);
    cInteres = listBox(this, "cInteres", true);
    cObtencion = listBox(this, "cObtencion", true);
    cReferencia = listBox(this, "cReferencia", true);
    cNotas = new QPlainTextEdit(this);
    cNotas->setObjectName(QStringLiteral("cNotas"));
    cNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    cNotas->setTabChangesFocus(true);
    cmdOk = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // Three columns of fields and the buttons beside the notes, so the
    // dialog stands above the docked keyboard at 1024x768.
    QFormLayout* columns[3] = {new QFormLayout, new QFormLayout, new QFormLayout};
    columns[0]->addRow(QStringLiteral("Nombre:"), txtNombre);
    columns[0]->addRow(QString::fromUtf8("Teléfono:"), txtTelefono);
    columns[0]->addRow(QString::fromUtf8("Correo electrónico:"), txtCorreo);
    columns[0]->addRow(QStringLiteral("Empresa:"), txtEmpresa);
    columns[1]->addRow(QStringLiteral("Puesto:"), txtPuesto);
    columns[1]->addRow(QString::fromUtf8("País:"), cPais);
    columns[1]->addRow(QStringLiteral("Estado:"), cEdo);
    columns[1]->addRow(QStringLiteral("Ciudad:"), cCiudad);
    columns[2]->addRow(QStringLiteral("Interes:"), cInteres);
    columns[2]->addRow(QString::fromUtf8("Forma de obtención:"), cObtencion);
    columns[2]->addRow(QString::fromUtf8("¿Cómo se enteró?"), cReferencia);
    auto* fields = new QHBoxLayout;
    for (QFormLayout* column : columns)
        fields->addLayout(column, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* notes = new QHBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Notas:"), this), 0, Qt::AlignTop);
    notes->addWidget(cNotas, 1);
    notes->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(notes);
    cNotas->setFixedHeight(2 * widgets::kTouchSize + 4);
    setMinimumWidth(900);

    // Must be connected before the countries are added below, since that first selection is what
    // fills the states.
    connect(cPais, &QComboBox::currentIndexChanged, this, [this] { countryChosen(); });
    connect(cmdOk, &QPushButton::clicked, this, &dlgNuevoPros::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgNuevoPros::cmdCancel_Click);

    // Adding to the empty box makes entry 0 current and so runs countryChosen. The
    // setCurrentIndex(0) that follows then changes nothing and sends no second signal.
    cPais->addItems(prospectCountries());
    cPais->setCurrentIndex(0);
}

// Reads the lists at the first showing only; a second load would append every entry again. The
// flag is set before load, so a failed read is not tried again at a later showing.
void dlgNuevoPros::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// The && chain serves only to stop at the first failure, and its result is dropped. An empty table
// counts as read, so the next list is still tried.
void dlgNuevoPros::load()
{
    // A list that cannot be read leaves the lists after it empty too.
    fill(AdoCnn, cInteres, "SELECT uf_Interes FROM ut_InteresContacto;")
        && fill(AdoCnn, cObtencion, "SELECT uf_Origen FROM ut_OrigenContacto;")
        && fill(AdoCnn, cReferencia, "SELECT uf_Referencia FROM ut_ReferenciaContacto;");
}

void dlgNuevoPros::countryChosen()
{
    // addItems appends, so the states of the former country have to go first. It also selects
    // entry 0 of the emptied box, which is why the index is then set explicitly, to -1 where no
    // state may be preselected.
    cEdo->clear();
    cEdo->addItems(statesOf(cPais->currentText()));
    // The home country's states wait for a choice; "<No aplica>" is chosen.
    cEdo->setCurrentIndex(cPais->currentText() == homeCountry() ? -1 : 0);
}

// Copies the controls as they stand, without trimming or checking. For the three editable lists
// currentText is the text in the edit line, whether picked or typed. toPlainText parts lines with
// a bare LF, so the replacement doubles no CR: "a", LF, "b" grows from three characters to four.
NewProspect dlgNuevoPros::entries() const
{
    NewProspect p;
    p.nombre = txtNombre->text();
    p.telefono = txtTelefono->text();
    p.correo = txtCorreo->text();
    p.empresa = txtEmpresa->text();
    p.puesto = txtPuesto->text();
    p.pais = cPais->currentText();
    // No chosen state, index -1, is passed on as an empty text.
    p.estado = cEdo->currentIndex() < 0 ? QString() : cEdo->currentText();
    p.ciudad = cCiudad->text();
    p.interes = cInteres->currentText();
    p.obtencion = cObtencion->currentText();
    p.referencia = cReferencia->currentText();
    // A line break in the notes is stored as CR LF.
    p.notas = cNotas->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return p;
}

void dlgNuevoPros::cmdOk_Click()
{
    // Read once, so the values that were checked are the very ones stored and then added to the
    // lists.
    const NewProspect p = entries();
    const ProspectFault fault = checkProspect(p);
    // An empty message means that the check passed. Otherwise the focus goes to the named field,
    // or stays where it is if no widget has that name.
    if (!fault.message.isEmpty()) {
        ui::msgBox(this, fault.message, ui::Icon::None, ui::Buttons::Ok);
        if (auto* field = findChild<QWidget*>(QLatin1String(fault.field)))
            field->setFocus();
        return;
    }
    // The null test comes first because storeProspect takes the connection by dereference. The
    // loop below relies on this test as well.
    if (!AdoCnn || !storeProspect(*AdoCnn, p, PK_Ejecutivo)) {
        ui::msgBox(this, AdoCnn ? AdoCnn->lastErrorText() : QStringLiteral("Error al conectar al servidor."),
                   ui::Icon::Critical);
        return;
    }
    // The lists learn the texts; a list that refuses does not stop the others.
    for (const auto& [add, text] : {std::pair{&AddReferenciaContacto, p.referencia},
                                    std::pair{&AddOrigenContacto, p.obtencion},
                                    std::pair{&AddInteresContacto, p.interes}})
        if (!add(*AdoCnn, withoutApostrophes(text)))
            ui::msgBox(this, QStringLiteral("Error: ") + AdoCnn->lastErrorText(), ui::Icon::Critical);
    // Reached even when a list refused its text, because the prospect is stored by then. Staying
    // open would let a second OK store the same entries again.
    OkButton = true;
    accept();
}

void dlgNuevoPros::cmdCancel_Click()
{
    // Resets the flag in case the same object was accepted at an earlier showing.
    OkButton = false;
    reject();
}

} // namespace contactdeck
