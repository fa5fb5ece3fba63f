/*
 * Shows one sales project and either saves a new one or lets an existing one change state,
 * customer, amount and next call. Loading waits for the first show and runs through Refrescar,
 * which rereads the lists and then takes one of two paths: a non-zero PKProyecto fills the form
 * from the database and makes its texts read-only, while 0 prepares an empty form around the
 * company or contact it was opened from. The handlers write to the database and, if the dialog
 * stays open, call Refrescar again, so the controls follow the stored rows. The connection comes
 * from ThisObj, which must be set before the dialog is shown.
 */
#include "crm/campaigner/dlgEdit.h"

#include "crm/campaigner/Campaigner.h"
#include "crm/campaigner/LeadIntake.h"
#include "crm/campaigner/dlgAlta.h"
#include "crm/clientdesk/Clientdesk.h"
#include "data/clientbase/Projects.h"
#include "framework/core/CallByName.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FKSelector.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace campaigner {

namespace {

const QString kNoGoal = QStringLiteral("Debe introducir una meta para el proyecto.");
const QString kNoExecutive =
    QStringLiteral("El proyecto necesita un ejecutivo de ventas y ni el contacto ni la empresa tienen uno. Toque "
                   "\"Editar\" junto al contacto, elija su ejecutivo y guarde otra vez.");

// The minimum height comes from the enlarged font, so a 10 point label becomes 16 points and still
// has room for its line plus 8 pixels when the layout is squeezed.
QLabel* bigLabel(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setMinimumHeight(QFontMetrics(font).height() + 8);
    return label;
}

widgets::TouchButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The caption of a state code; none for a code outside 1 to 7.
QString stateCaption(qint64 status)
{
    switch (status) {
    case 1: return QStringLiteral("Congelado");
    case 2: return QStringLiteral("Frío");
    case 3: return QStringLiteral("Tíbio");
    case 4: return QStringLiteral("Caliente");
    case 5: return QStringLiteral("Cerrado");
    case 6: return QStringLiteral("Perdido");
    case 7: return QStringLiteral("Creado");
    default: return {};
    }
}

// Covers both a field that gave no value and one that holds a database NULL, so callers test once
// before converting.
bool isEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A relation that is not set gives 0, the same value the dialog uses for "no record", so callers
// need no null check of their own.
qint64 keyOf(datacore::DataObject* entity)
{
    return entity ? entity->Sys_PK() : 0;
}

} // namespace

// Builds and connects the controls but reads no data, because the project key, the origin and the
// service are not known yet at construction; Form_Load does the reading.
dlgEdit::dlgEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEdit"));
    setWindowTitle(QStringLiteral("Información de proyecto"));
    setModal(true);

    selectorEmpresa = new widgets::eFKSelector(QStringLiteral("Empresa:"), this);
    selectorEmpresa->setObjectName(QStringLiteral("selectorEmpresa"));
    cmdEditOrg = button("cmdEditOrg", QStringLiteral("Editar"), this);
    selectorContacto = new widgets::eFKSelector(QStringLiteral("Contacto:"), this);
    selectorContacto->setObjectName(QStringLiteral("selectorContacto"));
    Command1 = button("Command1", QStringLiteral("Editar"), this);
    for (widgets::eFKSelector* s : {selectorEmpresa, selectorContacto}) {
        s->setCodeWidth(30);
        s->setListCaptions(QStringLiteral("Nombre;Código"));
    }
    cbObjetivo = new QComboBox(this);
    cbObjetivo->setObjectName(QStringLiteral("cbObjetivo"));
    cbObjetivo->setEditable(true);
    // Typed text must not become a list entry when Enter is pressed: saveProyect_Click looks the
    // text up in the list to tell a stored goal from a new one.
    cbObjetivo->setInsertPolicy(QComboBox::NoInsert);
    cbObjetivo->setMinimumHeight(widgets::kTouchSize);
    txDescripcion = new QLineEdit(this);
    txDescripcion->setObjectName(QStringLiteral("txDescripcion"));
    txDescripcion->setMinimumHeight(widgets::kTouchSize);
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdCliente = button("cmdCliente", QStringLiteral("Asociar cliente"), this);
    cmdCotizacion = button("cmdCotizacion", QStringLiteral("Actualizar monto"), this);
    lblMonto = bigLabel(QString(), Qt::AlignRight, this);
    lblMonto->setObjectName(QStringLiteral("lblMonto"));
    lblStatus = bigLabel(QStringLiteral("Frio"), Qt::AlignHCenter, this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    cStatus = new QComboBox(this);
    cStatus->setObjectName(QStringLiteral("cStatus"));
    cStatus->setMinimumHeight(widgets::kTouchSize);
    cStatus->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Stays hidden for a new project, which has no stored state to change; refreshExisting shows
    // it.
    cStatus->hide();
    lblActividad = new QLabel(QStringLiteral("Próxima actividad"), this);
    lblActividad->setObjectName(QStringLiteral("lblActividad"));
    lblActividad->setAutoFillBackground(true);
    lblActividad->setStyleSheet(QStringLiteral("background-color: rgb(204, 255, 204); padding: 4px;"));
    lblActividad->setAlignment(Qt::AlignCenter);
    lblActividad->setWordWrap(true);
    lblActividad->setMinimumHeight(2 * widgets::kTouchSize);
    cmdAgendar = button("cmdAgendar", QStringLiteral("Cambiar"), this);
    cmdVenta = button("cmdVenta", QStringLiteral("Venta cerrada"), this);
    cmdPerdido = button("cmdPerdido", QStringLiteral("Venta perdida"), this);
    saveProyect = button("saveProyect", QStringLiteral("&Guardar"), this);
    cmdClose = button("cmdClose", QStringLiteral("&Cerrar"), this);

    auto* form = new QGridLayout;
    form->addWidget(selectorEmpresa, 0, 0);
    form->addWidget(cmdEditOrg, 0, 1, Qt::AlignBottom);
    form->addWidget(selectorContacto, 1, 0);
    form->addWidget(Command1, 1, 1, Qt::AlignBottom);
    form->addWidget(new QLabel(QStringLiteral("Objetivo:"), this), 2, 0, 1, 2);
    form->addWidget(cbObjetivo, 3, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Descripción:"), this), 4, 0, 1, 2);
    form->addWidget(txDescripcion, 5, 0, 1, 2);
    form->addWidget(txtInfo, 6, 0, 1, 2);
    form->setRowStretch(6, 1);
    form->setColumnStretch(0, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(lblMonto);
    auto* customer = new QHBoxLayout;
    customer->addWidget(cmdCliente);
    customer->addWidget(cmdCotizacion);
    side->addLayout(customer);
    side->addSpacing(12);
    side->addWidget(lblStatus);
    side->addWidget(cStatus);
    side->addSpacing(12);
    side->addWidget(lblActividad);
    side->addWidget(cmdAgendar);
    side->addStretch();
    auto* outcome = new QHBoxLayout;
    outcome->addWidget(cmdVenta);
    outcome->addWidget(cmdPerdido);
    side->addLayout(outcome);

    auto* body = new QHBoxLayout;
    body->addLayout(form, 3);
    body->addLayout(side, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveProyect);
    buttons->addWidget(cmdClose);
    // Above a docked keyboard the room may be short: the project scrolls,
    // its save and close stay at the foot.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pagProyecto"));
    page->setLayout(body);
    body->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scrProyecto"));
    // The page follows the width of the viewport. With the horizontal bar turned off below, a page
    // of fixed size could be cut at the right with no way to reach the rest.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership here, which is why the page is created without a parent.
    scroller->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroller, 1);
    layout->addLayout(buttons);
    resize(900, 620);

    // The activated signal comes only from a choice by the person. A signal for each index change
    // would also fire when the code puts the list back on its first entry.
    connect(cStatus, &QComboBox::activated, this, &dlgEdit::cStatus_Click);
    // The numbers passed here and for the lost sale are state codes as stateCaption reads them: 5
    // is "Cerrado" and 6 is "Perdido".
    connect(cmdVenta, &QPushButton::clicked, this,
            [this] { closeAs(5, QStringLiteral("¿Seguro desea marcar el proyecto como CERRADO")); });
    connect(cmdPerdido, &QPushButton::clicked, this,
            [this] { closeAs(6, QStringLiteral("¿Seguro desea marcar el proyecto como PERDIDO")); });
    connect(cmdCliente, &QPushButton::clicked, this, &dlgEdit::cmdCliente_Click);
    connect(cmdCotizacion, &QPushButton::clicked, this, &dlgEdit::cmdCotizacion_Click);
    connect(cmdAgendar, &QPushButton::clicked, this, &dlgEdit::cmdAgendar_Click);
    connect(cmdEditOrg, &QPushButton::clicked, this, &dlgEdit::cmdEditOrg_Click);
    connect(Command1, &QPushButton::clicked, this, &dlgEdit::Command1_Click);
    connect(saveProyect, &QPushButton::clicked, this, &dlgEdit::saveProyect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

QObject* dlgEdit::thisObj() const
{
    return ThisObj.data();
}

// An object that is not a Campaigner is stored as null, after which cnn() gives no connection and
// the handlers that need the service return without acting.
void dlgEdit::setThisObj(QObject* service)
{
    ThisObj = qobject_cast<Campaigner*>(service);
}

// The connection belongs to the service and is asked for at each use rather than kept, so callers
// must be ready for null.
db::Connection* dlgEdit::cnn() const
{
    return ThisObj ? ThisObj->ADOCnn() : nullptr;
}

// Returns a recordset only when it has a row to read. No connection, a failed statement and an
// empty result all give nullopt, so a caller cannot tell them apart from the return value.
std::optional<db::Recordset> dlgEdit::firstRow(const QString& sql, const QVariantList& values)
{
    std::optional<db::Recordset> rows = cnn() ? cnn()->OpenRecordset(sql, values) : std::nullopt;
    if (!rows || !rows->hasRow())
        return std::nullopt;
    return rows;
}

// False stands for a missing connection as well as for a failed statement.
bool dlgEdit::execute(const QString& sql, const QVariantList& values)
{
    return cnn() && cnn()->Execute(sql, values);
}

// The flag is set before loading because a message box raised by Form_Load runs its own event
// loop, and a further show event must not start a second load. Hiding and showing the dialog again
// keeps its contents.
void dlgEdit::showEvent(QShowEvent* event)
{
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

// The order of the entries is part of the data: cStatus_Click stores the chosen index as the state
// code, so entries 1 to 4 must match codes 1 to 4 in stateCaption. Inserting or moving an entry
// would write the wrong state. Entry 0 is only a prompt.
void dlgEdit::Form_Load()
{
    cStatus->clear();
    cStatus->addItems({QStringLiteral("<Cambiar status>"), QStringLiteral("Congelado"), QStringLiteral("Frío"),
                       QStringLiteral("Tibio"), QStringLiteral("Caliente")});
    // The arrow of a touch list takes a finger's width beside the text.
    cStatus->setMinimumWidth(cStatus->fontMetrics().horizontalAdvance(cStatus->itemText(0)) + 3 * widgets::kTouchSize);
    cStatus->setCurrentIndex(0);
    Refrescar();
}

// Formats for display only, in the Mexican manner with two decimals: 1234.5 becomes "$ 1,234.50".
// Stored amounts stay in Currency and do not pass through this double.
QString dlgEdit::formatAmount(const Currency& amount)
{
    return QStringLiteral("$ ") + QLocale(QLocale::Spanish, QLocale::Mexico).toString(amount.toDouble(), 'f', 2);
}

// An unsaved project has nothing to update, so everything here is off while PKProyecto is 0. For a
// saved one, a false argument turns off the outcome, customer and amount buttons but leaves the
// schedule button and the state list usable, so a closed project can still be put back to states 1
// to 4.
void dlgEdit::enableProjectButtons(bool open)
{
    const bool saved = PKProyecto != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdVenta, cmdPerdido, cmdCliente, cmdCotizacion})
        w->setEnabled(saved && open);
    cmdAgendar->setEnabled(saved);
    cStatus->setEnabled(saved);
}

// The order matters. The lists are read first because the refresh that follows selects values in
// them or replaces one with a narrower list, and the buttons are enabled first because
// refreshExisting may then turn some off again.
void dlgEdit::Refrescar()
{
    CargarListas();
    enableProjectButtons(true);
    if (PKProyecto != 0)
        refreshExisting();
    else
        refreshNew();
    // The state list shown or hidden takes or gives back its room now.
    layout()->activate();
}

// Fills the form from the stored project and locks the parties, the goal and the texts, since
// saveProyect_Click only creates projects. It also sets the keys and the customer code that the
// button handlers use later.
void dlgEdit::refreshExisting()
{
    db::Connection* connection = cnn();
    clientbase::Proyecto project;
    project.setADOCnn(connection);
    if (!connection || !project.LoadFromADOConnection(PKProyecto, {}, connection, 2)) {
        ui::msgBox(this, QStringLiteral("Error de carga de proyecto"), ui::Icon::Critical);
        return;
    }
    // These three keys serve other methods: cmdCliente_Click updates the company by
    // PKOrganizacion, and cmdAgendar_Click passes on m_executive.
    PKOrganizacion = qint32(keyOf(project.IOrganizacion()));
    PKPersona = qint32(keyOf(project.IContacto()));
    m_executive = qint32(keyOf(project.IEjecutivo()));
    selectorEmpresa->setValue(PKOrganizacion);
    selectorEmpresa->setLocked(true);
    selectorContacto->setValue(PKPersona);
    selectorContacto->setLocked(true);
    saveProyect->hide();

    txDescripcion->setText(project.Descripcion());
    txtInfo->setPlainText(project.Notas());
    for (QWidget* w : std::initializer_list<QWidget*>{txDescripcion, txtInfo}) {
        w->setStyleSheet(QStringLiteral("background-color: rgb(211, 211, 211);"));
    }
    txDescripcion->setReadOnly(true);
    txtInfo->setReadOnly(true);
    cStatus->show();
    selObjetivo(keyOf(project.IMeta()));
    cbObjetivo->setEnabled(false);

    // With a NULL state the label keeps its earlier text and the buttons stay as Refrescar enabled
    // them. A code outside 1 to 7 also leaves the label alone, but it counts as open.
    const QVariant status = project.FieldbyName(QStringLiteral("uf_status1"));
    if (!isEmpty(status)) {
        const QString caption = stateCaption(status.toLongLong());
        if (!caption.isEmpty())
            lblStatus->setText(caption);
        // A project won or lost takes no further customer, amount or outcome.
        enableProjectButtons(status.toLongLong() != 5 && status.toLongLong() != 6);
    }

    // The amount column is never NULL: a project without an amount holds 0.
    lblMonto->setText(QStringLiteral("Indefinido"));
    const QVariant amount = project.FieldbyName(QStringLiteral("uf_monto"));
    if (!isEmpty(amount) && Currency::fromVariant(amount) != Currency())
        lblMonto->setText(formatAmount(Currency::fromVariant(amount)));

    clientbase::Organizacion* organisation = project.IOrganizacion();
    // Kept as the text offered by cmdCliente_Click and as the code by which MontoUltimaVenta finds
    // the customer; empty when the project has no company.
    m_customerCode = organisation ? organisation->Sys_GUID_Cliente() : QString();

    // Picks the open activity of type 1 with the latest start: with open ones on the 3rd and the
    // 10th, the 10th is shown. A NULL Hecho counts as not done. The two texts differ only in
    // dialect, LIMIT and IFNULL against TOP and ISNULL.
    const QString latestCall =
        mysqlForm() ? QStringLiteral("SELECT * FROM Actividad WHERE IProyecto = ? And ITpActividad = 1 And "
                                     "IFNULL(Hecho, 0) = 0 Order by FInicio DESC Limit 1")
                    : QStringLiteral("SELECT TOP 1 * FROM Actividad WHERE IProyecto = ? And ITpActividad = 1 And "
                                     "ISNULL(Hecho, 0) = 0 Order by FInicio DESC");
    // Cleared first, so a project without such an activity does not keep the text of an earlier
    // refresh.
    lblActividad->clear();
    const auto call = firstRow(latestCall, {PKProyecto});
    if (call)
        lblActividad->setText(call->field(QStringLiteral("Asunto")).asString() + QLatin1Char('\n')
                              + call->field(QStringLiteral("FInicio")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

// Origen decides which party is fixed. The known one is selected and locked, and the list of the
// other is narrowed to the records related to it. With another origin both full lists from
// CargarListas stay, and the person chooses freely.
void dlgEdit::refreshNew()
{
    if (Origen == Campaigner::cOrganizacion) {
        if (PKOrganizacion == 0) {
            ui::msgBox(this, QStringLiteral("No se ha establecido la organización."), ui::Icon::Warning);
            return;
        }
        selectorEmpresa->setValue(PKOrganizacion);
        selectorEmpresa->setLocked(true);
        CargarContactos(PKOrganizacion);
    } else if (Origen == Campaigner::cContacto) {
        if (PKPersona == 0) {
            ui::msgBox(this, QStringLiteral("No se ha establecido el contacto."), ui::Icon::Warning);
            return;
        }
        selectorContacto->setValue(PKPersona);
        selectorContacto->setLocked(true);
        CargarEmpresas(PKPersona);
    }
    lblMonto->setText(formatAmount(Currency()));
    lblActividad->setText(QStringLiteral("Creación \n") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    lblStatus->setText(QStringLiteral("Creado"));
}

// Key 0 asks partyRows for unfiltered lists; refreshNew narrows one of them afterwards where the
// origin calls for it.
void dlgEdit::CargarListas()
{
    CargarContactos(0);
    CargarEmpresas(0);
    CargarObjetivos();
}

// Appends a filter only for a positive key: with key 7 and "R.IOrganizacion" the statement ends in
// "WHERE R.IOrganizacion = ?;" and 7 is bound. The column name is pasted into the text because
// names cannot be bound, so it must stay a constant of the calling code and never be typed input.
// The base statement must not have a WHERE of its own.
std::shared_ptr<widgets::SelectorRows> dlgEdit::partyRows(const QString& sql, const QString& filterColumn,
                                                          qint64 key)
{
    QString statement = sql;
    QVariantList values;
    if (key > 0) {
        statement += QStringLiteral(" WHERE ") + filterColumn + QStringLiteral(" = ?");
        values << key;
    }
    auto rows = std::make_shared<widgets::SelectorRows>(cnn(), statement + QLatin1Char(';'), values);
    // Tries the statement now, so that an error is reported while loading. The rows object is
    // returned in either case.
    if (!rows->probe())
        ui::msgBox(this, cnn() ? cnn()->lastErrorText() : QString(), ui::Icon::Critical);
    return rows;
}

// The left join keeps persons without a company in the unfiltered list. Once a company key is
// given, the WHERE on the joined table leaves only the persons related to it.
void dlgEdit::CargarContactos(qint64 organisation)
{
    const QString sql = mysqlForm()
                      ? QStringLiteral("SELECT P.Sys_PK, IFNULL(P.Codigo, '') AS Codigo, CONCAT(IFNULL(P.Nombre, ''), "
                                       "' ', IFNULL(P.Apellido1, ''), ' ', IFNULL(P.Apellido2, '')) AS Nombre FROM "
                                       "Persona AS P LEFT JOIN R_P2O AS R ON P.Sys_PK = R.IPersona")
                      : QStringLiteral("SELECT P.Sys_PK, ISNULL(P.Codigo, '') AS codigo, (ISNULL(P.Nombre, '') + ' ' + "
                                       "ISNULL(P.Apellido1, '') + ' ' + ISNULL(P.Apellido2, '')) AS Nombre FROM "
                                       "Persona AS P LEFT JOIN R_P2O AS R ON P.Sys_PK = R.IPersona");
    selectorContacto->setRows(partyRows(sql, QStringLiteral("R.IOrganizacion"), organisation));
}

// Mirrors CargarContactos in the other direction: companies without a contact appear in the full
// list, and a person key leaves only that person's companies.
void dlgEdit::CargarEmpresas(qint64 person)
{
    const QString sql = mysqlForm() ? QStringLiteral("SELECT O.Sys_PK, IFNULL(O.Codigo, '') AS Codigo, IFNULL(O.Nombre, '') AS "
                                               "Nombre FROM Organizacion AS O LEFT JOIN R_P2O AS P ON O.Sys_PK = "
                                               "P.IOrganizacion")
                              : QStringLiteral("SELECT O.Sys_PK, ISNULL(O.Codigo, '') AS Codigo, ISNULL(O.Nombre, '') AS "
                                               "Nombre FROM Organizacion AS O LEFT JOIN R_P2O AS P ON O.Sys_PK = "
                                               "P.IOrganizacion");
    selectorEmpresa->setRows(partyRows(sql, QStringLiteral("P.IPersona"), person));
}

void dlgEdit::CargarObjetivos()
{
    // What the person chose or typed outlives the list read again.
    const QString typed = cbObjetivo->currentIndex() < 0 ? cbObjetivo->currentText() : QString();
    // The choice is remembered by key, not by position, because a goal added or removed meanwhile
    // shifts the positions.
    const QVariant chosen = m_loaded && cbObjetivo->currentIndex() >= 0 ? cbObjetivo->currentData() : QVariant();
    cbObjetivo->clear();
    auto goals = cnn() ? cnn()->OpenRecordset(QStringLiteral("SELECT Sys_PK, Descripcion FROM Meta;")) : std::nullopt;
    if (!goals) {
        ui::msgBox(this, cnn() ? cnn()->lastErrorText() : QString(), ui::Icon::Critical);
        return;
    }
    for (goals->MoveFirst(); !goals->eof(); goals->MoveNext())
        cbObjetivo->addItem(goals->field(QStringLiteral("Descripcion")).asString(),
                            goals->field(QStringLiteral("Sys_PK")).asLong());
    // The second goal is offered first; with only one goal, that one.
    if (cbObjetivo->count() > 0)
        cbObjetivo->setCurrentIndex(cbObjetivo->count() > 1 ? 1 : 0);
    // Runs after the default has been set, so a chosen goal that is no longer in the table leaves
    // the default selected.
    if (chosen.isValid() && cbObjetivo->findData(chosen) >= 0)
        cbObjetivo->setCurrentIndex(cbObjetivo->findData(chosen));
    if (!typed.isEmpty())
        cbObjetivo->setEditText(typed);
}

// A project without a goal, or with one that is not in the list, leaves the current entry as it
// is.
void dlgEdit::selObjetivo(qint64 key)
{
    if (key == 0)
        return;
    const int at = cbObjetivo->findData(key);
    if (at >= 0)
        cbObjetivo->setCurrentIndex(at);
}

// The index is stored directly as the state code, so "Caliente" at index 4 writes 4. Index 0 is
// the prompt and writes nothing.
void dlgEdit::cStatus_Click(int index)
{
    if (index <= 0 || PKProyecto == 0)
        return;
    execute(QStringLiteral("UPDATE Proyecto SET uf_status1 = ? WHERE Sys_PK = ?"), {index, PKProyecto});
    Refrescar();
    // Returns the list to its prompt, so it works as a menu of changes while lblStatus shows the
    // state itself.
    cStatus->setCurrentIndex(0);
}

// Asks first, and any answer but yes leaves the project and the dialog as they were. After a yes
// it also sets FTReal to the current time and closes the dialog, so no refresh is needed.
void dlgEdit::closeAs(int status, const QString& question)
{
    if (PKProyecto == 0)
        return;
    if (ui::msgBox(this, question, ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    execute(QStringLiteral("UPDATE Proyecto SET uf_status1=?, FTReal = NOW() WHERE Sys_PK=?"), {status, PKProyecto});
    accept();
}

// The code is written to the company, not to the project, so all projects of that company share
// the new customer, and MontoUltimaVenta will look up sales under it.
void dlgEdit::cmdCliente_Click()
{
    if (PKProyecto == 0)
        return;
    const std::optional<QString> typed =
        ui::inputBox(this, QStringLiteral("Modifique el código de cliente asociado:"), windowTitle(), m_customerCode);
    // A cancelled box and an empty text are treated alike, so an association can be replaced here
    // but not removed.
    if (!typed || typed->isEmpty())
        return;
    if (customerOfCode(cnn(), *typed).isEmpty()) {
        // The code shown before stays the associated one.
        ui::msgBox(this, QStringLiteral("El código capturado no es válido"), ui::Icon::Warning);
        return;
    }
    m_customerCode = *typed;
    if (!execute(QStringLiteral("UPDATE Organizacion SET Sys_GUID_Cliente = ? WHERE Sys_PK = ?"),
                 {m_customerCode, PKOrganizacion})) {
        ui::msgBox(this, cnn() ? cnn()->lastErrorText() : QString(), ui::Icon::Critical);
        return;
    }
    Refrescar();
}

// Gives the net total of the customer's newest sale with Documento 1, or zero when the code
// matches no customer or there is no such sale. Sales with the same date are ordered by key, so
// the one with the highest key wins.
Currency dlgEdit::MontoUltimaVenta()
{
    // Discounts are taken off and taxes added: a subtotal of 1000 with discounts of 50 and 0 and
    // taxes of 152 and 0 gives 1102.
    const QString columns = QStringLiteral("Venta.Subtotal - Venta.Descuento1 - Venta.Descuento2 + Venta.Impuesto1 + "
                                           "Venta.Impuesto2 AS Monto");
    // The customer of exactly the code, by its key: the engine's own
    // comparison of codes may ignore case or trailing blanks.
    const qint64 customer = customerKeyOfCode(cnn(), m_customerCode);
    if (customer == 0)
        return Currency();
    const QString from = QStringLiteral(" FROM Venta WHERE Venta.ICliente = ? AND Venta.Documento = 1 ORDER BY "
                                        "Venta.Fecha DESC, Venta.Sys_PK DESC");
    const QString sql = mysqlForm() ? QStringLiteral("SELECT ") + columns + from + QStringLiteral(" LIMIT 1")
                                    : QStringLiteral("SELECT TOP 1 ") + columns + from;
    const auto sale = firstRow(sql, {customer});
    return sale ? sale->field(QStringLiteral("Monto")).asCurrency() : Currency();
}

// Replaces the stored amount with the last sale, rounded to two decimals. Without a sale it stores
// 0, which refreshExisting then shows as "Indefinido".
void dlgEdit::cmdCotizacion_Click()
{
    if (PKProyecto == 0)
        return;
    const Currency amount = MontoUltimaVenta();
    execute(QStringLiteral("UPDATE Proyecto SET uf_monto=? WHERE Sys_PK=?"),
            {QVariant::fromValue(amount.round(2)), PKProyecto});
    Refrescar();
}

void dlgEdit::cmdAgendar_Click()
{
    if (PKProyecto == 0 || !ThisObj)
        return;
    ThisObj->DlgAltaLlamada(PKProyecto, m_executive);
    Refrescar();
}

// Opens the company in the client desk dialog, which is reached by method name through a plain
// QObject. Nothing follows when it returns 0 or when no contact is selected, because a new company
// is of use here only once it is tied to the contact.
void dlgEdit::cmdEditOrg_Click()
{
    QObject* facade = ThisObj ? ThisObj->Clientdesk() : nullptr;
    if (!facade)
        return;
    const qint64 before = selectorEmpresa->Value();
    const std::optional<QVariant> answer =
        core::callByName(facade, QStringLiteral("dlgOrganizacion_BySysPK"), {qint32(before), qint32(0)});
    const qint64 result = answer ? answer->toLongLong() : 0;
    if (result == 0 || selectorContacto->Value() == 0)
        return;
    // Must come before Refrescar: when the dialog was opened from a contact, the reloaded company
    // list holds only related companies, and the new one would be missing from it.
    if (before == 0)
        ThisObj->Relacionar(qint32(selectorContacto->Value()), qint32(result), QStringLiteral("Relación automática"));
    Refrescar();
    // Selected after Refrescar, which has just replaced the rows of the selector.
    if (before == 0)
        selectorEmpresa->setValue(result);
}

// The reload picks up changes to the contact's name; a result of 0 leaves the form untouched.
void dlgEdit::Command1_Click()
{
    QObject* facade = ThisObj ? ThisObj->Clientdesk() : nullptr;
    if (!facade)
        return;
    const std::optional<QVariant> answer =
        core::callByName(facade, QStringLiteral("dlgPersona_BySysPK"), {qint32(selectorContacto->Value()), qint32(0)});
    if (answer && answer->toLongLong() != 0)
        Refrescar();
}

// The database makes the identifier, in upper case and without hyphens, using the function each
// engine offers. An empty text means there was no connection or the query failed, which the caller
// must check.
QString dlgEdit::NewGUID()
{
    db::Connection* connection = cnn();
    if (!connection)
        return {};
    // SQLite has no UUID(): its own random form gives the same 32 digits.
    const QString sql = !mysqlForm() ? QStringLiteral("SELECT UPPER(REPLACE(NEWID(), '-', '')) AS GUID;")
                        : connection->engine() == db::Engine::SQLite
                            ? QStringLiteral("SELECT UPPER(hex(randomblob(16))) AS GUID;")
                            : QStringLiteral("SELECT UCASE(REPLACE(UUID(), '-', '')) AS GUID;");
    const auto guid = firstRow(sql, {});
    return guid ? guid->field(QStringLiteral("GUID")).asString() : QString();
}

// Tries the contact first and then the company. The inner join accepts only an executive that
// still exists, so a contact pointing to a deleted one falls through to the company. A contact
// with none and a company with executive 12 give 12, and 0 means neither has a usable one.
qint32 dlgEdit::executiveOf(qint64 contact, qint64 company)
{
    for (const auto& [table, key] : {std::pair{QStringLiteral("Persona"), contact},
                                     std::pair{QStringLiteral("Organizacion"), company}}) {
        const auto row = firstRow(QStringLiteral("SELECT E.Sys_PK FROM ") + table
                                      + QStringLiteral(" AS T INNER JOIN Ejecutivo AS E ON E.Sys_PK = T.IEjecutivo "
                                                       "WHERE T.Sys_PK = ?"),
                                  {key});
        if (row)
            return qint32(row->field(0).asLong());
    }
    return 0;
}

// Creates the project in three stages: it gathers and checks the choices, writes goal, project and
// first activity in one transaction, and takes over the new key only after the commit. Each
// failure returns with the dialog open and the typed values in place. A project that already has a
// key is not written again.
void dlgEdit::saveProyect_Click()
{
    if (PKProyecto != 0 || !ThisObj || !cnn())
        return;
    db::Connection* connection = cnn();
    // What the person chose, gathered before anything is written: a goal of
    // the list (its text as listed) or a new one typed.
    const QString goalText = cbObjetivo->currentText();
    // Text typed exactly like a listed goal reuses that goal's key instead of storing a duplicate.
    // Any other text leaves the key at 0, which makes the save below add a new goal.
    const int listed = cbObjetivo->findText(goalText, Qt::MatchExactly);
    const qint64 goalKey = listed >= 0 ? cbObjetivo->itemData(listed).toLongLong() : 0;
    if (listed < 0 && goalText.trimmed().isEmpty()) {
        ui::msgBox(this, kNoGoal, ui::Icon::Warning);
        return;
    }
    const qint64 contactKey = selectorContacto->Value();
    const qint64 companyKey = selectorEmpresa->Value();
    // The project belongs to an executive: the contact's, else the
    // company's. Without one the person is told where to choose it before
    // anything is written.
    const qint32 executiveKey = m_executive > 0 ? m_executive : executiveOf(contactKey, companyKey);
    if (executiveKey == 0) {
        ui::msgBox(this, kNoExecutive, ui::Icon::Warning);
        return;
    }

    if (ThisObj->BeginTrans() < 1) {
        ui::msgBox(this, QStringLiteral("Error al guardar: Imposible guardar [") + connection->lastErrorText()
                             + QStringLiteral("]."),
                   ui::Icon::Critical);
        return;
    }
    QString failure;
    // The texts passed in end with an open bracket, and this adds the cause and closes it, as in
    // "Imposible guardar [cause].". It returns false so that a failing step can report and leave
    // in one statement.
    const auto failed = [&failure](const QString& text, const QString& cause) {
        failure = text + cause + QStringLiteral("].");
        return false;
    };
    // Declared outside the lambda because the new project's key is still read after the commit.
    clientbase::Meta goal;
    clientbase::Persona contact;
    clientbase::Organizacion company;
    clientbase::Ejecutivo executive;
    clientbase::Proyecto project;
    clientbase::Actividad call;
    clientbase::MDTpActividad callType;
    // The steps run in a lambda so that every failure comes out at one place, where the
    // transaction is rolled back once.
    const bool saved = [&] {
        goal.setADOCnn(connection);
        if (goalKey > 0) {
            if (!goal.LoadFromADOConnection(goalKey, {}, connection, 1))
                return failed(QStringLiteral("Error al guardar: No se pudo cargar la información de la meta seleccionada ["),
                              goal.lastErrDescrip);
        } else {
            // The new goal is written inside the transaction, so a later failure removes it too
            // and a second attempt does not leave two.
            goal.AddNew();
            goal.setFieldbyName(QStringLiteral("Descripcion"), goalText);
            if (!goal.Update())
                return failed(QStringLiteral("Error al guardar: Error al establecer la meta del proyecto ["),
                              goal.lastErrDescrip);
        }
        contact.setADOCnn(connection);
        if (!contact.LoadFromADOConnection(contactKey, {}, connection, 1))
            return failed(QStringLiteral("Error al guardar: No se pudo cargar la información del contacto ["),
                          contact.lastErrDescrip);
        company.setADOCnn(connection);
        if (!company.LoadFromADOConnection(companyKey, {}, connection, 1))
            return failed(QStringLiteral("Error al guardar: No se pudo cargar la información de la empresa ["),
                          company.lastErrDescrip);
        project.setADOCnn(connection);
        project.AddNew();
        project.setDescripcion(txDescripcion->text());
        const QString guid = NewGUID();
        // Catches the empty text NewGUID returns on failure as well as one too short to fill the
        // code, which is the first 15 of its 32 digits.
        if (guid.size() < 15)
            return failed(QStringLiteral("Error al guardar: Imposible guardar ["), connection->lastErrorText());
        project.setCodigo(guid.left(15));
        project.setNotas(txtInfo->toPlainText());
        project.setFInicio(QDateTime(QDate::currentDate(), QTime(0, 0)));
        project.setIOrganizacion(&company);
        project.setIContacto(&contact);
        executive.setADOCnn(connection);
        if (!executive.LoadFromADOConnection(executiveKey, {}, connection, 1))
            return failed(QStringLiteral("Error al guardar: No se pudo cargar la información del ejecutivo ["),
                          executive.lastErrDescrip);
        project.setIEjecutivo(&executive);
        project.setIMeta(&goal);
        if (!project.Update())
            return failed(QStringLiteral("Error al guardar: Imposible guardar ["), project.lastErrDescrip);
        // Needs the key that the Update above gives the new row. State 7 is "Creado" in
        // stateCaption, the same word refreshNew shows before saving.
        if (!connection->Execute(QStringLiteral("UPDATE Proyecto SET uf_Status1 = 7, Uf_Color = 0 WHERE Sys_PK = ?;"),
                                 {project.Sys_PK()}))
            return failed(QStringLiteral("Error al guardar: Imposible guardar ["), connection->lastErrorText());
        call.setADOCnn(connection);
        call.AddNew();
        call.setAsunto(QStringLiteral("Llamada de cortesía."));
        call.setHecho(false);
        call.setIOrganizacion(&company);
        call.setIPersona(&contact);
        call.setIEjecutivo(&executive);
        call.setIProyecto(&project);
        call.setNotas(QStringLiteral("Recopilación de la información del proyecto."));
        callType.setADOCnn(connection);
        if (!callType.LoadFromADOConnection(4, {}, connection, 1))
            return failed(QStringLiteral("Error al guardar: Imposible continuar ["), callType.lastErrDescrip);
        call.setITpActividad(&callType);
        if (!call.Update())
            return failed(QStringLiteral("Error al guardar: Imposible guardar la información de la actividad ["),
                          call.lastErrDescrip);
        return true;
    }();
    if (!saved) {
        // Rolled back before the message, so the transaction does not stay open while the person
        // reads it.
        ThisObj->RollbackTrans();
        ui::msgBox(this, failure, ui::Icon::Critical);
        return;
    }
    if (!ThisObj->CommitTrans()) {
        ui::msgBox(this, QStringLiteral("Error al guardar: Imposible guardar [") + connection->lastErrorText()
                             + QStringLiteral("]."),
                   ui::Icon::Critical);
        return;
    }
    // Set only now, so after a failed save PKProyecto is still 0 and the save button can be used
    // again.
    m_executive = executiveKey;
    PKProyecto = qint32(project.Sys_PK());
    accept();
}

// Registers a maker for each dialog under its class name, so other code can open them by name
// without including their headers. It must run before either name is asked for; each call of a
// maker creates a new dialog owned by the given parent.
void registerDialogs()
{
    clientdesk::setDialogMaker(QStringLiteral("dlgEdit"), [](QWidget* parent) { return new dlgEdit(parent); });
    clientdesk::setDialogMaker(QStringLiteral("dlgAlta"), [](QWidget* parent) { return new dlgAlta(parent); });
}

} // namespace campaigner
