/*
 * Shows the form that captures a new sales lead and, on "Aceptar", saves it as a project. The
 * constructor builds the widgets; the lists and the prospect's panel are loaded at the first show,
 * because they depend on the service and keys the caller sets in between. Choosing a need enables
 * its boxes, and leaving the NIC box looks up the customer, whose name is kept in a label. On
 * "Aceptar" the widgets are read into a Lead, which is checked, tested for a known sales executive
 * and then saved in one transaction. Result holds the new project's key.
 */
#include "crm/campaigner/dlgAlta.h"

#include "crm/campaigner/Campaigner.h"
#include "crm/campaigner/dlgAct.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"
#include "framework/widgets/TouchStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace campaigner {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The object name matters beyond styling: firstFault names the control at fault by it, and
// cmdOk_Click searches for that name.
template <typename Field> Field* field(const char* name, const QString& caption, QWidget* parent)
{
    auto* f = new Field(caption, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// A box or option a finger can hit.
template <typename Button> Button* touchable(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new Button(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(widgets::kTouchSize);
    return b;
}

// The text is taken only when a key above 0 is selected, so whatever the box displays without a
// choice does not reach the notes as if it had been chosen.
LeadChoice choiceOf(const widgets::eOptionLstField* list)
{
    return {list->SelectedKey(), list->SelectedKey() > 0 ? list->List()->currentText() : QString()};
}

// Turns a database null into an empty string, so that the panel keeps a line for each column even
// when it has no value.
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

} // namespace

// Builds and connects everything but fills no list and reads no data, since the service and the
// prospect's key are not set yet. The order in the window is decided by the grid further down, not
// by the order of creation.
dlgAlta::dlgAlta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAlta"));
    setWindowTitle(QStringLiteral("Nuevo proyecto"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(true);

    // Created without a parent; the scroll area takes ownership of it in setWidget. The fields are
    // children of the form, so findChild on the dialog still reaches them.
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("formulario"));
    ctrNombre = field<widgets::eTextField>("ctrNombre", QStringLiteral("Nombre"), form);
    ctrApellido = field<widgets::eTextField>("ctrApellido", QStringLiteral("Primer apellido"), form);
    ctrApellido2 = field<widgets::eTextField>("ctrApellido2", QStringLiteral("Segundo apellido"), form);
    ctrEmpresa = field<widgets::eTextField>("ctrEmpresa", QStringLiteral("Empresa u organización:"), form);
    ctrRel = field<widgets::eOptionLstField>("ctrRel", QStringLiteral("Relación con la empresa:"), form);
    ctrRol = field<widgets::eTextField>("ctrRol", QStringLiteral("Rol específico:"), form);
    chkDecision = touchable<QCheckBox>("chkDecision", QStringLiteral("Decisión"), form);
    ctrTel1 = field<widgets::eTextField>("ctrTel1", QStringLiteral("Teléfono 1:"), form);
    ctrTel2 = field<widgets::eTextField>("ctrTel2", QStringLiteral("Teléfono 2:"), form);
    ctrEmail1 = field<widgets::eTextField>("ctrEmail1", QStringLiteral("E-Mail1:"), form);
    ctrEMail2 = field<widgets::eTextField>("ctrEMail2", QStringLiteral("E-Mail2:"), form);
    ctrComoContactar = field<widgets::eTextField>(
        "ctrComoContactar", QStringLiteral("Indicaciones generales para contactarle (horario y otras especificaciones):"),
        form);
    CtrCiudad = field<widgets::eCtrCiudad>("CtrCiudad", QString(), form);
    auto* needs = new QLabel(QStringLiteral("¿Qué necesita y a qué se dedica?"), form);
    needs->setObjectName(QStringLiteral("Label"));
    Option1 = touchable<QRadioButton>("Option1", needCaption(LeadNeed::Solution), form);
    Option2 = touchable<QRadioButton>("Option2", needCaption(LeadNeed::Custom), form);
    Option3 = touchable<QRadioButton>("Option3", needCaption(LeadNeed::Reseller), form);
    Option4 = touchable<QRadioButton>("Option4", needCaption(LeadNeed::User), form);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* option : {Option1, Option2, Option3, Option4}) {
        group->addButton(option);
        // `clicked` comes from the user's action and not from setChecked, so code that checks an
        // option itself must also call needChosen to update the boxes.
        connect(option, &QRadioButton::clicked, this, &dlgAlta::needChosen);
    }
    // Names and captions are paired by position and the loop runs over the captions, so this array
    // must keep the length and order of solutionBoxes: index 0 joins "chkPOS" to "Punto de
    // venta/inventarios".
    const char* solutionNames[] = {"chkPOS", "chkGestion", "chkFac", "chkNomina", "chkCRM", "chkProd"};
    const QStringList solutions = solutionBoxes();
    for (int i = 0; i < solutions.size(); ++i)
        m_solution << touchable<QCheckBox>(solutionNames[i], solutions[i], form);
    // Bound in the same way to serviceBoxes, with four entries on each side.
    const char* serviceNames[] = {"chkAct", "chkLicAdic", "chkSoporte", "chkAdecua"};
    const QStringList services = serviceBoxes();
    for (int i = 0; i < services.size(); ++i)
        m_service << touchable<QCheckBox>(serviceNames[i], services[i], form);
    // No need is chosen at the start, so no box can be ticked until needChosen enables its group.
    for (QCheckBox* box : m_solution + m_service)
        box->setEnabled(false);
    lblNIC = new QLabel(QStringLiteral("NIC:"), form);
    lblNIC->setObjectName(QStringLiteral("lblNIC"));
    txtNIC = new QLineEdit(form);
    txtNIC->setObjectName(QStringLiteral("txtNIC"));
    txtNIC->setMinimumHeight(widgets::kTouchSize);
    // The filter lets the dialog notice the focus leaving the box without a subclass of QLineEdit.
    txtNIC->installEventFilter(this);
    lblNombreCliente = new QLabel(form);
    lblNombreCliente->setObjectName(QStringLiteral("lblNombreCliente"));
    lblNombreCliente->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0); font-weight: bold;"));
    // Any edit of the NIC wipes the name found for the old text. A name in the label therefore
    // always belongs to the NIC now in the box, and an empty label means "not looked up or not
    // found", which is what firstFault relies on.
    connect(txtNIC, &QLineEdit::textChanged, lblNombreCliente, &QLabel::clear);
    ctrRequisitos = field<widgets::eMemoField>("ctrRequisitos", QStringLiteral("Requerimientos clave:"), form);
    ctrActividad = field<widgets::eOptionLstField>("ctrActividad", QStringLiteral("Actividad:"), form);
    ctrOtraActividad = field<widgets::eTextField>("ctrOtraActividad", QString(), form);
    ctrPersonalidad = field<widgets::eOptionLstField>("ctrPersonalidad", QStringLiteral("Personalidad:"), form);
    ctrEmpleados = field<widgets::eOptionLstField>("ctrEmpleados", QStringLiteral("# Empleados (aprox):"), form);
    ctrFacturacion = field<widgets::eOptionLstField>("ctrFacturacion", QStringLiteral("Facturación anual (aprox):"), form);
    ctrCuando = field<widgets::eOptionLstField>("ctrCuando", QStringLiteral("¿Cuándo comprará?"), form);
    ctrUsuarios = field<widgets::eOptionLstField>("ctrUsuarios", QStringLiteral("Usuarios:"), form);
    ctrComo = field<widgets::eOptionLstField>("ctrComo", QStringLiteral("Elija la opción que represente mejor la situación:"),
                                              form);
    ctrFechaProx = field<widgets::eDateField>("ctrFechaProx", QStringLiteral("Próxima llamada:"), form);
    ctrHora = field<widgets::eOptionLstField>("ctrHora", QStringLiteral("Hora:"), form);
    ctrAsunto = field<widgets::eOptionLstField>("ctrAsunto", QStringLiteral("Asunto:"), form);
    ctrNotas = field<widgets::eMemoField>("ctrNotas", QStringLiteral("Notas:"), form);
    cmdOk = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    txtContacto = new QTextEdit(this);
    txtContacto->setObjectName(QStringLiteral("txtContacto"));
    txtContacto->setAcceptRichText(false);

    // The form in reading order; it scrolls where the screen is short.
    auto* grid = new QGridLayout(form);
    int row = 0;
    // Places up to three widgets side by side in the current row and moves on to the next. `row`
    // is captured by reference, so these calls can be mixed with the direct addWidget calls that
    // advance it themselves.
    const auto line = [&grid, &row](std::initializer_list<QWidget*> widgets) {
        int column = 0;
        for (QWidget* w : widgets)
            grid->addWidget(w, row, column++);
        ++row;
    };
    line({ctrNombre, ctrApellido, ctrApellido2});
    line({ctrEmpresa, ctrRel, ctrRol});
    line({chkDecision});
    line({ctrTel1, ctrEmail1, CtrCiudad});
    line({ctrTel2, ctrEMail2});
    grid->addWidget(ctrComoContactar, row++, 0, 1, 3);
    grid->addWidget(needs, row++, 0, 1, 3);
    // The needs in two columns; beside them the requirements and the line
    // of business.
    const int needsTop = row;
    grid->addWidget(Option1, row++, 0, 1, 2);
    // Fills downwards, three to a column: box 4 goes to the second row (4 % 3 = 1) of the second
    // column (4 / 3 = 1).
    for (int i = 0; i < m_solution.size(); ++i)
        grid->addWidget(m_solution[i], row + i % 3, i / 3);
    // The loop places boxes without advancing `row`, so the three rows they occupy are skipped
    // here. More than six boxes would need a third column, which the requirements already take.
    row += 3;
    line({Option2, Option3});
    grid->addWidget(Option4, row++, 0, 1, 2);
    // The same with two to a column: box 3 lands in the second row of the second column.
    for (int i = 0; i < m_service.size(); ++i)
        grid->addWidget(m_service[i], row + i % 2, i / 2);
    row += 2;
    auto* business = new QVBoxLayout;
    business->addWidget(ctrRequisitos, 1);
    business->addWidget(ctrActividad);
    business->addWidget(ctrOtraActividad);
    // Added after the needs are laid out because only then is the height known: 1 + 3 + 1 + 1 + 2
    // = 8 rows, which the third column spans in one cell.
    grid->addLayout(business, needsTop, 2, row - needsTop, 1);
    auto* nic = new QHBoxLayout;
    nic->addWidget(lblNIC);
    nic->addWidget(txtNIC, 1);
    nic->addWidget(lblNombreCliente, 2);
    grid->addLayout(nic, row++, 0, 1, 3);
    line({ctrPersonalidad, ctrEmpleados, ctrFacturacion});
    line({ctrCuando, ctrUsuarios});
    grid->addWidget(ctrComo, row++, 0, 1, 3);
    line({ctrFechaProx, ctrHora, ctrAsunto});
    grid->addWidget(ctrNotas, row++, 0, 1, 3);
    // Equal stretch keeps the fields of different lines aligned in three columns of like width.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    // A long option shows elided in its box and whole in its list, so that
    // three fields share a line.
    for (widgets::eOptionLstField* list : form->findChildren<widgets::eOptionLstField*>()) {
        list->List()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->List()->setMinimumContentsLength(6);
    }

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scrFormulario"));
    scroller->setWidgetResizable(true);
    // The form is resized to the width of the view, so scrolling is vertical only and the columns
    // have to share whatever width there is.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(scroller, 1);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    // The form takes three quarters of the stretch and the prospect's panel one; the panel stays
    // outside the scroll area, so it remains in sight while the form scrolls.
    layout->addLayout(left, 3);
    layout->addWidget(txtContacto, 1);

    // Wide enough for three fields a line beside a touch scroll bar;
    // shown, no more than the room above the keyboard.
    resize(std::max(1000, vb::TwipsToPixels(13230)), vb::TwipsToPixels(9345));

    // The buttons and the panel lie outside the form, so they are chained by hand after its last
    // field.
    setTabOrder(ctrNotas, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    setTabOrder(cmdCancel, txtContacto);
    connect(cmdOk, &QPushButton::clicked, this, &dlgAlta::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgAlta::cmdCancel_Click);
}

QObject* dlgAlta::thisObj() const { return ThisObj.data(); }

// An object that is not a Campaigner is stored as null. The dialog still opens then, but without
// countries, lookups or saving.
void dlgAlta::setThisObj(QObject* service) { ThisObj = qobject_cast<Campaigner*>(service); }

// Loading waits for the first show so that the caller can set ThisObj, IContacto and IEjecutivo
// after construction.
void dlgAlta::showEvent(QShowEvent* event)
{
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
    // Show events come again whenever the dialog is hidden and shown; the flag keeps the lists
    // from being filled twice and the focus from jumping back to the name.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        ctrNombre->SetFocus();
    }
}

// Several numbers given to the options here carry meaning in LeadIntake.cpp, which tests them
// directly. New options are best added at the end with new numbers.
void dlgAlta::Form_Load()
{
    if (ThisObj)
        CtrCiudad->SetLands(ThisObj->Lands());
    ctrRel->AddItems(leadRelations());
    ctrActividad->AddItems(leadActivities());
    // leadStatus reads these values: 1 becomes state 4, 2 becomes state 3, and 3 to 5 all become
    // state 2.
    ctrCuando->AddItems({{QStringLiteral("Lo más pronto posible"), 1},
                         {QStringLiteral("Antes de 3 meses"), 2},
                         {QStringLiteral("Antes de 6 meses"), 3},
                         {QStringLiteral("Después de 6 meses"), 4},
                         {QStringLiteral("No tiene fecha"), 5}});
    // leadGoal tells value 1 apart from the rest when the need is a solution: 24 for it, 26 for
    // the others.
    ctrComo->AddItems({{QStringLiteral("Implantación a cuenta del usuario"), 1},
                       {QStringLiteral("Implantación llave en mano"), 2},
                       {QStringLiteral("Implantación llave en mano+formación TI"), 3},
                       {QStringLiteral("No tiene idea"), 4}});
    // saveLead passes on whether value 2 was chosen, as a yes or no, and does the same with the
    // yearly turnover below.
    ctrPersonalidad->AddItems({{QStringLiteral("Persona física"), 1}, {QStringLiteral("Persona moral"), 2}});
    ctrEmpleados->AddItems({{QStringLiteral("<5"), 1},
                            {QStringLiteral("5-10"), 2},
                            {QStringLiteral("11-20"), 3},
                            {QStringLiteral("21-50"), 4},
                            {QStringLiteral("51-100"), 5},
                            {QStringLiteral(">100"), 6}});
    ctrFacturacion->AddItems({{QStringLiteral("<= 4millones/año"), 1}, {QStringLiteral(">4millones/año"), 2}});
    ctrAsunto->AddItems(dlgAct::subjectItems());
    QList<widgets::OptionItem> users;
    for (int n = 1; n <= 20; ++n)
        users << widgets::OptionItem{QString::number(n), n};
    // Up to 20 the value is the number of users itself. 99 stands for "more than 20" and is the
    // number that reaches the project.
    users << widgets::OptionItem{QStringLiteral(">20"), 99};
    ctrUsuarios->AddItems(users);
    // The same list as dlgAct's, which leadCallStart needs in order to turn the chosen value back
    // into a time.
    ctrHora->AddItems(dlgAct::hourItems());
    // Without a prospect behind the lead the key is below 1 and the panel stays empty.
    if (IContacto >= 1)
        loadProspect();
}

// Writes the prospect's details and its messages into one text, for the user to read beside the
// form; no field is filled from it. Without a connection the panel is left as it is.
void dlgAlta::loadProspect()
{
    db::Connection* cnn = ThisObj ? ThisObj->ADOCnn() : nullptr;
    if (!cnn)
        return;
    QString panel;
    // Each column is put after a line break, so the panel begins with an empty line. The callback
    // returns false because one row is expected for the key.
    cnn->ReadRows(QStringLiteral("SELECT * From ut_icontact WHERE Sys_PK = ?"), {IContacto},
                  [&panel](const db::Row& row) {
                      for (const char* column :
                           {"uf_Nombre", "uf_EMail", "uf_Telefono", "uf_Empresa", "uf_Puesto", "uf_Ciudad", "uf_Estado"})
                          panel += kCrLf + textOf(row.value(QLatin1String(column)));
                      panel += kCrLf + textOf(row.value(QStringLiteral("uf_Pais"))) + kCrLf + kCrLf
                               + QString(30, QLatin1Char('*')) + kCrLf;
                      return false;
                  });
    // Newest messages first. The callback returns true to go through them all, and a message
    // without a time shows empty brackets.
    cnn->ReadRows(QStringLiteral("SELECT * FROM xt_biticontact WHERE uf_Iicontact = ? ORDER BY uf_Tiempo DESC"),
                  {IContacto}, [&panel](const db::Row& row) {
                      const QVariant when = row.value(QStringLiteral("uf_Tiempo"));
                      panel += textOf(row.value(QStringLiteral("uf_Usuario"))) + QStringLiteral(" [")
                               + (when.isNull() ? QString()
                                                : when.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                               + QStringLiteral("]") + kCrLf + textOf(row.value(QStringLiteral("uf_Mensaje"))) + kCrLf
                               + kCrLf;
                      return true;
                  });
    // Set once at the end as plain text, so markup inside a message is shown as typed and not
    // interpreted.
    txtContacto->setPlainText(panel);
}

// Enables the boxes of the first or fourth need and leaves the ticks alone. If the user ticks
// boxes under Option1 and then picks Option4, those ticks stay visible but greyed out, and lead()
// does not read them.
void dlgAlta::needChosen()
{
    for (QCheckBox* box : m_solution + m_service)
        box->setEnabled(false);
    for (QCheckBox* box : m_solution)
        box->setEnabled(Option1->isChecked());
    for (QCheckBox* box : m_service)
        box->setEnabled(Option4->isChecked());
}

bool dlgAlta::eventFilter(QObject* watched, QEvent* event)
{
    // Runs the lookup and then lets the event through, since the line edit needs its own FocusOut
    // handling.
    if (watched == txtNIC && event->type() == QEvent::FocusOut)
        lookUpNic();
    return QDialog::eventFilter(watched, event);
}

// The text is searched as typed, with no trimming, so a trailing blank makes a code unknown. When
// nothing is found the label is not touched; it is already empty if the NIC was edited.
void dlgAlta::lookUpNic()
{
    const QString found = customerOfCode(ThisObj ? ThisObj->ADOCnn() : nullptr, txtNIC->text());
    if (!found.isEmpty())
        lblNombreCliente->setText(found);
}

// Takes a snapshot of the widgets and changes none of them, so the checks and the save work on
// values that no longer move with the screen.
Lead dlgAlta::lead() const
{
    Lead l;
    l.nombre = ctrNombre->Value();
    l.apellido = ctrApellido->Value();
    l.apellido2 = ctrApellido2->Value();
    l.empresa = ctrEmpresa->Value();
    l.relacion = choiceOf(ctrRel);
    l.rol = ctrRol->Value();
    l.decision = chkDecision->isChecked();
    l.tel1 = ctrTel1->Value();
    l.tel2 = ctrTel2->Value();
    l.email1 = ctrEmail1->Value();
    l.email2 = ctrEMail2->Value();
    l.comoContactar = ctrComoContactar->Value();
    l.ciudad = CtrCiudad->Ciudad();
    // Points to the box group of the chosen need and stays null for the needs without boxes and
    // when none is chosen; `ticked` is then empty.
    const QList<QCheckBox*>* boxes = nullptr;
    if (Option1->isChecked()) {
        l.need = LeadNeed::Solution;
        boxes = &m_solution;
    } else if (Option2->isChecked()) {
        l.need = LeadNeed::Custom;
    } else if (Option3->isChecked()) {
        l.need = LeadNeed::Reseller;
    } else if (Option4->isChecked()) {
        l.need = LeadNeed::User;
        boxes = &m_service;
    }
    // Walks the group in its creation order, so the captions reach the notes in the order of
    // solutionBoxes or serviceBoxes, whatever order they were ticked in.
    if (boxes)
        for (const QCheckBox* box : *boxes)
            if (box->isChecked())
                l.ticked << box->text();
    l.nic = txtNIC->text();
    // The label doubles as the result of the lookup, which is why cmdOk_Click has to complete a
    // pending lookup before calling lead().
    l.nombreCliente = lblNombreCliente->text();
    l.requisitos = ctrRequisitos->Value();
    l.actividad = choiceOf(ctrActividad);
    l.otraActividad = ctrOtraActividad->Value();
    l.personalidad = choiceOf(ctrPersonalidad);
    l.empleados = choiceOf(ctrEmpleados);
    l.facturacion = choiceOf(ctrFacturacion);
    l.cuando = choiceOf(ctrCuando);
    l.usuarios = choiceOf(ctrUsuarios);
    l.como = choiceOf(ctrComo);
    l.fechaProx = ctrFechaProx->Value();
    l.hora = choiceOf(ctrHora);
    l.asunto = choiceOf(ctrAsunto);
    l.notas = ctrNotas->Value();
    return l;
}

// Checks that the executive exists before anything is written, because the person, organisation,
// project and call are all recorded under that key. It tells the user itself, so the caller only
// has to stop.
bool dlgAlta::executiveKnown()
{
    db::Connection* cnn = ThisObj ? ThisObj->ADOCnn() : nullptr;
    // A missing connection or a key of 0 or less skips the query and counts as not found.
    const std::optional<QVariant> found =
        cnn && IEjecutivo > 0 ? cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM Ejecutivo WHERE Sys_PK = ?"), {IEjecutivo})
                              : std::nullopt;
    // A query that gave no value is treated like a count of 0, so a save is not attempted on an
    // unanswered check.
    if (found && found->toLongLong() > 0)
        return true;
    ui::msgBox(this,
               QStringLiteral("No se puede guardar el prospecto: cada registro se asigna a un ejecutivo de ventas y "
                              "este proyecto no tiene uno. Cierre con \"Cancelar\" y capture el prospecto con un "
                              "usuario que sea agente de ventas (su agente debe tener asignado ese usuario)."),
               ui::Icon::Warning);
    return false;
}

void dlgAlta::cmdOk_Click()
{
    // A NIC typed and not looked up yet (the box may still have the focus)
    // is looked up before it is checked.
    if (!txtNIC->text().isEmpty() && lblNombreCliente->text().isEmpty())
        lookUpNic();
    Lead typed = lead();
    // One fault is shown at a time. Leaving here keeps the dialog open with everything typed still
    // in place.
    if (const std::optional<LeadFault> fault = firstFault(typed, QDate::currentDate())) {
        ui::msgBox(this, fault->message);
        if (auto* control = findChild<QWidget*>(fault->control)) {
            // The field may be scrolled out of view, so it is brought into sight before it takes
            // the focus.
            if (auto* scroller = findChild<QScrollArea*>(QStringLiteral("scrFormulario")))
                scroller->ensureWidgetVisible(control);
            control->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Asked after the field checks, so the database is queried for the executive only once the
    // form is complete.
    if (!ThisObj || !executiveKnown())
        return;
    // The save works on a copy: after a rollback the NIC box and its label
    // show what they held before.
    const qint32 project = saveLead(*ThisObj, IEjecutivo, IContacto, typed);
    // saveLead reports its own failures, so nothing is added here and the dialog stays open for
    // another try.
    if (project <= 0)
        return;
    // Reached only after a successful commit, so the key belongs to a project that is really
    // stored.
    Result = project;
    accept();
}

void dlgAlta::cmdCancel_Click()
{
    // Clears any key the caller might have left in Result, so that 0 reliably means no project was
    // created.
    Result = 0;
    reject();
}

} // namespace campaigner
